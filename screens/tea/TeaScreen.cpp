/*
 * Runs the tea break as a chain of timed steps: entering quiets the typing screen, waits for a
 * greeting, then sets the scene, brings the cup and finally shows the buttons. Leaving runs a
 * similar chain back to typing. Each delayed step checks the screen mode again before acting,
 * since the mode may have changed while it waited. Keys are translated into control clicks, and
 * where no voice pack is present short waits or effects stand in for speech.
 */
#include "screens/tea/TeaScreen.h"

#include <cstdio>
#include <memory>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "platform/VirtualKeys.h"
#include "render/Instruments.h"
#include "screens/ScreenKit.h"

namespace quill {

namespace {

// The typing screen's controls that the break hides under the panel colour.
constexpr Rect kHidden[] = {{640, 351, 135, 30}, {658, 264, 106, 27}, {659, 291, 96, 10},
                            {109, 361, 52, 17},  {40, 450, 55, 24},   {77, 474, 12, 23},
                            {89, 497, 9, 18},    {50, 515, 162, 38},  {212, 522, 3, 30}};
constexpr Rect kEscPlace{48, 507, 46, 17};
constexpr Rect kEscPressed{103, 0, 46, 17};  // the key of the weak-point screen's CANCEL
constexpr Rect kCupPlace{145, 520, 23, 28};
constexpr Rect kHangerPlace{179, 520, 24, 28};
constexpr Rect kCupPicture{224, 32, 23, 28};
constexpr Rect kHangerPicture{296, 32, 24, 28};
// The two hanger lines, said in turn.
constexpr int kHangerLines[] = {0, 1};
// Has to stay the last index of the line table above, as the wrap-around in DressHanger relies on
// it.
constexpr int kHighestHangerLine = 1;

}  // namespace

TTeaScreen::TTeaScreen(TQuillMainFm& fm) : fm_(fm) {}

bool TTeaScreen::OwnsMode(int mode) const {
  return IsTeaBreak(mode);
}

void TTeaScreen::HintFor(const Control& c, std::string& title, std::string&) const {
  if (c.Id == ControlId::High || c.Id == ControlId::Low) {
    title += ViewpointShown(fm_.Hero().Viewpoint()) + "]";
  } else if (c.Id == ControlId::TeaHanger) {
    char number[8];
    // Pads to two places, so costume 3 is appended as a space and a 3.
    std::snprintf(number, sizeof number, "%2d", fm_.Hero().Costume());
    title += number;
  }
}

bool TTeaScreen::VoicePack() const {
  return fm_.Audio().VoicePackPresent();
}

// Uses a pattern without any surfaces as a timer: its script is blanks, one fewer than the frames
// asked for, so frames must be at least 1. The callback hangs on the pattern's end. Group 0 keeps
// a wait out of reach of the CancelPatterns(1) calls here, group 1 exposes it to them.
void TTeaScreen::Wait(int frames, int group, std::function<void(TPtn&)> then) {
  auto p = std::make_unique<TPtn>(nullptr, Spaces(frames - 1), Rect{}, Rect{}, nullptr, nullptr);
  p->Group = group;
  p->OnEnd = std::move(then);
  fm_.Screen.Patterns.Add(std::move(p));
}

// ---- entering ----------------------------------------------------------------

void TTeaScreen::Open() {
  fm_.ScreenMode = mode::kTeaBuilding;
  // What the typing screen had her say stops here, the sign at the Tea button
  // with it; the problem board goes too, so that she sits in a quiet room.
  fm_.Screen.Patterns.CancelPatterns(1);
  fm_.Screen.RestoreFromClean(kProblemBand);
  fm_.Screen.Repaint();
  Heroine& hero = fm_.Hero();
  hero.CloseMouth();
  hero.BreakSuggestionSeconds = 0;
  hangerLine_ = 0;
  fm_.Audio().SelectMusic(3);
  // Her greeting may be cut short (a stage change cancels her speech): the
  // scene is set all the same, unless the break is being left already.
  auto afterGreeting = [this](TPtn&) {
    if (fm_.ScreenMode != mode::kTeaBuilding) return;
    SetTheScene();
    // Both waits start together, so the cup arrives 7 frames after the scene and the buttons after
    // 15, not 22.
    Wait(7, 0, [this](TPtn&) {
      if (fm_.ScreenMode == mode::kTeaBuilding) ToggleCup();
    });
    Wait(15, 0, [this](TPtn&) {
      if (fm_.ScreenMode != mode::kTeaBuilding) return;
      ShowButtons();
      // KeyDown accepts nothing before this mode is set, so keys have no effect until the buttons
      // are visible.
      fm_.ScreenMode = mode::kTea;
    });
  };
  if (VoicePack())
    hero.SayLine(line::kEnterBreak).OnEnd = afterGreeting;
  else
    Wait(2, 0, afterGreeting);
}

void TTeaScreen::SetTheScene() {
  fm_.PlayEffect(kEffectClick);
  Compositor& sc = fm_.Screen;
  // Sampled once before the fills, so all the hidden places get the same colour.
  const Pixel background = sc.BackBuffer.Get(731, 51);
  for (const Rect& r : kHidden) {
    sc.BackBuffer.Fill(r, background);
    sc.ShowBack(r);
  }
  fm_.Panel->DrawPlates(-1, 0, -1);
  // The counterpart is in Leave, which passes 1 to open the panel again.
  fm_.Panel->DrawTitlePanel(-1);
}

// Has to come after SetTheScene: one of the filled rectangles covers x 50 to 212 and y 515 to 553,
// where the cup and the hanger stand.
void TTeaScreen::ShowButtons() {
  Compositor& sc = fm_.Screen;
  sc.BlitToScreen(sc.WeakBackdrop(), Rect{480, 22, kEscPlace.W, kEscPlace.H}, kEscPlace);
  sc.BlitToScreen(sc.ButtonSheet, kCupPicture, kCupPlace);
  sc.BlitToScreen(sc.ButtonSheet, kHangerPicture, kHangerPlace);
}

// ---- the break ---------------------------------------------------------------

void TTeaScreen::ToggleCup() {
  Heroine& hero = fm_.Hero();
  // The state is flipped rather than set, so a second refill returns to the state before the
  // first.
  hero.SetCupOn(!hero.CupOn());
  hero.ChangeCostume(0);
  if (VoicePack()) fm_.Audio().PlayVoice(line::kRefill);
}

void TTeaScreen::RefillCup() {
  fm_.PlayEffect(kEffectClick);
  ToggleCup();
}

void TTeaScreen::DressHanger(bool backwards) {
  Compositor& sc = fm_.Screen;
  // The hanger flashes on every press, even when the change is refused below.
  sc.Patterns.Add(std::make_unique<TPtn>(&sc.MainScreen, "1222210", kHangerPicture, kHangerPlace,
                                         &sc.ButtonSheet, &sc.BackBuffer));
  Heroine& hero = fm_.Hero();
  // Once she has changed during this run, the hanger works whatever her mood.
  if (hero.CostumeChanged && hero.Expression() != 2) hero.SetExpression(2);
  // Only expression 2 lets the costume change; otherwise a page sound is the whole answer.
  if (hero.Expression() != 2) {
    fm_.PlayEffect(kEffectPage);
    return;
  }
  // Drops speech and any hanger line still waiting in group 1 from an earlier press, so quick
  // presses end in one line.
  sc.Patterns.CancelPatterns(1);
  hero.ChangeCostume(backwards ? -1 : +1);
  if (!VoicePack()) {
    fm_.PlayEffect(kEffectConfirm);
    return;
  }
  Wait(8, 1, [this](TPtn& w) {
    // The callback also runs when the wait is cancelled; returning here keeps the line unsaid and
    // the turn unchanged.
    if (w.Cancelled) return;
    fm_.Hero().SayLine(line::kHanger + kHangerLines[hangerLine_]);
    if (++hangerLine_ > kHighestHangerLine) hangerLine_ = 0;
  });
}

void TTeaScreen::Leave() {
  fm_.LeaveScreen();
  fm_.Lessons.Stage.LessonKind = kRegularStage;
  AnimatePress(fm_.Screen, kEscPlace, &fm_.Screen.ButtonSheet, kEscPressed);
  // Silences whatever she is saying in group 1 before the farewell starts.
  fm_.Screen.Patterns.CancelPatterns(1);
  // The panel opens again, and a moment later the typing screen is back. A
  // greeting cut short by a stage change still leads there.
  auto afterGreeting = [this](TPtn&) {
    if (fm_.ScreenMode != mode::kTeaLeaving) return;
    fm_.PlayEffect(kEffectClick);
    fm_.Panel->DrawTitlePanel(1);
    Wait(7, 0, [this](TPtn&) {
      if (fm_.ScreenMode != mode::kTeaLeaving) return;
      KeepCommonArea(fm_.Screen);
      fm_.ReturnToTyping();
    });
  };
  if (VoicePack()) {
    fm_.Hero().SayLine(line::kGreeting).OnEnd = afterGreeting;
  } else {
    fm_.PlayEffect(kEffectConfirm);
    // Without a voice there is no speech whose end could carry on the exit, so a 7 frame wait does
    // it.
    Wait(7, 0, afterGreeting);
  }
}

// ---- input -------------------------------------------------------------------

void TTeaScreen::ControlPressed(const Control& c, int, int, uint32_t shift) {
  switch (c.Id) {
    case ControlId::TeaEsc:
      Leave();
      return;
    case ControlId::TeaCup:
      RefillCup();
      return;
    case ControlId::TeaHanger:
      DressHanger((shift & kShift) != 0);
      return;
    case ControlId::High:
    case ControlId::Low:
      fm_.Hero().SlidePressed(c.Id == ControlId::High ? -1 : +1);
      return;
    default:
      return;
  }
}

void TTeaScreen::KeyDown(int key, uint32_t shift) {
  if (fm_.ScreenMode != mode::kTea) return;
  Heroine& hero = fm_.Hero();
  switch (key) {
    case vk::kSpace:
      fm_.ClickControl(ControlId::TeaCup);
      return;
    case vk::kReturn:
      // The shift state is passed along so that Shift with Enter steps backwards, as it does with
      // the mouse.
      fm_.ClickControl(ControlId::TeaHanger, shift);
      return;
    case vk::kEscape:
      fm_.ClickControl(ControlId::TeaEsc);
      return;
    case 'I':
      fm_.ClickControl(ControlId::High);
      return;
    case 'L':
      fm_.ClickControl(ControlId::Low);
      return;
    case vk::kF7:
    case vk::kF8: {
      const bool lower = key == vk::kF7;
      // Keeps these steps within 1 to 40: lowering needs at least 2, raising needs less than 40.
      // At a limit there is neither change nor sound.
      if (lower ? hero.Meter() >= 2 : hero.Meter() < 40) {
        hero.ChangeMeter(lower ? -1 : +1);
        fm_.PlayEffect(kEffectConfirm);
      }
      return;
    }
    case vk::kF9:
      // Set before the click, so that DressHanger raises her expression to 2 and the change goes
      // through whatever her mood.
      hero.CostumeChanged = true;
      fm_.ClickControl(ControlId::TeaHanger, shift);
      return;
    default:
      break;
  }
  static constexpr int kFunctionLines[] = {line::kNewRecord, line::kStageScore,
                                           line::kStageScoreDrop, line::kBreakSuggestion,
                                           line::kWeakScreen};
  if (key >= vk::kF1 && key < vk::kF1 + 5) {
    // The key's distance from F1 is the index, so F3 says the third entry, kStageScoreDrop. The 5
    // in the test must match the length of the table.
    hero.SayLine(kFunctionLines[key - vk::kF1]);
    if (!VoicePack()) fm_.PlayEffect(kEffectConfirm);
  }
}

}  // namespace quill
