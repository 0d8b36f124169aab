// The score screen: EXACT, SPEED and WORK of every stage and their total, the
// newest run against the best before it, and the growth graphs of the current
// stage over three spans. It follows every finished regular stage and opens
// from the Score control; its OK leads on to the weak-point screen after a
// finished stage, else back to typing.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/Screen.h"
#include "render/Surface.h"

namespace quill {

class TQuillMainFm;

// Tested after the common controls while the score screen (mode 10) is up.
const std::vector<Control>& ScoreControls();

// The spans of the growth graphs: the first records, the last records, the last 20 results.
inline constexpr int kSpanFirstRecords = 0;
inline constexpr int kSpanLastRecords = 1;
inline constexpr int kSpanLastResults = 2;

// How a difference is coloured: 5 for a gain, 1..4 for a growing loss
// against `range` (999 on a stage row, 9999 for the totals).
int DifferenceGrade(int difference, int range);

// Where a stored result (value + 1, 0 empty) sits in a graph whose bottom is at `bottom`.
int ExactGraphY(int storedValue, int bottom);
int SpeedGraphY(int storedValue, int bottom);

class ScoreScreen : public TScreen {
 public:
  explicit ScoreScreen(TQuillMainFm& fm);
  ~ScoreScreen() override;

  ScreenId Id() const override { return ScreenId::Score; }
  bool OwnsMode(int mode) const override;
  // Builds the screen for the current stage (mode 15), then shows it (mode 10).
  void Open() override;
  void KeyDown(int vk, uint32_t shift) override;
  const std::vector<Control>* Controls() const override { return &ScoreControls(); }
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;
  bool WheelStep(bool down, uint32_t shift, int x, int y) override;
  void StageChanged() override;

  int Span() const { return span_; }
  bool BigDrop() const { return bigDrop_; }
  // The backdrop is made the first time the screen opens.
  bool BackdropReady() const { return backdrop_ != nullptr; }

 private:
  void BuildBackdrop();
  void Draw();
  void DrawStageRows();
  void DrawTotals();
  void DrawStageDifferences();
  // One slot against the best before the run, each difference a sign and
  // `digits` digits; true when EXACT or SPEED fell far (grade 3 or 4).
  bool DrawDifferences(int slot, int digits, int exactX, int speedX, int workX, int y);
  // Both graphs for the current stage and span, with their markers.
  void DrawGraphs();
  void DrawGraph(int kind, int left);
  void DrawSpanLabels();
  void StepSpan(int delta, const Control& control);
  void Leave(const Control& control);

  TQuillMainFm& fm_;
  int span_ = kSpanLastRecords;
  bool bigDrop_ = false;
  // The score picture with its title and axis labels.
  std::unique_ptr<Surface> backdrop_;
  // The NEW label in its three blink frames: plain, lit, bright.
  Surface newFrames_;
  // Where the blinking points compose their frames.
  Surface markerScratch_;
};

}  // namespace quill
