// The reaction editor: the key sentences of each dialogue mode in a text box
// the player can edit, the heroine's reply under her face, a voice test and a
// way back to the built-in sentences. Modes 55 (built), 50 (shown), 59 (left).
#pragma once

#include <string>
#include <vector>

#include "app/Screen.h"
#include "render/TextPainter.h"
#include "typing/FreeRomajiEntry.h"
#include "ui/TextBox.h"

namespace quill {

class TQuillMainFm;

// The editor's controls, and the text area's hint while its text is edited.
const std::vector<Control>& EditorControls();
void EditingTextHint(std::string& title, std::string& text);

inline constexpr Rect kEditorTextBox{249, 54, 300, 493};
inline constexpr Rect kEditorColumn{238, 4, 322, 558};
inline constexpr Rect kEditingIndicator{325, 16, 148, 17};

class TEditorScreen : public TScreen {
 public:
  explicit TEditorScreen(TQuillMainFm& fm);

  ScreenId Id() const override { return ScreenId::Editor; }
  bool OwnsMode(int mode) const override;
  void Open() override;
  void KeyDown(int vk, uint32_t shift) override;
  void FrameStep() override;
  const std::vector<Control>* Controls() const override { return &EditorControls(); }
  void HintFor(const Control& control, std::string& title, std::string& text) const override;
  void ControlPressed(const Control& control, int x, int y, uint32_t shift) override;
  bool WheelStep(bool down, uint32_t shift, int x, int y) override;
  bool EditingText() const override { return editing_; }
  void StopEditing() override;
  bool EditingShortcut(int vk, uint32_t shift) override;
  void TextInput(const std::string& utf8) override;
  void PointerDragged(int x, int y) override;

  // The editor's steps, as the controls and keys call them.
  void ShowDialogueMode();
  void ChangeMode(int delta);
  void StartEditing();
  void ReactionVoiceTest();
  void InitializeKeySentences();
  void Leave();

  int ShownMode() const { return shown_; }
  const TTextBox& Box() const { return box_; }
  Text PendingRomaji() const { return romaji_.Pending(); }
  // Entries refused because the file could not hold a character of them.
  int Refusals() const { return refusals_; }
  bool RefusalShown() const { return refusalFrames_ > 0; }

 private:
  // Puts text in at the cursor when the key-sentence file can hold every
  // character of it (as the file will give it back) and can still be read
  // back whole; else refuses it visibly.
  bool Enter(TextView text);
  void Refuse(TextView why);
  void TextChanged();
  void EditKey(int vk, uint32_t shift);
  void Copy();
  void Cut();
  void Paste();
  void DrawBox();
  void DrawIndicator();
  void DrawRefusalSign(bool on);
  void BuildIndicatorStrip();
  void DrawFrame();

  TQuillMainFm& fm_;
  TTextPainter painter_;
  TTextBox box_;
  TFreeRomajiEntry romaji_;
  int shown_ = 0;
  bool editing_ = false;
  int blink_ = 0;
  int refusals_ = 0;
  int refusalFrames_ = 0;
  Text refusal_;  // what the sign says
  Pixel panel_ = 0;
  Surface indicator_;  // the editing indicator: off, then on, 148 × 17 each
};

}  // namespace quill
