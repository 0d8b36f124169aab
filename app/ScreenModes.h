// Screen modes and press-and-hold states by name. The numbers are the values the
// dumps and the saved behaviour of the program use: decades per screen, ending in
// 0 while a screen is shown and accepts input, 5 while it is built, 9 (15, 25 for
// the score and weak-point screens) while it is left.
#pragma once

namespace quill {

namespace mode {
inline constexpr int kTypingIdle = 0;         // typing screen, no problem active
inline constexpr int kReady = 1;              // a problem is presented; Space, Enter or Esc
inline constexpr int kTyping = 2;             // guided typing of the presented problem
inline constexpr int kFreeTyping = 3;         // free mode
inline constexpr int kProblemFinished = 4;    // the end/retry plate waits for a key
inline constexpr int kStageIntroduction = 9;  // the heroine announces the stage
inline constexpr int kScore = 10;             // score screen shown
inline constexpr int kScorePassing = 15;      // score screen being built or left
inline constexpr int kWeak = 20;              // weak-point screen shown
inline constexpr int kWeakPassing = 25;       // weak-point screen being built or left
inline constexpr int kViewSlide = 30;         // the character view slides (High/Low held)
inline constexpr int kFontChange = 31;        // a font change waits before the problem returns
inline constexpr int kHelp = 40;              // help screen shown
inline constexpr int kHelpBuilding = 45;
inline constexpr int kHelpLeaving = 49;
inline constexpr int kEditor = 50;  // reaction editor shown
inline constexpr int kEditorBuilding = 55;
inline constexpr int kEditorLeaving = 59;
inline constexpr int kTypingLeaving = 89;  // the typing screen is being left
inline constexpr int kTea = 90;            // tea break shown
inline constexpr int kTeaBuilding = 95;
inline constexpr int kTeaLeaving = 99;
}  // namespace mode

constexpr bool InRange(int v, int low, int high) {
  return v >= low && v <= high;
}

// The typing screen proper (0..9): its controls, shortcut table B, the stage set-up.
constexpr bool IsTypingScreen(int m) {
  return InRange(m, mode::kTypingIdle, 9);
}
// The typing screen with its passing states (view slide, font change, being left).
constexpr bool IsTypingScreenOrPassing(int m) {
  return IsTypingScreen(m) || m == mode::kViewSlide || m == mode::kFontChange ||
         m == mode::kTypingLeaving;
}
constexpr bool IsScoreScreen(int m) {
  return InRange(m, 10, 19);
}
constexpr bool IsWeakScreen(int m) {
  return InRange(m, 20, 29);
}
constexpr bool IsHelpScreen(int m) {
  return InRange(m, 40, 49);
}
constexpr bool IsEditorScreen(int m) {
  return InRange(m, 50, 59);
}
constexpr bool IsTeaBreak(int m) {
  return InRange(m, 90, 99);
}
// Guided or free typing: the work clock counts and the unit timer runs.
constexpr bool IsTypingInProgress(int m) {
  return m == mode::kTyping || m == mode::kFreeTyping;
}
// Where the heroine's picture is on the screen: typing (with its slide and font
// change) and the tea break, including the moments they are left.
constexpr bool IsHeroineVisible(int m) {
  return InRange(m, 0, 9) || m == mode::kViewSlide || m == mode::kFontChange || InRange(m, 89, 99);
}
// Her face close-up beside the help text and the editor, while they are up or left.
constexpr bool ShowsFacePanel(int m) {
  return m == mode::kHelp || m == mode::kHelpLeaving || m == mode::kEditor ||
         m == mode::kEditorLeaving;
}
// Modes whose screen takes keys (without Ctrl or Alt).
constexpr bool AcceptsKeys(int m) {
  return InRange(m, mode::kReady, mode::kProblemFinished) || m == mode::kScore ||
         m == mode::kWeak || m == mode::kHelp || m == mode::kEditor || m == mode::kTea;
}
// Modes whose screen's controls are tested after the common ones.
constexpr bool AcceptsClicks(int m) {
  return IsTypingScreen(m) || m == mode::kScore || m == mode::kWeak || m == mode::kHelp ||
         m == mode::kEditor || m == mode::kTea;
}
// The value a screen takes while it is left (its keys and clicks blocked).
constexpr int LeavingValueOf(int m) {
  if (IsTypingScreen(m)) return mode::kTypingLeaving;
  if (IsScoreScreen(m)) return mode::kScorePassing;
  if (IsWeakScreen(m)) return mode::kWeakPassing;
  if (IsHelpScreen(m)) return mode::kHelpLeaving;
  if (IsEditorScreen(m)) return mode::kEditorLeaving;
  if (IsTeaBreak(m)) return mode::kTeaLeaving;
  return m;
}

// What a held mouse button or held shortcut key is doing.
namespace hold {
inline constexpr int kIdle = 0;
inline constexpr int kWindowDrag = 1;
inline constexpr int kSliderDrag = 2;
inline constexpr int kTextSelect = 3;    // a press in a text box selects while the pointer moves
inline constexpr int kDownPressed = 10;  // counts up to kDownRepeat, then repeats
inline constexpr int kDownRepeat = 19;
inline constexpr int kUpPressed = 20;
inline constexpr int kUpRepeat = 29;
inline constexpr int kBackPressed = 30;
inline constexpr int kBackRepeat = 39;
inline constexpr int kNextPressed = 40;
inline constexpr int kNextRepeat = 49;
inline constexpr int kHighPressed = 50;  // counts up to kHighSliding, then slides every frame
inline constexpr int kHighSliding = 52;
inline constexpr int kLowPressed = 60;
inline constexpr int kLowSliding = 62;
}  // namespace hold

// A slide button stays pressed until its button or key is released.
constexpr bool IsSlideHeld(int h) {
  return InRange(h, hold::kHighPressed, 69);
}
// The frames before a held button repeats (or a slide begins).
constexpr bool IsHoldDelay(int h) {
  return InRange(h, hold::kDownPressed, hold::kDownRepeat - 1) ||
         InRange(h, hold::kUpPressed, hold::kUpRepeat - 1) ||
         InRange(h, hold::kBackPressed, hold::kBackRepeat - 1) ||
         InRange(h, hold::kNextPressed, hold::kNextRepeat - 1) ||
         InRange(h, hold::kHighPressed, hold::kHighSliding - 1) ||
         InRange(h, hold::kLowPressed, hold::kLowSliding - 1);
}
// Held speed buttons and slides: the pointer's heading ignores the movement.
constexpr bool HoldsPointerHeading(int h) {
  return InRange(h, hold::kDownPressed, 29) || IsSlideHeld(h);
}

// Pointer shapes with a meaning of their own (1..30 fly, 31..33 fold).
namespace pointer {
inline constexpr int kResting = 3;    // the flying shape at rest
inline constexpr int kFolding = 31;   // first shape of the folding sequence
inline constexpr int kParked = 34;    // the plain shape, and the start-up pointer
inline constexpr int kDragging = 35;  // a window is dragged
inline constexpr int kPressed = 36;   // a control is held; presses are ignored meanwhile
inline constexpr int kHidden = -1;
}  // namespace pointer

}  // namespace quill
