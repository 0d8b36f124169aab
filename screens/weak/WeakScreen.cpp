/*
 * Draws the weak-point picture from the keystroke statistics and turns keys, presses and wheel
 * turns into ranking changes, special lessons or the way back to typing. Open computes the
 * statistics, builds the rank table and draws; Redraw rebuilds only the table from the figures
 * already computed, so a change of window or limit is cheap. KeyDown merely translates keys into
 * ClickControl calls, while ControlPressed holds the action of each control. FinishedStage, shared
 * with the rest of the program, decides whether OK and the revenge panel are live. StartLesson and
 * Leave settle the lesson kind first and reach typing through the callback of the button
 * animation.
 */
#include "screens/weak/WeakScreen.h"

#include <algorithm>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/HeroineLines.h"
#include "heroine/Sound.h"
#include "lessons/StageCatalogue.h"
#include "lessons/TDataU.h"
#include "platform/VirtualKeys.h"
#include "records/KeystrokeStats.h"
#include "records/Settings.h"
#include "records/StageScores.h"
#include "records/WeakPoints.h"
#include "render/Glyphs.h"
#include "screens/ScreenKit.h"
#include "screens/typing/TypingScreen.h"
#include "typing/Alphabet.h"

namespace quill {

namespace {

// Pressed pictures on the button sheet.
constexpr Rect kCancelPressed{103, 0, 46, 24};
constexpr Rect kLimitPressed{298, 242, 53, 12};
constexpr Rect kRevengePressed{226, 61, 136, 11};

constexpr Rect kOkImage{438, 55, 131, 37};
constexpr Rect kPlaceholder{252, 39, 177, 23};
// Inside the revenge panel, clear of everything drawn on it.
constexpr int kPanelSampleX = 245;
constexpr int kPanelSampleY = 85;
// The panel colour of the main frame.
constexpr int kBlankSampleX = 731;
constexpr int kBlankSampleY = 51;
constexpr Pixel kRevengeTextColour = Rgb(84, 116, 138);

// Where the rank level's name heads the six groups.
constexpr struct {
  int X, Y;
} kGroupHeaders[] = {{286, 223}, {516, 223}, {319, 329}, {483, 329}, {286, 435}, {516, 435}};
// Where each finger's accuracy is written; its speed goes 211 pixels to the right.
constexpr struct {
  int X, Y;
} kFingerValues[] = {{220, 150}, {233, 134}, {246, 118}, {259, 102},
                     {302, 102}, {315, 118}, {328, 134}, {341, 150}};

// Keys as clicks on the controls they stand for (the lesson keys by finger order).
constexpr struct {
  int Vk;
  ControlId Id;
} kKeyClicks[] = {
    {'E', ControlId::ExtraRevenge},    {vk::kEscape, ControlId::WeakCancel},
    {vk::kLeft, ControlId::RankBack},  {vk::kRight, ControlId::RankForward},
    {'T', ControlId::AccuracyLetters}, {'G', ControlId::AccuracyCompound},
    {'F', ControlId::AccuracySymbols}, {'Y', ControlId::SpeedLetters},
    {'H', ControlId::SpeedCompound},   {'J', ControlId::SpeedSymbols},
    {vk::kUp, ControlId::Back},        {vk::kDown, ControlId::Next},
};

// The finger (0..7) a digit key starts, or -1: 1..4 the left hand, 7, 8, 9, 0 the right.
int FingerOfDigitKey(int vk) {
  // The main row and the number pad count alike. Key 4 gives finger 3, key 7 gives 7 - 3 = 4, and
  // 0 follows 9 as finger 7; 5 and 6 start nothing.
  int digit = -1;
  if (vk >= '0' && vk <= '9') digit = vk - '0';
  if (vk >= vk::kNumpad0 && vk <= vk::kNumpad0 + 9) digit = vk - vk::kNumpad0;
  if (digit >= 1 && digit <= 4) return digit - 1;
  if (digit >= 7 && digit <= 9) return digit - 3;
  if (digit == 0) return 7;
  return -1;
}

}  // namespace

WeakScreen::WeakScreen(TQuillMainFm& fm) : fm_(fm), controls_(WeakControls(0, false)) {}

bool WeakScreen::OwnsMode(int mode) const {
  return IsWeakScreen(mode);
}

// A negative FinishedStage means no finished run. Comparing with the current stage makes this
// false as soon as another stage is chosen, without anyone resetting FinishedStage.
bool WeakScreen::StageJustFinished() const {
  return FinishedStage >= 0 && FinishedStage == fm_.Lessons.Stage.CurrentStage;
}

bool WeakScreen::OkOffered() const {
  return StageJustFinished() && fm_.Lessons.Stage.CurrentStage != kCreditsStage;
}

void WeakScreen::Open() {
  // KeyDown and StageChanged act only in mode::kWeak, so they stay inert until the last line here,
  // when table and picture are ready.
  fm_.ScreenMode = mode::kWeakPassing;
  ComputeStatistics();
  int& limit = ProgramSettings.LimitLevel;
  // Wraps a stored limit of any sign into 0..kLimitLevelCount - 1: % keeps the sign, so -1 needs
  // the added count to become the last level. The reference writes the result back to the
  // settings, and DrawRankGauge relies on that range.
  limit = ((limit % kLimitLevelCount) + kLimitLevelCount) % kLimitLevelCount;
  BuildRankTable(limit, UnitStats, fm_.Lessons.Rank);
  Draw(true);
  fm_.Audio().SelectMusic(2);
  fm_.ScreenMode = mode::kWeak;
}

void WeakScreen::Draw(bool speak) {
  Compositor& sc = fm_.Screen;
  // DrawUnit registers a click box per unit, so the boxes of the window shown before must go
  // first.
  sc.Clicks.ClearClicks();
  ShowBackdrop(sc, sc.WeakBackdrop());
  fm_.DrawStageList();
  // OK is hidden by painting over it with the frame's colour; nothing here draws it, as the
  // backdrop brings it along.
  if (!OkOffered()) sc.BackBuffer.Fill(kOkImage, sc.CleanScreen.Get(kBlankSampleX, kBlankSampleY));
  DrawRevengePanel(speak);
  DrawRankGauge();
  DrawFingers();
  DrawGroups();
  // Uses the same OkOffered() as the picture above, so what can be clicked agrees with what is
  // seen.
  controls_ = WeakControls(fm_.Lessons.RankLevel, OkOffered());
  sc.Repaint();
}

// Passes false so that the voice line is not repeated at each change of window or limit.
void WeakScreen::Redraw() {
  BuildRankTable(ProgramSettings.LimitLevel, UnitStats, fm_.Lessons.Rank);
  Draw(false);
}

void WeakScreen::DrawRevengePanel(bool speak) {
  // Without a stage just finished the picture's placeholder stays alone in the panel.
  if (!StageJustFinished()) return;
  Compositor& sc = fm_.Screen;
  Glyphs& g = *fm_.Glyph;
  sc.BackBuffer.Fill(kPlaceholder, sc.WeakBackdrop().Get(kPanelSampleX, kPanelSampleY));
  const std::string family = g.FontNames().empty() ? std::string() : g.FontNames().front();
  const LessonState& lessons = fm_.Lessons;
  for (size_t k = 0; k < lessons.Revenge.size() && k < kRevengeEntries; ++k) {
    const int dx = 30 * static_cast<int>(k);
    // The sign tells the kind of figure: zero and up is an accuracy, below zero a speed in
    // milliseconds, negated. The third entry with -850 shows 850 ms at x = 258 + 60 = 318;
    // four-digit times start one pixel further right.
    const int32_t v = lessons.Revenge[k].Value;
    if (v >= 0) {
      g.DrawNumber(AccuracyShort(v), 255 + dx, 53, AccuracyGrade(v));
    } else {
      const int32_t ms = -v;
      g.DrawNumber(SpeedShort(ms), (ms <= 999 ? 258 : 259) + dx, 53, SpeedGrade(ms));
    }
    // The texts have their own length check: an entry without one still shows its figure.
    if (k < lessons.RevengeTexts.size())
      DrawTextCentred(fm_.Plat(), family, 12, TextToUtf8(lessons.RevengeTexts[k]), sc.BackBuffer,
                      Rect{256 + dx, 66, 24, 12}, kRevengeTextColour);
  }
  if (speak && fm_.Lessons.Stage.CurrentStage != kCreditsStage)
    fm_.Hero().SayLine(line::kWeakScreen);
}

void WeakScreen::DrawRankGauge() {
  Compositor& sc = fm_.Screen;
  const int level = std::clamp(fm_.Lessons.RankLevel, 0, kRankLevels - 1);
  // The names lie on the sheet in columns of four: level 5 is column 1, row 1, hence x = 123 + 34
  // = 157 and y = 28 + 7 = 35.
  const Rect name{123 + 34 * (level / 4), 28 + 7 * (level % 4), 34, 6};
  for (const auto& h : kGroupHeaders) sc.CopyToBack(sc.PartsSheet, name, Rect{h.X, h.Y, 34, 6});
  // The empty gauge goes down first and the marker over it; the other order would cover the
  // marker. Level 5 puts it at x = 372 + 35 = 407.
  sc.CopyToBack(sc.PartsSheet, Rect{40, 58, 54, 6}, Rect{372, 534, 54, 6});
  sc.CopyToBack(sc.PartsSheet, Rect{32, 58, 5, 6}, Rect{372 + 7 * level, 534, 5, 6});
  const int limit = ProgramSettings.LimitLevel;
  sc.CopyToBack(sc.PartsSheet, Rect{32 + 16 * limit, 66, 16, 12}, Rect{377, 492, 16, 12});
}

void WeakScreen::DrawFingers() {
  Glyphs& g = *fm_.Glyph;
  for (int f = 0; f < kFingerCount; ++f) {
    const DerivedStats& s = FingerStats[static_cast<size_t>(f)];
    // The figures are cut out of four digits, dropping the last without rounding: an accuracy of
    // 9876 reads 98.7 and a speed of 1234 reads 1`23.
    const std::string a = ZeroPadded(s.Accuracy, 4);
    const std::string t = ZeroPadded(s.Speed, 4);
    const auto& p = kFingerValues[f];
    g.DrawNumber(a.substr(0, 2) + "." + a.substr(2, 1), p.X, p.Y, AccuracyGrade(s.Accuracy));
    g.DrawNumber(t.substr(0, 1) + "`" + t.substr(1, 2), p.X + 211, p.Y, SpeedGrade(s.Speed));
  }
}

void WeakScreen::DrawGroups() {
  const bool kana = StageEntryOf(fm_.Lessons.Stage.CurrentStage).RomajiStage != 0;
  const int first = kana ? kRankGroupKana : kRankGroupLetters;
  // Side 0 is the left half and side 1 the right; both show the same group, each in its own
  // ranking.
  DrawGroup(0, first, 41, 254);
  DrawGroup(1, first, 456, 254);
  // On a letter stage the compound-kana band stays empty.
  if (kana) {
    DrawGroup(0, kRankGroupCompound, 14, 360);
    DrawGroup(1, kRankGroupCompound, 413, 360);
  }
  DrawGroup(0, kRankGroupSymbols, 41, 466);
  DrawGroup(1, kRankGroupSymbols, 456, 466);
}

void WeakScreen::DrawGroup(int side, int group, int x, int y) {
  // The level is an array index below, hence the clamp.
  const int level = std::clamp(fm_.Lessons.RankLevel, 0, kRankLevels - 1);
  const auto& units = fm_.Lessons.Rank.Units[level][side][group];
  // Two rows of six cells as wide as on the problem board (38 pixels, 58 for a
  // compound kana) with a gap of 16 (6) between them.
  const int pitch = group == kRankGroupCompound ? 58 + 6 : 38 + 16;
  // Cell 7 is column 1 of the second row: 54 pixels right (64 for compound kana) and 44 down.
  for (int j = 0; j < kRankUnits; ++j)
    DrawUnit(units[static_cast<size_t>(j)], x + (j % 6) * pitch, y + (j / 6) * 44);
}

void WeakScreen::DrawUnit(int unit, int x, int y) {
  // As a unit of the problem line: the glyphs two pixels in from the cell's edge,
  // its accuracy and speed over them, and a character box for its history.
  Glyphs& g = *fm_.Glyph;
  const Text t = KanaOfUnit(unit);
  // A unit without text leaves its cell blank and gets no click box.
  if (t.empty()) return;
  g.GlyphCursor = GlyphPoint{x + 2, y};
  g.DrawBigGlyph(t[0], 100, false);
  if (t.size() > 1) g.DrawNarrowGlyph(t[1], 100, false);
  // Measured back from where the glyph calls left the cursor, so it has to follow them. The narrow
  // second glyph accounts for the longer way back.
  const int anchor = g.GlyphCursor.X - (t.size() > 1 ? 51 : 41);
  const DerivedStats& s = UnitStats[static_cast<size_t>(unit)];
  g.DrawNumber(AccuracyShort(s.Accuracy), anchor + 2, y - 16, AccuracyGrade(s.Accuracy));
  g.DrawNumber(SpeedShort(s.Speed), anchor + 31, y - 16, SpeedGrade(s.Speed));
  // The box covers figures and glyphs together and carries the unit's number as its value.
  fm_.Screen.Clicks.AddClick(anchor, y - 17, 42, 50, unit);
}

void WeakScreen::AnimateControl(const Control& c) {
  for (const Rect& r : c.Rects) AnimatePress(fm_.Screen, r, nullptr, Rect{});
}

void WeakScreen::StartLesson(int lessonKind, const Control& c) {
  Compositor& sc = fm_.Screen;
  fm_.Lessons.Stage.LessonKind = lessonKind;
  fm_.LeaveScreen();
  fm_.PlayEffect(0);
  // A finger lesson presses both of its buttons; the lesson starts when they are up.
  for (size_t i = 0; i < c.Rects.size(); ++i) {
    // Only the last button carries the callback; on both, the lesson would open twice. A control
    // passed here needs at least one rectangle, or no lesson opens.
    const bool last = i + 1 == c.Rects.size();
    const bool revenge = c.Id == ControlId::ExtraRevenge;
    AnimatePress(sc, c.Rects[i], revenge ? &sc.ButtonSheet : nullptr,
                 revenge ? kRevengePressed : Rect{},
                 last ? [this] { ReturnToTyping(false); } : std::function<void()>());
  }
}

void WeakScreen::Leave(const Control& c, bool toNextStage) {
  Compositor& sc = fm_.Screen;
  const bool voices = fm_.Audio().VoicePackPresent();
  // Retrying a stage just finished (not the last) is worth a word from her.
  const bool retryLine = !toNextStage && OkOffered() && voices;
  fm_.Lessons.Stage.LessonKind = kRegularStage;
  if (toNextStage) fm_.ClickControl(ControlId::Next);
  // From here on neither OK nor the revenge lesson is offered until another run sets
  // FinishedStage. StartLesson leaves it alone.
  FinishedStage = -1;
  fm_.LeaveScreen();
  AnimatePress(sc, c.Rects.front(), &sc.ButtonSheet, toNextStage ? kPressedOk : kCancelPressed,
               [this] { ReturnToTyping(true); });
  // Either a spoken line or the press sound, not both. Cancelling with no stage just finished
  // gives the sound even when voices are present.
  if (toNextStage ? voices : retryLine)
    fm_.Audio().SayCharacter(toNextStage ? -3 : -5);
  else
    fm_.PlayEffect(0);
}

void WeakScreen::ReturnToTyping(bool regularStage) {
  KeepCommonArea(fm_.Screen);
  if (regularStage)
    fm_.ReturnToTyping();
  else
    fm_.Typing().Open();  // the lesson chosen, from its first problem
}

void WeakScreen::KeyDown(int vk, uint32_t shift) {
  if (fm_.ScreenMode != mode::kWeak) return;
  // Without this check an Escape that the typing cycle still guards against would click WeakCancel
  // through the table below.
  if (vk == vk::kEscape && fm_.Typing().Cycle().EscapeGuarded()) return;
  // Both keys end here even when OK is not offered.
  if (vk == vk::kSpace || vk == vk::kReturn) {
    if (OkOffered()) fm_.ClickControl(ControlId::WeakOk);
    return;
  }
  if (vk == 'L') {
    // Shift is passed on because it reverses the direction of the limit's step.
    fm_.ClickControl(ControlId::Limit, shift);
    return;
  }
  if (const int finger = FingerOfDigitKey(vk); finger >= 0) {
    // Relies on the eight finger lessons having consecutive ids in finger order: key 9 is finger
    // 6, so FingerLesson0 + 6.
    fm_.ClickControl(static_cast<ControlId>(static_cast<int>(ControlId::FingerLesson0) + finger));
    return;
  }
  for (const auto& k : kKeyClicks) {
    if (k.Vk == vk) {
      fm_.ClickControl(k.Id);
      return;
    }
  }
}

void WeakScreen::ControlPressed(const Control& c, int x, int, uint32_t shift) {
  Compositor& sc = fm_.Screen;
  const bool kana = StageEntryOf(fm_.Lessons.Stage.CurrentStage).RomajiStage != 0;
  int& level = fm_.Lessons.RankLevel;
  switch (c.Id) {
    case ControlId::WeakOk:
      if (OkOffered()) Leave(c, true);
      return;
    case ControlId::WeakCancel:
      Leave(c, false);
      return;
    case ControlId::ExtraRevenge:
      // A run whose every problem was a repeat leaves no unit to take revenge on.
      if (StageJustFinished() && !fm_.Lessons.Revenge.empty()) StartLesson(kRevengeLesson, c);
      return;
    case ControlId::Limit:
      AnimatePress(sc, c.Rects.front(), &sc.ButtonSheet, kLimitPressed);
      ProgramSettings.LimitLevel =
          StepLimitLevel(ProgramSettings.LimitLevel, (shift & kShift) ? +1 : -1);
      Redraw();
      fm_.PlayEffect(2);
      return;
    case ControlId::RankBack:
    case ControlId::RankForward: {
      const bool back = c.Id == ControlId::RankBack;
      AnimatePress(sc, c.Rects.front(), &sc.ButtonSheet,
                   back ? kPressedArrowBack : kPressedArrowForward);
      // Stops at either end instead of wrapping round.
      level = std::clamp(level + (back ? -1 : +1), 0, kRankLevels - 1);
      Redraw();
      fm_.PlayEffect(2);
      return;
    }
    case ControlId::RankGauge:
      // The reverse of the marker's position in DrawRankGauge: x = 407 gives 36 / 7 = 5. The clamp
      // catches presses beyond the ends.
      level = std::clamp((x - 371) / 7, 0, kRankLevels - 1);
      Redraw();
      fm_.PlayEffect(2);
      return;
    case ControlId::AccuracyLetters:
      // A speed lesson's number is that of its accuracy lesson plus 10: 0 and 10, 1 and 11, 2 and
      // 12, 3 and 13.
      StartLesson(kana ? 1 : 0, c);
      return;
    case ControlId::SpeedLetters:
      StartLesson(kana ? 11 : 10, c);
      return;
    case ControlId::AccuracyCompound:
    case ControlId::SpeedCompound:
      // Compound kana belong to the kana stages; elsewhere the button only moves.
      if (kana)
        StartLesson(c.Id == ControlId::AccuracyCompound ? 2 : 12, c);
      else
        AnimateControl(c);
      return;
    case ControlId::AccuracySymbols:
      StartLesson(3, c);
      return;
    case ControlId::SpeedSymbols:
      StartLesson(13, c);
      return;
    default: {
      // The finger lessons share this branch; an id outside their range gives a number outside
      // 0..7 and is ignored.
      const int finger = static_cast<int>(c.Id) - static_cast<int>(ControlId::FingerLesson0);
      if (finger >= 0 && finger < kFingerCount) StartLesson(kFingerLessonFirst + finger, c);
      return;
    }
  }
}

bool WeakScreen::WheelStep(bool down, uint32_t, int x, int y) {
  // Only these two areas take the wheel; false reports the turn as unused.
  if (!Rect{234, 0, 330, 97}.Contains(x, y) && !Rect{357, 460, 84, 107}.Contains(x, y))
    return false;
  fm_.ClickControl(down ? ControlId::Next : ControlId::Back);
  return true;
}

void WeakScreen::StageChanged() {
  if (fm_.ScreenMode != mode::kWeak) return;
  const int stage = std::clamp(fm_.Lessons.Stage.CurrentStage, 0, kStageCount - 1);
  // Works from the clamped stage, as does CurrentStage below. The statistics are not computed anew
  // here; Draw picks the kana or letter groups by the new stage.
  EnterStage(fm_.Lessons, BuiltInContent(), fm_.Rng, stage);
  ClearRunTally();
  fm_.CurrentStage = stage;
  // The new stage was not just finished: OK and EXTRA REVENGE rest, the panel
  // shows its placeholder.
  Draw(false);
}

}  // namespace quill
