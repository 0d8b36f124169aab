/*
 * Runs a typing problem from generated text to the choice of the next one. ScreenMode steers it:
 * presenting leaves the screen ready, a start key hands the keys to the matcher, and the matcher
 * calls back here to draw cells, record statistics and show misses. Finishing compares typed and
 * problem text, then a pause or spoken reaction leads to a retry, a new problem or the stage end.
 * Problem line and typed line share one board cursor, so each phase resets it first. Cells go into
 * BackBuffer, while the timer and wrong keys are drawn on the window only and vanish when
 * BackBuffer is shown again.
 */
#include "screens/typing/ProblemCycle.h"

#include <algorithm>
#include <cstdio>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/KeySentences.h"
#include "heroine/Sound.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/StageCatalogue.h"
#include "platform/VirtualKeys.h"
#include "records/Settings.h"
#include "records/StageScores.h"
#include "records/WeakPoints.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "typing/Alphabet.h"
#include "typing/BoardLayout.h"

namespace quill {

namespace {

constexpr Pixel kStrokeColour = 0;  // the frame strokes are black

}  // namespace

// matcher_ receives *this as its observer while the members declared after it are still
// unconstructed, so this relies on its constructor making no call back.
ProblemCycle::ProblemCycle(TQuillMainFm& fm) : fm_(fm), matcher_(fm.RecordState.Habits, *this) {}

// Reads the mode and the repeat flag at the moment of the call, so a stroke or miss must be
// recorded before either of them changes.
StrokeContext ProblemCycle::Context() const {
  return StrokeContext{fm_.Lessons.Stage.LessonKind, fm_.ScreenMode == mode::kFreeTyping,
                       repeatFlag_};
}

// The pause is a pattern with nothing to draw, only a program of frames - 1 spaces, so frames must
// be at least 1. Cancelling the pattern drops `then` altogether, which means nothing that has to
// happen may depend on it.
void ProblemCycle::Wait(int frames, std::function<void()> then) {
  auto p = std::make_unique<TPtn>(nullptr, Spaces(frames - 1), Rect{}, Rect{}, nullptr, nullptr);
  p->OnEnd = [then = std::move(then)](TPtn& sender) {
    if (!sender.Cancelled) then();
  };
  fm_.Screen.Patterns.Add(std::move(p));
}

// ---- stage set-up ----------------------------------------------------------

void ProblemCycle::SetUpStage() {
  StageState& s = fm_.Lessons.Stage;
  if (s.CurrentStage < 0) s.CurrentStage = 0;
  EnterStage(fm_.Lessons, BuiltInContent(), fm_.Rng, s.CurrentStage);
  ClearRunTally();
  fm_.Panel->DrawStageMissGauge(0);
  fm_.Panel->DrawProblemMissGauge(0, true);
  ClearProgress();
  fm_.CurrentStage = s.CurrentStage;
  // The text is generated before any introduction, so the callback below only has to present it.
  NewProblem(1);
  // With the heroine's voice files she introduces the stage first (mode 9);
  // without them the first problem follows at once.
  if (VoicePack()) {
    fm_.ScreenMode = mode::kStageIntroduction;
    const bool announcing = fm_.Hero().AnnounceStage([this] {
      if (fm_.ScreenMode != mode::kStageIntroduction) return;  // the player left meanwhile
      ClearArea(Rect{0, 220, kMainWidth, kMainHeight - 220});
      PresentProblem();
    });
    if (announcing) return;
  }
  PresentProblem();
}

bool ProblemCycle::VoicePack() const {
  return fm_.Audio().VoicePackPresent();
}

bool ProblemCycle::AnswerVoiceActive() const {
  return fm_.Audio().AnswerVoiceActive();
}

void ProblemCycle::SayCharacter(int unit) {
  fm_.Audio().SayCharacter(unit);
}

void ProblemCycle::SayOrConfirm(int character) {
  if (VoicePack())
    fm_.Audio().SayCharacter(character);
  else
    fm_.PlayEffect(0);
}

// Replaces the text and clears the repeat flag but draws no board; callers follow it with
// PresentProblem. The number on screen is read back from the stage state after generation and
// shown in two digits: 7 gives "07", 100 gives "00".
void ProblemCycle::NewProblem(int32_t number) {
  StageState& s = fm_.Lessons.Stage;
  problemText_ = GenerateProblem(fm_.Lessons, BuiltInContent(), fm_.Rng, number);
  repeatFlag_ = false;
  kind_ = StageEntryOf(s.CurrentStage).RomajiStage ? ProblemKind::Romaji : ProblemKind::KeyByKey;
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d", static_cast<int>(s.ProblemNumber % 100));
  fm_.Glyph->DrawNumber(digits, 69, 147, 103);
  SetProgress(s.ProblemNumber, kCellCurrent);
}

void ProblemCycle::PresentText(const Text& text, ProblemKind kind) {
  problemText_ = text;
  kind_ = kind;
  repeatFlag_ = false;
  PresentProblem();
}

void ProblemCycle::SetProgress(int32_t number, int state) {
  // Numbers outside 1 to 20 are not stored, which protects the array, but they are still passed to
  // the panel.
  if (number >= 1 && number <= 20) progress_[static_cast<size_t>(number - 1)] = state;
  fm_.Panel->DrawProgressCell(number, state);
}

void ProblemCycle::ClearProgress() {
  progress_.fill(kCellNotTyped);
  fm_.Panel->ClearProgressCells();
}

// ---- the board -------------------------------------------------------------

void ProblemCycle::ClearArea(const Rect& r) {
  fm_.Screen.RestoreFromClean(r);
}

// Draws one cell at the board cursor and moves the cursor past it. With wrapByWidth, Fit decides
// whether the cell still has room; without it the caller has already chosen the line and only a
// full board refuses. Romaji and kana may each be empty, which is how a typed glyph and its
// finished kana become separate cells.
bool ProblemCycle::DrawCell(TextView romaji, TextView kana, int style, bool highlight, bool show,
                            int* labelAnchor, bool wrapByWidth) {
  const int r = static_cast<int>(romaji.size());
  const int k = static_cast<int>(kana.size());
  if (wrapByWidth ? !board_.Fit(r, k) : board_.Full()) return false;
  RestoreUnitTimerSpot();
  // The position is read only after the fit test, because that test may have moved the cursor to
  // another line.
  const int startX = board_.X;
  const int y = board_.Y;
  int x = startX;
  Surface& back = fm_.Screen.BackBuffer;
  // Captures x by reference, so the offsets in later strokes count from wherever x has moved to by
  // then.
  auto stroke = [&](int dx, int dy, int length) {
    back.Fill(Rect{x + dx, y + dy, 1, length}, kStrokeColour);
  };
  // The left edge depends on the neighbour: a cell at the line start gets a cap of shrinking
  // strokes, one after a kana cell gets a three pixel joint, and one after plain romaji gets
  // nothing.
  if (x == kBoardLeft) {
    stroke(-1, 2, 16);
    stroke(-2, 5, 10);
    stroke(-3, 8, 4);
    if (r == 0) stroke(0, -1, 22);
  } else if (board_.PrevHadKana) {
    stroke(-1, 0, 20);
    stroke(0, 0, 20);
    stroke(1, 0, 20);
    x += 2;
  }
  for (char16_t g : romaji) fm_.Glyph->DrawSmallGlyph(g, style, x, y, highlight);
  if (k > 0) {
    stroke(0, -1, 22);
    stroke(1, -4, 28);
    x += 2;
    fm_.Glyph->GlyphCursor = GlyphPoint{x, y};
    fm_.Glyph->DrawBigGlyph(kana[0], style, highlight);
    if (k > 1) fm_.Glyph->DrawNarrowGlyph(kana[1], style, highlight);
    x = fm_.Glyph->GlyphCursor.X;
    // Finds the left end of the label column from the right end of the kana, so a second, narrow
    // glyph takes 10 pixels more. With x at 200 the anchor is 159 for one glyph and 149 for two.
    if (labelAnchor != nullptr) *labelAnchor = x - (k == 1 ? 41 : 51);
    stroke(0, -4, 28);
    stroke(1, -1, 22);
    stroke(2, 2, 16);
    stroke(3, 5, 10);
    stroke(4, 8, 4);
    x += 3;
  } else {
    stroke(1, 2, 16);
    stroke(2, 5, 10);
    stroke(3, 8, 4);
  }
  board_.Advance(r, k);
  // The cursor has already advanced, so the strip spans old and new position with a margin for the
  // caps. From 100 to 130 it starts at 93, is 43 wide and ends at 136.
  if (show) fm_.Screen.ShowBack(Rect{startX - 7, y - 17, board_.X + 6 - (startX - 7), 53});
  return true;
}

// Writes the recorded accuracy and speed above a problem cell and registers the cell as a click
// area for its unit. The statistics must be up to date, which is why PresentProblem calls
// BeginProblem before it draws.
void ProblemCycle::DrawLabels(int unit, int anchor, int y) {
  ClearArea(Rect{anchor, y - 17, 50, 12});
  const DerivedStats& st = UnitStats[static_cast<size_t>(unit)];
  fm_.Glyph->DrawNumber(AccuracyShort(st.Accuracy), anchor + 2, y - 16, AccuracyGrade(st.Accuracy));
  fm_.Glyph->DrawNumber(SpeedShort(st.Speed), anchor + 31, y - 16, SpeedGrade(st.Speed));
  fm_.Screen.Clicks.AddClick(anchor, y - 17, 42, 50, unit);
}

void ProblemCycle::DrawFeedback(int unit, int anchor, int y, const Completion& c) {
  Compositor& sc = fm_.Screen;
  ClearArea(Rect{anchor, y + 24, 50, 12});
  fm_.Glyph->DrawNumber(SpeedShort(c.Sample), anchor + 31, y + 25, SpeedGrade(c.Sample));
  if (fm_.ScreenMode == mode::kFreeTyping) {
    sc.CopyToBack(sc.PartsSheet, Rect{2, 70, 27, 10}, Rect{anchor + 2, y + 25, 27, 10});
  } else {
    // Guided typing shows one bar per streak step, 5 pixels apart: a streak of 3 puts them at
    // anchor + 1, + 6 and + 11. Without a streak a badge chosen by the lesson kind takes their
    // place.
    if (c.Streak > 0) {
      for (int i = 1; i <= c.Streak; ++i) fm_.Glyph->DrawNumber("|", anchor - 4 + 5 * i, y + 25, 3);
      sc.CopyToBack(sc.PartsSheet, Rect{2, 80, 21, 2}, Rect{anchor + 1, y + 25, 21, 2});
      sc.CopyToBack(sc.PartsSheet, Rect{2, 88, 21, 2}, Rect{anchor + 1, y + 33, 21, 2});
    } else {
      const int32_t kindOfLesson = fm_.Lessons.Stage.LessonKind;
      const int badgeY = kindOfLesson == kRegularStage ? 60 : (kindOfLesson >= 0 ? 90 : 100);
      sc.CopyToBack(sc.PartsSheet, Rect{2, badgeY, 19, 10}, Rect{anchor + 1, y + 25, 19, 10});
    }
    // Compares this sample with the unit's speed statistic; lower is faster. Against 150, a sample
    // of 130 gives -20 and row 0, 170 gives row 1, and 251 gives row 2. Differences from -19 to 19
    // draw no bar.
    const int d = c.Sample - UnitStats[static_cast<size_t>(unit)].Speed;
    int row = -1;
    if (d <= -20)
      row = 0;
    else if (d >= 20 && d <= 100)
      row = 1;
    else if (d > 100)
      row = 2;
    if (row >= 0) fm_.Glyph->DrawNumber("|", anchor + 24, y + 25, row);
  }
  fm_.Screen.Clicks.AddClick(anchor, y - 6, 42, 50, unit);
  sc.ShowBack(Rect{anchor - 4, y + 24, 56, 12});
}

void ProblemCycle::DrawLooseCell(int x, int y, TextView romaji, TextView kana) {
  // DrawCell works only at board_, so the real cursor is set aside and put back; otherwise the
  // next typed cell would continue from the loose one.
  const BoardCursor kept = board_;
  board_ = BoardCursor(y);
  board_.X = x;
  DrawCell(romaji, kana, 0, false, false, nullptr, true);
  board_ = kept;
}

int ProblemCycle::UnitAtPoint(int x, int y) const {
  return fm_.Screen.Clicks.FindClick(x, y);
}

// ---- presenting ------------------------------------------------------------

void ProblemCycle::PresentProblem() {
  // 1, 2.
  fm_.Screen.Clicks.ClearClicks();
  BeginProblem();  // also computes the statistics for the labels
  fm_.Panel->DrawProblemMissGauge(0, true);
  // 3.
  board_ = BoardCursor(kProblemLineTop);
  boardFull_ = false;
  wrongAlternation_ = 0;
  // Forgotten rather than restored, since the whole area is shown again at the end of the layout.
  timerSpot_ = Rect{};
  ClearArea(Rect{0, 220, kMainWidth, kMainHeight - 220});
  fm_.Panel->DrawKeyboardFrame(3);
  // 4. Cut, drawing each unit right after it is cut.
  const std::vector<UnitCell>& cells = matcher_.BuildUnitList(problemText_, kind_);
  // Holds one line number for each cell, end marks included, so the index i fits both lists and
  // typedUnit_ can look up the same entries later.
  lines_ = ProblemLines(cells);
  kanaCells_.clear();
  for (size_t i = 0; i < cells.size(); ++i) {
    const UnitCell& cell = cells[i];
    if (cell.entry == kEndMark) continue;
    const bool last = i + 1 == cells.size();
    int anchor = 0;
    board_.MoveToLine(lines_[i]);
    // A unit past the last board line finds the board full and ends the loop, so long texts are
    // cut off on screen while the matcher keeps the whole list.
    if (!DrawCell(ProblemCellGuide(cells, i), cell.kana, 0, false, false, &anchor, false)) break;
    if (!cell.kana.empty()) kanaCells_.emplace_back(anchor, board_.Y);
    // The last cell gets neither labels nor a click area.
    if (!last && !cell.kana.empty()) DrawLabels(UnitOfEntry(cell.entry), anchor, board_.Y);
  }
  // 5.
  fm_.Screen.ShowBack(Rect{0, 220, kMainWidth, kMainHeight - 220});
  fm_.StartBlinkCount = -1;
  fm_.ScreenMode = mode::kReady;
  fm_.Audio().StartReading(matcher_.Units(), kanaCells_);
}

void ProblemCycle::Represent() {
  EndProblem(false);
  PresentProblem();
}

// ---- ready state -----------------------------------------------------------

void ProblemCycle::StartTyping(bool freeMode) {
  fm_.StartBlinkCount = -1;
  fm_.StartPlateBlinkStep();
  fm_.Panel->DrawPlates(-1, freeMode ? 1 : -1, 1);
  fm_.ScreenMode = freeMode ? mode::kFreeTyping : mode::kTyping;
  // Guided typing keeps every typed unit under its problem unit: the typed line
  // wraps where the problem line wrapped (a unit's glyphs, tested one by one, would
  // wrap elsewhere and leave the rest of the line a unit out of step). Free typing
  // follows no problem and wraps by width.
  board_ = BoardCursor(kTypedLineTop);
  typedFollowsProblem_ = !freeMode;
  typedUnit_ = 0;
  // Needs the fresh cursor, the follow flag and the unit index set just above, and has no effect
  // in free typing.
  FollowProblemLine();
  matcher_.StartTyping(freeMode ? JudgeMode::Free : JudgeMode::Typing, fm_.Plat().TickCount());
  if (freeMode)
    fm_.Panel->DrawKeyboardFrame(1);
  else
    fm_.Panel->ShowFingerHintForUnit(matcher_.Units(), 0, matcher_.BufferLength(),
                                     matcher_.Habits());
  SayOrConfirm(freeMode ? -4 : -3);
}

void ProblemCycle::ReadyKeys(int vk) {
  if (vk == vk::kSpace) {
    StartTyping(false);
  } else if (vk == vk::kReturn) {
    StartTyping(true);
  } else if (vk == vk::kEscape) {
    // Returns before the mode changes, so a key still held from the previous stage end leaves the
    // ready state untouched.
    if (escapeGuard_) return;
    fm_.ScreenMode = mode::kTypingIdle;
    fm_.PlayEffect(0);
    StageState& s = fm_.Lessons.Stage;
    // Escape on an uncleared repeat does not skip the problem: it brings a new text under the same
    // number, without a mark or a meter change.
    if (repeatFlag_ && !ProblemCleared()) {
      NewProblem(s.ProblemNumber);
      PresentProblem();
      return;
    }
    if (s.LessonKind == kRegularStage && !ProblemCleared()) {
      SetProgress(s.ProblemNumber, kCellNotTyped);
      if (ProgramSettings.GaugeReactionOn) fm_.Hero().ChangeMeter(-1);
    }
    NextProblemOrEnd();
  }
}

// Cleared is indexed from 1, so the range test must come first. Numbers outside it count as not
// cleared.
bool ProblemCycle::ProblemCleared() const {
  const StageState& s = fm_.Lessons.Stage;
  return s.ProblemNumber >= 1 && s.ProblemNumber <= kMaxProblems && s.Cleared[s.ProblemNumber];
}

void ProblemCycle::NextProblemOrEnd() {
  if (NextProblem(fm_.Lessons, BuiltInContent(), fm_.Rng)) {
    NewProblem(fm_.Lessons.Stage.ProblemNumber);
    PresentProblem();
    return;
  }
  EndStage();
}

void ProblemCycle::EndStage() {
  fm_.ScreenMode = mode::kTypingIdle;
  // An Escape held to skip problems must not act on the next screen.
  escapeGuard_ = true;
  auto guard = std::make_unique<TPtn>(nullptr, Spaces(6) + "0r", Rect{}, Rect{}, nullptr, nullptr);
  // Polls the key on each repeat and ends the pattern once Escape is found released. Until then
  // ReadyKeys ignores the key.
  guard->OnRepeat = [this](TPtn& self) {
    if (!fm_.Plat().KeyHeld(vk::kEscape)) {
      escapeGuard_ = false;
      self.Finished = true;
    }
  };
  fm_.Screen.Patterns.Add(std::move(guard));
  Wait(9, [this] {
    const int32_t kind = fm_.Lessons.Stage.LessonKind;
    if (kind == kRegularStage) {
      StageResult(fm_.Lessons.Stage.CurrentStage, fm_.Plat().Now());
      BuildRevengeList(Tally, fm_.Lessons);
      fm_.OpenScreen(ScreenId::Score);
    } else if (kind == kTrainingFromHelp) {
      fm_.OpenScreen(ScreenId::Help);
    } else {
      // The special lessons and the training started there record no result.
      fm_.OpenScreen(ScreenId::Weak);
    }
  });
}

// ---- typing ----------------------------------------------------------------

void ProblemCycle::TypingKeys(int vk, uint32_t shift) {
  if (vk == vk::kEscape) {
    EndProblem(false);
    RestoreUnitTimerSpot();
    PresentProblem();
    fm_.PlayEffect(0);
    return;
  }
  if (fm_.ScreenMode == mode::kFreeTyping && (vk == vk::kSpace || vk == vk::kReturn)) {
    // The mode is still free typing here, so FinishProblem cannot take the attempt as a guided
    // success and the problem stays uncleared.
    FinishedKeys(vk);
    return;
  }
  const std::optional<int> key = KeyIndexOfKey(vk, (shift & kShift) != 0);
  if (!key) return;
  matcher_.JudgeKey(*key, (shift & kShift) != 0, fm_.Plat().TickCount());
}

void ProblemCycle::FollowProblemLine() {
  if (!typedFollowsProblem_ || lines_.empty()) return;
  // After the last unit typedUnit_ equals the list size, so it is held at the final entry: with 12
  // entries, 12 becomes 11. The empty test above keeps size() - 1 from wrapping around.
  board_.MoveToLine(lines_[std::min(static_cast<size_t>(typedUnit_), lines_.size() - 1)]);
}

// Each character becomes a cell of its own. When the board fills up midway, the glyphs already
// drawn stay, and false tells the matcher.
bool ProblemCycle::DrawTypedGlyphs(TextView display, int) {
  for (char16_t g : display) {
    if (!DrawCell(TextView(&g, 1), TextView(), 1, true, true, nullptr, !typedFollowsProblem_)) {
      boardFull_ = true;
      return false;
    }
  }
  return true;
}

void ProblemCycle::RecordFingerStroke(TextView display, uint32_t intervalMs) {
  quill::RecordFingerStroke(display, intervalMs, Context());
}

bool ProblemCycle::DrawKanaCell(TextView completion, int) {
  if (!DrawCell(TextView(), completion, 1, true, true, &lastAnchor_, !typedFollowsProblem_)) {
    boardFull_ = true;
    return false;
  }
  // Must be kept before FollowProblemLine, which can move the cursor to another line;
  // RecordUnitCompleted places the feedback from this anchor pair.
  lastAnchorY_ = board_.Y;
  // The next unit's cells start under it, on its problem line.
  ++typedUnit_;
  FollowProblemLine();
  return true;
}

void ProblemCycle::RecordUnitCompleted(int unit, uint32_t sampleMs) {
  // The quill:: prefix reaches the recording function; without it the name would find this method.
  const Completion c = quill::RecordUnitCompleted(unit, sampleMs, Context());
  DrawFeedback(unit, lastAnchor_, lastAnchorY_, c);
}

void ProblemCycle::PlayClick() {
  fm_.PlayEffect(3);
}

void ProblemCycle::OnMiss(int unit, int wrongKey) {
  // RecordMiss decides whether the miss counts, but the wrong key is shown and heard either way.
  if (RecordMiss(unit, wrongKey, Context())) CountMiss();
  // The wrong key shows on the window only and vanishes by itself.
  wrongAlternation_ ^= 1;
  // Misses in a row alternate between two places so that they don't cover each other: the first at
  // X + 1, the second at X + 17. OnHit starts the order over.
  const int x = wrongAlternation_ ? board_.X + 1 : board_.X + 17;
  const int y = board_.Y + 17;
  const Rect from{15 * wrongKey, 1, 16, 20};
  Surface& sheet = fm_.Glyph->MiniFontB;
  fm_.Screen.MainScreen.Show(sheet, from, x, y);
  fm_.Screen.Patterns.Add(std::make_unique<TPtn>(
      &fm_.Screen.MainScreen, "!  3  0 {0  21 0{0  21 000000000000000000!  4  00", from,
      Rect{x, y, 16, 20}, &sheet, &fm_.Screen.BackBuffer));
  fm_.PlayEffect(1);
  fm_.Panel->BlinkKeyDotKey(wrongKey);
}

void ProblemCycle::OnHit(int unitPosition, int bufferLength) {
  wrongAlternation_ = 0;
  if (fm_.ScreenMode == mode::kTyping)
    fm_.Panel->ShowFingerHintForUnit(matcher_.Units(), unitPosition, bufferLength,
                                     matcher_.Habits());
}

void ProblemCycle::ShowFingerHint(int keyIndex, bool shift) {
  fm_.Panel->ShowFingerHintKey(keyIndex, shift);
}

void ProblemCycle::OnTypingEnded() {
  RestoreUnitTimerSpot();
  fm_.ScreenMode = mode::kProblemFinished;
}

void ProblemCycle::CountMiss() {
  // The stage gauge goes first because its result is an argument for drawing the problem gauge.
  const bool reached = fm_.Panel->DrawStageMissGauge(fm_.Panel->StageMisses() + 1);
  fm_.Panel->DrawProblemMissGauge(fm_.Panel->ProblemMisses() + 1, reached);
}

// ---- finishing -------------------------------------------------------------

void ProblemCycle::FinishProblem(char16_t mark) {
  // 1. The mark as a typed cell and as a kana cell, untimed.
  const Text m(1, mark);
  DrawCell(m, TextView(), 1, true, true, nullptr, true);
  DrawCell(TextView(), m, 1, true, true, nullptr, true);
  // 2.
  matcher_.AppendToTypedText(u"空");
  // 3, 4.
  StageState& s = fm_.Lessons.Stage;
  // Only a guided attempt that ran to its end, is not a repeat and matches the text clears the
  // problem. Everything else ends with EndProblem(false).
  if (fm_.ScreenMode == mode::kProblemFinished && !repeatFlag_ &&
      YenAsOne(problemText_) == YenAsOne(matcher_.TypedText())) {
    if (s.ProblemNumber >= 1 && s.ProblemNumber <= kMaxProblems) s.Cleared[s.ProblemNumber] = true;
    const int misses = fm_.Panel->ProblemMisses();
    int state = kCellWithMisses;
    if (misses == 0) {
      state = kCellPerfect;
      if (ProgramSettings.GaugeReactionOn) {
        fm_.Hero().ChangeMeter(+1);
        fm_.Panel->DrawMissArrows(-1, 0);
      }
    } else if (misses >= kProblemMissBudget) {
      state = kCellBudgetUsed;
    }
    SetProgress(s.ProblemNumber, state);
    EndProblem(true);
  } else {
    EndProblem(false);
  }
}

void ProblemCycle::FinishedKeys(int vk) {
  if (vk == vk::kSpace) {
    fm_.SetCursorShape(pointer::kPressed);
    // Must run before the mode goes idle, since it tests for the finished mode. Idle then makes
    // the key handlers ignore input until the answer is over.
    FinishProblem(u'空');
    fm_.ScreenMode = mode::kTypingIdle;
    Answer(48, false);
  } else if (vk == vk::kReturn) {
    // With nothing typed there is no text to retry. Space has no such test.
    if (matcher_.TypedText().empty()) return;
    fm_.SetCursorShape(pointer::kPressed);
    FinishProblem(u'実');
    fm_.ScreenMode = mode::kTypingIdle;
    Answer(-5, true);
  } else if (vk == vk::kEscape) {
    fm_.PlayEffect(0);
    fm_.ScreenMode = mode::kTypingIdle;
    EndProblem(false);
    RestoreUnitTimerSpot();
    PresentProblem();
  }
}

void ProblemCycle::Answer(int plainAnswer, bool retry) {
  // A typed key sentence makes her react, and what follows waits for her line.
  if (VoicePack()) {
    if (TPtn* reaction = KeySentenceReaction(fm_, matcher_.TypedText())) {
      reaction->OnEnd = [this, retry](TPtn& spoken) {
        // Cut short (Ctrl+F9 shows the problem again): only the pointer comes back.
        if (spoken.Cancelled)
          fm_.ResetPointer();
        else
          AfterFinish(retry);
      };
      return;
    }
    SayCharacter(plainAnswer);
  } else {
    fm_.PlayEffect(0);
  }
  Wait(10, [this, retry] { AfterFinish(retry); });
}

void ProblemCycle::AfterFinish(bool retry) {
  fm_.ResetPointer();
  // The player went to another screen meanwhile; coming back starts the stage afresh.
  if (!IsTypingScreen(fm_.ScreenMode)) return;
  if (retry) {
    const Text typed = matcher_.TypedText();
    // Typing that differs from the problem, or a problem already cleared, makes the next round a
    // repeat that cannot clear it. An equal text typed in free mode leaves the flag alone, so the
    // next guided attempt still counts.
    if (YenAsOne(typed) != YenAsOne(problemText_) || ProblemCleared()) repeatFlag_ = true;
    problemText_ = typed;
    PresentProblem();
    return;
  }
  if (ProblemCleared()) {
    // A true result means the suggestion takes over, and its callback moves on if the player is
    // still on a typing screen.
    if (fm_.Hero().CheckBreakSuggestion([this] {
          if (IsTypingScreen(fm_.ScreenMode)) NextProblemOrEnd();
        }))
      return;
    NextProblemOrEnd();
  } else {
    NewProblem(fm_.Lessons.Stage.ProblemNumber);
    PresentProblem();
  }
}

// ---- unit timer ------------------------------------------------------------

void ProblemCycle::RestoreUnitTimerSpot() {
  if (timerSpot_.Empty()) return;
  fm_.Screen.ShowBack(timerSpot_);
  timerSpot_ = Rect{};
}

void ProblemCycle::UnitTimerTick() {
  if (!matcher_.Running()) return;
  // Unsigned subtraction stays right when the tick count wraps around.
  const uint32_t elapsed = fm_.Plat().TickCount() - matcher_.UnitReferenceTime();
  int shown;
  // Two digits serve two scales: hundredths of a second below one second, tenths up to ten. 730 ms
  // shows 73 in row 2 and 3400 ms shows 34 in row 4, so the digit row tells them apart. From ten
  // seconds on it stays at 99.
  if (elapsed < 1000)
    shown = static_cast<int>(elapsed / 10) % 100;
  else if (elapsed < 10000)
    shown = static_cast<int>(elapsed / 100);
  else {
    shown = 99;
    fm_.Hero().IdleChatterTick();
  }
  int row = 4;
  if (elapsed < 400)
    row = 0;
  else if (elapsed < 600)
    row = 1;
  else if (elapsed < 800)
    row = 2;
  else if (elapsed < 1000)
    row = 3;
  const bool lineStart = board_.X == kBoardLeft;
  const int x = lineStart ? 29 : board_.X + 8;
  const int y = lineStart ? 278 : board_.Y + 4;
  if (!timerSpot_.Empty() && (timerSpot_.X != x || timerSpot_.Y != y)) RestoreUnitTimerSpot();
  const Surface& digits = fm_.Screen.DigitSheet;
  fm_.Screen.MainScreen.Show(digits, Rect{8 * (shown / 10), 11 * row, 9, 12}, x, y);
  fm_.Screen.MainScreen.Show(digits, Rect{8 * (shown % 10), 11 * row, 9, 12}, x + 8, y);
  // Two 9 pixel digits set 8 apart cover 17 pixels, the exact area to restore later.
  timerSpot_ = Rect{x, y, 17, 12};
}

}  // namespace quill
