// The clickable controls of the main window: rectangles of the painted screen
// with a hint title, a hint text and a left-click action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/Surface.h"

namespace quill {

class TQuillMainFm;

enum class ControlId {
  Exit,
  Mini,
  StageRow,
  Back,
  Next,
  VoiceSlider,
  Down,
  Up,
  KeyBoard,
  Question,
  Answer,
  Music,
  GaugeReaction,
  WorkClock,
  QuestionNumber,
  QuestionGauge,
  StageMissGauge,
  QuestionMissGauge,
  DressMark,
  MeterSignal,
  FeelingMeter,
  // Typing screen.
  WeakPoint,
  Score,
  ReactionEditor,
  High,
  Low,
  Help,
  Tea,
  MiniFont,
  GreatFont,
  Spell,
  Start,
  FreeMode,
  End,
  Retry,
  Esc,
};

struct Control {
  ControlId Id;
  std::vector<Rect> Rects;
  std::string Title;  // two lines joined by "\n"
  std::string Text;
  bool DisplayOnly = false;
  // Where its normal picture sits on the button sheet (empty for none).
  Rect Sheet{};
};

// Tested on every screen, in this order.
const std::vector<Control>& CommonControls();
// Tested while the typing screen (modes 0–9) is up.
const std::vector<Control>& TypingControls();

// The control that a point hits, or nullptr.
const Control* HitControl(const std::vector<Control>& controls, int x, int y, bool skipDisplayOnly);

}  // namespace quill
