// The weak-point screen: the units ranked from weakest to strongest by accuracy
// (left half) and by speed (right half) in eight windows of twelve, the
// fingers' accuracy and speed, and the six units the last stage run struggled
// with. From here the special lessons start, and they come back here.
#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"

namespace quill {

class TQuillMainFm;

// The names of the eight rank windows.
inline constexpr const char* kRankLevelNames[8] = {"Worst", "Bad-2", "Bad-3", "Bad-4",
                                                   "Bad-5", "Bad-6", "Bad-7", "Best!!"};

// The screen's controls for the rank window shown; OK only while it is offered.
std::vector<Control> WeakControls(int rankLevel, bool okOffered);

class WeakScreen : public TScreen {
 public:
  explicit WeakScreen(TQuillMainFm& fm);

  ScreenId Id() const override { return ScreenId::Weak; }
  bool OwnsMode(int mode) const override;
  // Statistics, rankings and picture for the current stage (mode 25), then shown (mode 20).
  void Open() override;
  void KeyDown(int vk, uint32_t shift) override;
  const std::vector<Control>* Controls() const override { return &controls_; }
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;
  bool WheelStep(bool down, uint32_t shift, int x, int y) override;
  void StageChanged() override;

  // The screen was reached by finishing the current stage.
  bool StageJustFinished() const;
  // OK leads on to the next stage: after a finished stage that is not the last.
  bool OkOffered() const;

 private:
  // The whole picture; the revenge panel's voice line only when the screen opens.
  void Draw(bool speak);
  void DrawRevengePanel(bool speak);
  void DrawRankGauge();
  void DrawFingers();
  void DrawGroups();
  void DrawGroup(int side, int group, int x, int y);
  void DrawUnit(int unit, int x, int y);
  void Redraw();
  void StartLesson(int lessonKind, const Control& control);
  void Leave(const Control& control, bool toNextStage);
  void ReturnToTyping(bool regularStage);
  void AnimateControl(const Control& control);

  TQuillMainFm& fm_;
  std::vector<Control> controls_;
};

}  // namespace quill
