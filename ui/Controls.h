// The clickable controls of the main window: rectangles of the painted screen
// with a hint title, a hint text and a left-click action.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "render/Compositor.h"
#include "render/Surface.h"

namespace quill {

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
  // Score screen.
  ScoreOk,
  ScoreSpanBack,
  ScoreSpanForward,
  ScoreBack,
  ScoreNext,
  WebExit,
  ScoreStageRow,
  NewScore,
  StageExact,
  StageSpeed,
  StageWork,
  GraphExact,
  GraphSpeed,
  SpanLabel,
  // Weak-point screen.
  WeakOk,
  ExtraRevenge,
  WeakCancel,
  Limit,
  RankBack,
  RankForward,
  RankGauge,
  FingerLesson0,  // .. FingerLesson7: left little finger .. right little finger
  FingerLesson1,
  FingerLesson2,
  FingerLesson3,
  FingerLesson4,
  FingerLesson5,
  FingerLesson6,
  FingerLesson7,
  AccuracyLetters,
  AccuracyCompound,
  AccuracySymbols,
  SpeedLetters,
  SpeedCompound,
  SpeedSymbols,
  RevengeSix,
  ExactSide,
  SpeedSide,
  // Reaction editor.
  EditorOk,
  EditorText,
  EditorModeLeft,
  EditorModeRight,
  EditorVoiceTest,
  EditorInitialize,
  EditorTitle,
  EditorCharacterText,
  // Tea break (High and Low keep their typing-screen ids).
  TeaEsc,
  TeaCup,
  TeaHanger,
  // Help screen.
  HelpOk,
  VoiceLeft,
  VoiceRight,
  VoiceList,
  VoiceTest,
  History,
  HelpTitle,
  // History window.
  RirekiOk,
  Training,
  SpanLeft,
  SpanRight,
  UnitBack,
  UnitNext,
  MissTouchKey,
  MissTouchRanking,
  TargetCharacter,
  UnitAccuracy,
  UnitSpeed,
  MissHistory,
  SpeedHistory,
  KeyboardImage,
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

// The control that a point hits, or nullptr.
const Control* HitControl(const std::vector<Control>& controls, int x, int y, bool skipDisplayOnly);
// The control of the list with that id, or nullptr.
const Control* FindControl(const std::vector<Control>& controls, ControlId id);

// Copies the normal picture of every control that has one into BackBuffer.
void DrawControlImages(Compositor& screen, const std::vector<Control>& controls);

// The stage list: nine visible rows, row i at (620 + 5i, 49 + 15i), 83 × 15.
inline constexpr int kVisibleStageRows = 9;
constexpr Rect StageRowRect(int row) {
  return Rect{620 + 5 * row, 49 + 15 * row, 83, 15};
}
// The row of the stage list under a point, or -1.
constexpr int StageRowAt(int x, int y) {
  for (int i = 0; i < kVisibleStageRows; ++i)
    if (StageRowRect(i).Contains(x, y)) return i;
  return -1;
}
// A stage's label on the button sheet: normal (0), lit (1) or selected (2).
constexpr Rect StageLabelSource(int stage, int state) {
  return Rect{5 + 5 * stage + state * 93, 256 + 15 * stage, 83, 15};
}

}  // namespace quill
