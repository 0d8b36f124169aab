// The tea break: no typing, the heroine greets the player and sips her tea;
// the player refills her cup, changes her costume with the dress hanger while
// she is in a good mood, moves the viewpoint and goes back to practice.
// Modes 95 (the scene is set), 90 (shown), 99 (left).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/Screen.h"

namespace quill {

class TQuillMainFm;

// The tea break's controls; the hanger's and the view's titles end with a
// number filled in at the press.
const std::vector<Control>& TeaControls();

class TTeaScreen : public TScreen {
 public:
  explicit TTeaScreen(TQuillMainFm& fm);

  ScreenId Id() const override { return ScreenId::Tea; }
  bool OwnsMode(int mode) const override;
  // Entering the tea break, once the Tea button has flashed.
  void Open() override;
  void KeyDown(int vk, uint32_t shift) override;
  const std::vector<Control>* Controls() const override { return &TeaControls(); }
  void HintFor(const Control& control, std::string& title, std::string& text) const override;
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;

  void RefillCup();
  void DressHanger(bool backwards);
  void Leave();
  // Which of the two hanger lines comes next (0 or 1).
  int HangerLine() const { return hangerLine_; }

 private:
  void SetTheScene();
  void ShowButtons();
  void ToggleCup();
  void Wait(int frames, int group, std::function<void(TPtn&)> then);
  bool VoicePack() const;

  TQuillMainFm& fm_;
  int hangerLine_ = 0;
};

}  // namespace quill
