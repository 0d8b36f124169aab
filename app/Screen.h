// One screen of the main window (typing, score, weak point, help, reaction
// editor, tea break). A screen owns a set of screen modes; the main window hands
// every key, frame, control press, wheel step and stage change to the screen
// that owns the current mode, and to no other.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Controls.h"

namespace quill {

enum class ScreenId { Typing, Score, Weak, Help, Editor, Tea };

class TScreen {
 public:
  virtual ~TScreen() = default;

  virtual ScreenId Id() const = 0;
  // Whether the mode is one of this screen's: shown, built, left or passing.
  virtual bool OwnsMode(int mode) const = 0;

  // Builds the screen and shows it (after the control that opens it has flashed).
  virtual void Open() {}
  // A key without Ctrl or Alt, in a mode of this screen that accepts keys.
  virtual void KeyDown(int /*vk*/, uint32_t /*shift*/) {}
  // The screen's part of a frame, in any of its modes.
  virtual void FrameStep() {}
  // Its controls, tested after the common ones while its mode accepts clicks.
  virtual const std::vector<Control>* Controls() const { return nullptr; }
  // The hint of one of its controls whose title or text is built at the press;
  // both come in as the table has them.
  virtual void HintFor(const Control& /*control*/, std::string& /*title*/,
                       std::string& /*text*/) const {}
  // A left press on one of its controls.
  virtual void ControlPressed(const Control& /*control*/, int /*x*/, int /*y*/,
                              uint32_t /*shift*/) {}
  // A wheel step over the screen's own areas; false when the point is not in one.
  virtual bool WheelStep(bool /*down*/, uint32_t /*shift*/, int /*x*/, int /*y*/) { return false; }
  // The current stage changed while the screen is up: set it up or redraw.
  virtual void StageChanged() {}
  // The screen's text is being edited; a press on empty space stops it.
  virtual bool EditingText() const { return false; }
  virtual void StopEditing() {}
  // While the text is edited: a key with Ctrl or Alt. True when the text took it
  // (cut, copy, paste), and the shortcut tables do not see it.
  virtual bool EditingShortcut(int /*vk*/, uint32_t /*shift*/) { return false; }
  // Text from the desktop's input method (UTF-8), while the screen is up.
  virtual void TextInput(const std::string& /*utf8*/) {}
  // The pointer moved with the button held, after a press of the screen's own
  // set the hold state to selecting text.
  virtual void PointerDragged(int /*x*/, int /*y*/) {}
  // The history window closed on this unit (the help screen's list follows it).
  virtual void HistoryClosedOn(int /*unit*/) {}
};

}  // namespace quill
