// The history window: everything the records know about one character unit
// (its last 256 outcomes with every wrong key, its last 64 speed samples as a
// graph or as numbers, four-digit accuracy and speed, the wrong keys pressed
// most often, its romaji forms played on a keyboard image), stepping through
// the units, and the training lesson for the unit shown. A shaped window of
// its own, shown modally over the main window with its own frames.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "lessons/LessonState.h"
#include "platform/Platform.h"
#include "records/UnitHistory.h"
#include "render/Surface.h"
#include "render/TPtnU.h"
#include "render/WindowCanvas.h"
#include "ui/Controls.h"

namespace quill {

class TQuillMainFm;

inline constexpr int kRirekiWidth = 790;
inline constexpr int kRirekiHeight = 523;

// Its controls, in hit order.
const std::vector<Control>& RirekiControls();

class TQuillRirekiFm {
 public:
  explicit TQuillRirekiFm(TQuillMainFm& fm);
  TQuillRirekiFm(const TQuillRirekiFm&) = delete;
  TQuillRirekiFm& operator=(const TQuillRirekiFm&) = delete;

  // The outline: seven bevelled shapes joined.
  static std::vector<PlatformRect> WindowRegion();
  // Its outline; the platform window exists, hidden. The pictures are made when
  // it opens and released when it closes.
  void FormCreate();

  // Shows the window for the unit, centred on the main window. While it is up
  // the main window's frames stand still and its input is not taken.
  void OpenHistory(int unit);
  bool Showing() const { return showing_; }

  void ShowUnit();
  void StepUnit(int delta);
  void HighlightKey(int keyIndex);

  // The platform's 10 ms tick while the window is up: a frame every 50 ms.
  void Timer1Timer();
  // Events of this window, and the keys of the others while it is up.
  void OnPlatformEvent(const PlatformEvent& event);
  void FormKeyDown(int vk, uint32_t shift);
  void FormMouseDown(MouseButton button, uint32_t shift, int x, int y);
  void FormMouseMove(int x, int y);
  void FormMouseUp();
  void FormMouseWheel(bool down, uint32_t shift);
  void FormPaint();

  int Unit() const { return unit_; }
  // 0 graph, 1 numbers; kept while the program runs.
  int DisplayMode() const { return displayMode_; }
  bool TrainingRequested() const { return trainingRequested_; }
  const MissRanking& Ranking() const { return ranking_; }
  const std::vector<uint8_t>& DisplayedOutcomes() const { return outcomes_; }
  const TrainingSource& Training() const { return training_; }
  // The keyboard image's animation: current form (0..3) and step (-3..100).
  int AnimationForm() const { return form_; }
  int AnimationStep() const { return step_; }

  WindowCanvas Canvas;
  Surface Image;
  PatternList Patterns;

  // Where the keyboard image sits and where a key's mark goes on it.
  static constexpr Rect kKeyboardArea{103, 263, 131, 37};
  static constexpr int kKeyboardX = 123;
  static constexpr int kKeyboardY = 269;
  static Rect KeyMarkRect(int keyIndex);
  // The romaji form labels.
  static Rect FormLabelRect(int form);

 private:
  void MakePictures();
  void ReleasePictures();
  // Drawing into the window's image (and onto the window).
  void DrawTarget();
  void DrawFormLabels(int lit);
  void DrawReadOuts();
  void DrawOutcomeGrid();
  void DrawSpeedHistory();
  void DrawRanking();
  void ClearKeyboard();
  void MarkKey(int keyIndex, Pixel colour);
  void AnimationTick();
  // Number glyphs and big glyphs are drawn by the main window's glyph code.
  void DrawNumber(const std::string& text, int x, int y, int row);
  void ShowImage(const Rect& r) { Canvas.Show(Image, r, r.X, r.Y); }

  void ControlPressed(const Control& c, int x, int y, uint32_t shift);
  void ShowHint(const Control& c, int x, int y);
  // The installed face its labels and wrong keys are drawn in ("" when none).
  const std::string& Face() const;
  // OK and training: the button flashes, then the window closes.
  void PressAndClose(const Control& c, Surface& frames);
  void Close();
  void StartRequestedTraining();
  void MoveHelpListHere();
  Control WithHintOfNow(const Control& c) const;

  TQuillMainFm& fm_;
  bool showing_ = false;
  bool closing_ = false;
  int unit_ = 0;
  int displayMode_ = 0;
  bool trainingRequested_ = false;
  std::vector<uint8_t> outcomes_;
  MissRanking ranking_{};
  TrainingSource training_;
  // Frames and the keyboard animation.
  uint32_t lastStepTick_ = 0;
  int frameCounter_ = 0;
  int form_ = 0;
  int step_ = -3;
  // Dragging.
  bool dragging_ = false;
  int dragX_ = 0;
  int dragY_ = 0;
  int cursorBeforeDrag_ = 0;
  // Pictures prepared at creation.
  Surface clean_;  // the window's picture with nothing drawn on it
  Surface axis_;   // the graph's speed scale
  Surface okFrames_;
  Surface trainingFrames_;
  Surface highlight_;  // a yellow key mark
};

}  // namespace quill
