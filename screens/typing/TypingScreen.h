// The typing screen: the problem board, its plates and controls, and the passing
// states around it (stage introduction, view slide, font change, being left).
#pragma once

#include <vector>

#include "app/Screen.h"
#include "screens/typing/ProblemCycle.h"

namespace quill {

class TQuillMainFm;

// Tested after the common controls while the typing screen (modes 0–9) is up.
const std::vector<Control>& TypingControls();

class TypingScreen : public TScreen {
 public:
  explicit TypingScreen(TQuillMainFm& fm);

  ScreenId Id() const override { return ScreenId::Typing; }
  bool OwnsMode(int mode) const override;
  // Back from another screen: the typing screen's picture, music piece 1 and the
  // current stage (or lesson) afresh.
  void Open() override;
  // Its picture and music without a problem yet (a stage change brings one).
  void ShowScreen();
  void KeyDown(int vk, uint32_t shift) override;
  void FrameStep() override;
  const std::vector<Control>* Controls() const override { return &TypingControls(); }
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;
  void HintFor(const Control& control, std::string& title, std::string& text) const override;
  void StageChanged() override;

  ProblemCycle& Cycle() { return cycle_; }
  const ProblemCycle& Cycle() const { return cycle_; }

 private:
  void FontButton(bool big, uint32_t shift);

  TQuillMainFm& fm_;
  ProblemCycle cycle_;
};

}  // namespace quill
