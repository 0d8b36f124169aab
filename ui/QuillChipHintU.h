// The chip hint: a small hexagonal window that names a control, its shortcut and
// what it does, opened by a right press on the control. It is modal: while it is
// open the main window's clock stands still, the floating keyboard is hidden, and
// every key and wheel turn of the program comes here.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "render/Surface.h"
#include "render/WindowCanvas.h"

namespace quill {

class TQuillMainFm;

inline constexpr int kChipHintWidth = 411;
inline constexpr int kChipHintHeight = 113;
// The labels: the title (two lines, bold) and the text (word-wrapped).
inline constexpr Rect kChipHintLabel1{113, 16, 241, 25};
inline constexpr Rect kChipHintLabel2{113, 44, 241, 65};
inline constexpr int kChipHintFontHeight = 12;
// A key release or a wheel turn closes the hint after this pause, so the player
// hears the click first.
inline constexpr int kChipHintCloseDelayMs = 300;

// The hexagon: rows 56 - k and 56 + k run from x = k to x = 411 - k (k = 0 … 56).
std::vector<PlatformRect> ChipHintShape();

// Breaks `text` into lines no wider than `width` as `measure` reports widths: at
// its line breaks (LF, CR LF), between Japanese characters and at spaces; a closing
// mark (。、」』）…) stays with the character before it.
std::vector<std::string> WrapText(std::string_view utf8, int width,
                                  const std::function<int(const std::string&)>& measure);

class TQuillChipHint {
 public:
  explicit TQuillChipHint(TQuillMainFm& fm);

  // Creates the hidden window with its shape and picture (start-up).
  void FormCreate();
  // Places the hint near the screen point (the pointer at the press) and opens it.
  void ShowChipHint(int screenX, int screenY, const std::string& text, const std::string& title);
  bool Showing() const { return showing_; }
  // While the hint is open it takes every input event of the program; its own
  // window's paint too, at any time.
  bool TakesEvent(const PlatformEvent& e) const;
  void OnEvent(const PlatformEvent& e);
  // Hands what changed on its window to the platform.
  void Present();

  const std::string& Title() const { return title_; }
  const std::string& Text() const { return text_; }
  const std::vector<std::string>& TitleLines() const { return titleLines_; }
  const std::vector<std::string>& TextLines() const { return textLines_; }
  // The installed face the labels use ("" when no Japanese face is installed).
  const std::string& FontFamily() const { return family_; }
  bool Dragging() const { return dragging_; }
  const Surface& Front() const { return canvas_.Front(); }

 private:
  void FormMouseDown(MouseButton button, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  // A key release or a wheel turn: a click, the pause, then closed.
  void CloseAfterPause();
  void Close();
  void LoadPictures();
  void ChooseFont();
  int TextWidth(const std::string& utf8, bool bold);
  void DrawLabel(const std::vector<std::string>& lines, const Rect& label, bool bold);
  bool HistoryOpen() const;

  TQuillMainFm& fm_;
  Platform& platform_;
  Surface background_;
  Surface picture_;
  WindowCanvas canvas_;
  bool fontChosen_ = false;
  std::string family_;
  std::string title_;
  std::string text_;
  std::vector<std::string> titleLines_;
  std::vector<std::string> textLines_;
  bool showing_ = false;
  bool pressed_ = false;
  bool moved_ = false;
  bool dragging_ = false;
  int pressX_ = 0;
  int pressY_ = 0;
};

}  // namespace quill
