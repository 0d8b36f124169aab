// The help screen: the version block and the basic instructions, the romaji
// check list with the selected character's forms and key guides, the voice
// test, the way into the history window, and the heroine's face beside it.
#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "screens/help/VoiceList.h"

namespace quill {

class TQuillMainFm;

// Tested after the common controls while the help screen (mode 40) is up.
const std::vector<Control>& HelpControls();

class HelpScreen : public TScreen {
 public:
  explicit HelpScreen(TQuillMainFm& fm);

  ScreenId Id() const override { return ScreenId::Help; }
  bool OwnsMode(int mode) const override;
  void Open() override;
  void KeyDown(int vk, uint32_t shift) override;
  const std::vector<Control>* Controls() const override { return &HelpControls(); }
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;
  bool WheelStep(bool down, uint32_t shift, int x, int y) override;
  void HistoryClosedOn(int unit) override;

  VoiceCell Selection() const { return selection_; }
  int SelectedUnit() const { return VoiceUnitAt(selection_); }

 private:
  const std::string& Face() const;
  void DrawFrame();
  void DrawInstructions();
  void DrawCell(VoiceCell cell, bool selected);
  // The selected cell lit and its romaji forms with their key guides.
  void ShowSelection();
  void MoveTo(VoiceCell cell);
  void Leave(const Control& ok);

  TQuillMainFm& fm_;
  VoiceCell selection_{4, 0};  // あ
  Pixel panel_ = 0;
};

}  // namespace quill
