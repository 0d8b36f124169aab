// The composed main screen: BackBuffer always holds the whole picture of the main
// window; every drawing operation copies into it and shows its own rectangle on
// the window at once. Also owns the picture sheets, the pattern objects and the
// click regions of the main window.
#pragma once

#include "render/Surface.h"
#include "render/TPtnU.h"
#include "render/WindowCanvas.h"

namespace quill {

constexpr int kMainWidth = 798;
constexpr int kMainHeight = 567;

class Compositor {
 public:
  Compositor();

  // Decodes the embedded sheets of the main window (BASE becomes BackBuffer).
  void LoadSheets();

  // Copy into BackBuffer only.
  void CopyToBack(const Surface& src, const Rect& from, const Rect& to) {
    BackBuffer.Copy(src, from, to.X, to.Y);
  }
  // Copy into BackBuffer, then show the destination on the window.
  void BlitToScreen(const Surface& src, const Rect& from, const Rect& to) {
    CopyToBack(src, from, to);
    ShowBack(to);
  }
  // Two copies (a slider track and its knob inside it), then show the first destination.
  void BlitPairToScreen(const Surface& src, const Rect& from1, const Rect& to1, const Rect& from2,
                        const Rect& to2) {
    CopyToBack(src, from1, to1);
    CopyToBack(src, from2, to2);
    ShowBack(to1);
  }
  // Shows a rectangle of BackBuffer on the window.
  void ShowBack(const Rect& r) { MainScreen.Show(BackBuffer, r, r.X, r.Y); }
  // The whole BackBuffer onto the window (the paint handler).
  void Repaint() { MainScreen.ShowWhole(BackBuffer); }
  // CleanScreen := a copy of BackBuffer.
  void TakeCleanScreen() { CleanScreen = BackBuffer; }
  // Restores a band of BackBuffer from CleanScreen (not shown).
  void RestoreFromClean(const Rect& r) { BackBuffer.Copy(CleanScreen, r, r.X, r.Y); }

  Surface BackBuffer;
  Surface CleanScreen;
  // WEAK: the weak-point screen's picture, which also holds pieces of the help
  // screen and the reaction editor; decoded the first time a screen asks for it.
  const Surface& WeakBackdrop();
  WindowCanvas MainScreen;

  Surface ButtonSheet;
  // The stage list's normal labels, slanted, on the panel colour (the main window
  // builds it from ButtonSheet).
  Surface StageLabelStrip;
  // SHIP: the title panel's cells. The panel is drawn now and then and stays
  // on the screen's own copies, so the sheet is decoded for each drawing and
  // given back after it (Instruments).
  Surface TitleSheet;
  void LoadTitleSheet();
  Surface PartsSheet;
  Surface GaugeSheet;
  Surface DigitSheet;
  Surface OrganSheet;

  PatternList Patterns;
  ClickList Clicks;

 private:
  Surface weakBackdrop_;
};

}  // namespace quill
