/*
 * Paints the results of all stages, compares the current stage and the total with the earlier
 * best, and plots two growth curves for the chosen span. Opening composes everything in the back
 * buffer over a picture built once, then repaints the window; a stage change goes through the same
 * opening again. Key presses and wheel steps become control clicks, so the work itself sits in the
 * control handler. The blinking label and graph markers are patterns that point at surfaces owned
 * by the screen, and their groups are cancelled before new ones are added and when the screen is
 * left.
 */
#include "screens/score/ScoreScreen.h"

#include <algorithm>
#include <utility>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/HeroineLines.h"
#include "heroine/Sound.h"
#include "lessons/StageCatalogue.h"
#include "lessons/TDataU.h"
#include "platform/VirtualKeys.h"
#include "records/KeystrokeStats.h"
#include "records/StageScores.h"
#include "render/Glyphs.h"
#include "render/Pictures.h"
#include "screens/ScreenKit.h"
#include "screens/typing/TypingScreen.h"

namespace quill {

namespace {

// Bottom and height put the top row of a graph at 527 - 223 + 1 = 305. The two functions that turn
// a value into a y span 222 pixels, so their results run from 305 to 527 and stay inside the area
// that is restored before each redraw.
constexpr int kGraphBottom = 527;
constexpr int kGraphWidth = 276;
constexpr int kGraphHeight = 223;
constexpr int kExactGraphLeft = 87;
constexpr int kSpeedGraphLeft = 463;
// Both graphs with their markers, span labels and dates.
constexpr Rect kGraphsArea{40, 296, 720, 254};

// Pressed pictures on the button sheet.
constexpr Rect kBackPressed{246, 226, 50, 15};
constexpr Rect kNextPressed{300, 226, 50, 15};
constexpr Rect kWebExitPressed{82, 0, 20, 23};

// Outside the window outline of the score picture: the span labels.
constexpr int kSpanLabelX = 2;
// The label strips for the three spans lie 8 pixels apart from here, at y 8, 16 and 24.
constexpr int kSpanLabelY = 8;
constexpr Rect kNewLabel{31, 104, 89, 16};  // on the parts sheet
constexpr int kNewX = 303;
constexpr int kNewY = 256;

// Indexed by the span, so it needs one colour for each span value.
constexpr Pixel kSpanPens[3] = {Rgb(104, 174, 255), Rgb(170, 235, 255), Rgb(240, 255, 145)};

// The axis labels of the two graphs: accuracy on the left, seconds per keystroke on the right.
constexpr struct {
  // The rows follow the scale of the curves: ten points of accuracy are 1000 * 222 / 5999 = 37
  // pixels, the distance between 90.00 at 338 and 80.00 at 375.
  const char* Text;
  int X, Y, Row;
} kAxisLabels[] = {
    {"99.99", 49, 301, 0},  {"90.00", 49, 338, 1},  {"80.00", 49, 375, 2},  {"70.00", 49, 412, 3},
    {"60.00", 49, 449, 4},  {"50.00", 49, 486, 4},  {"0`001", 425, 301, 0}, {"0`200", 425, 338, 0},
    {"0`400", 425, 375, 1}, {"0`600", 425, 412, 2}, {"0`800", 425, 449, 3}, {"1`000", 425, 486, 4},
};

// Keys as clicks on the control they stand for.
constexpr struct {
  // B and N press this screen's own buttons, while the up and down arrows go straight to the main
  // Back and Next controls.
  int Vk;
  ControlId Id;
} kKeyClicks[] = {
    {vk::kSpace, ControlId::ScoreOk},
    {vk::kReturn, ControlId::ScoreOk},
    {vk::kEscape, ControlId::ScoreOk},
    {vk::kLeft, ControlId::ScoreSpanBack},
    {vk::kRight, ControlId::ScoreSpanForward},
    {'B', ControlId::ScoreBack},
    {vk::kUp, ControlId::Back},
    {'N', ControlId::ScoreNext},
    {vk::kDown, ControlId::Next},
    {'X', ControlId::WebExit},
};

// Moves each channel the given number of eighths of the way to 255, so it cannot overflow for 0 to
// 8. With 3 eighths a channel of 103 becomes 103 + 152 * 3 / 8 = 160.
Pixel Lighter(Pixel p, int eighths) {
  auto up = [eighths](int c) { return c + (255 - c) * eighths / 8; };
  return Rgb(up(RedOf(p)), up(GreenOf(p)), up(BlueOf(p)));
}

// Zero counts as no gain and gets the minus sign, in line with DifferenceGrade, which gives it
// grade 1.
std::string Sign(int difference) {
  return difference >= 1 ? "+" : "-";
}

// The clamp lets callers use the result directly as an index into the stage tables and as a row
// position.
int CurrentStageOf(const TQuillMainFm& fm) {
  return std::clamp(fm.Lessons.Stage.CurrentStage, 0, kStageCount - 1);
}

}  // namespace

// A loss is taken as a whole percentage of the range, which must not be zero. On a stage row -200
// gives -20000 / -999 = 20, hence grade 2; grade 3 begins at -400, where the ratio reaches 40.
int DifferenceGrade(int difference, int range) {
  if (difference >= 1) return 5;
  const int ratio = difference * 100 / -range;
  if (ratio < 5) return 1;
  if (ratio < 40) return 2;
  if (ratio < 90) return 3;
  return 4;
}

// Removes the 1 added on storing and clamps to 40.00 to 99.99, so weaker results lie on the bottom
// line. Stored 9501 is 95.00: 5500 * 222 / 5999 = 203, which is y 324 for a bottom of 527.
int ExactGraphY(int storedValue, int bottom) {
  const int v = std::clamp(storedValue - 1, 4000, 9999);
  return bottom - (v - 4000) * 222 / 5999;
}

// Small times are good and lie at the top. Stored 201 is 0.200 seconds: 199 * 222 / 1199 = 36,
// which is y 341 for a bottom of 527. Anything slower than 1.200 seconds stays on the bottom line.
int SpeedGraphY(int storedValue, int bottom) {
  const int v = std::clamp(storedValue - 1, 1, 1200);
  return (v - 1) * 222 / 1199 + bottom - 222;
}

ScoreScreen::ScoreScreen(TQuillMainFm& fm) : fm_(fm) {}

ScoreScreen::~ScoreScreen() = default;

bool ScoreScreen::OwnsMode(int mode) const {
  return IsScoreScreen(mode);
}

void ScoreScreen::BuildBackdrop() {
  backdrop_ = LoadBitmapResource("score");
  DrawJpegResource("scoretit", *backdrop_, 166, 186);
  // The number font draws into BackBuffer: lend it the backdrop meanwhile.
  std::swap(fm_.Screen.BackBuffer, *backdrop_);
  for (const auto& a : kAxisLabels) fm_.Glyph->DrawNumber(a.Text, a.X, a.Y, a.Row);
  // Must follow the last label: until the surfaces are swapped back, all drawing into the back
  // buffer would land in the backdrop.
  std::swap(fm_.Screen.BackBuffer, *backdrop_);

  const int w = kNewLabel.W;
  // The frames lie side by side at x 0, 89 and 178. Frame 0 is lightened by 0 eighths and so is a
  // plain copy; the others get 3 and 6 eighths.
  newFrames_ = Surface(3 * w, kNewLabel.H);
  for (int frame = 0; frame < 3; ++frame)
    for (int y = 0; y < kNewLabel.H; ++y)
      for (int x = 0; x < w; ++x)
        newFrames_.Set(
            frame * w + x, y,
            Lighter(fm_.Screen.PartsSheet.Get(kNewLabel.X + x, kNewLabel.Y + y), 3 * frame));
  markerScratch_ = Surface(9, 9);
}

void ScoreScreen::Open() {
  // KeyDown and StageChanged act only in kScore, so both are ignored until the last line of this
  // method sets that mode.
  fm_.ScreenMode = mode::kScorePassing;
  fm_.Screen.Patterns.CancelPatterns(kScoreMarkerGroup);
  fm_.Screen.Patterns.CancelPatterns(kScoreNewGroup);
  // The typing screen's character boxes are gone with its picture.
  fm_.Screen.Clicks.ClearClicks();
  // Open also runs on every stage change, so the pictures are loaded and composed only when there
  // are none yet.
  if (!backdrop_) BuildBackdrop();
  Draw();
  fm_.Audio().SelectMusic(2);
  fm_.ScreenMode = mode::kScore;
}

// The order matters: the backdrop covers the old content, ComputeTotals comes before the totals
// are drawn, and the stage differences set bigDrop_ before a spoken line is chosen by it.
void ScoreScreen::Draw() {
  Compositor& sc = fm_.Screen;
  const int stage = CurrentStageOf(fm_);
  ShowBackdrop(sc, *backdrop_);
  ComputeTotals();
  fm_.DrawStageList();
  DrawStageRows();
  DrawTotals();
  bigDrop_ = false;
  DrawStageDifferences();
  DrawGraphs();
  // A new record takes precedence over the ordinary result lines. Without one she speaks only if
  // the stage shown is the one just finished, so browsing to other stages stays silent.
  if (NewRecord) {
    sc.CopyToBack(sc.PartsSheet, kNewLabel, Rect{kNewX, kNewY, kNewLabel.W, kNewLabel.H});
    auto blink = std::make_unique<TPtn>(
        &sc.MainScreen, "!  3  012222101222210122221!  4  00", Rect{0, 0, kNewLabel.W, kNewLabel.H},
        Rect{kNewX, kNewY, kNewLabel.W, kNewLabel.H}, &newFrames_, &sc.BackBuffer);
    // The group is what lets Open and Leave cancel the blinking before the label is drawn anew or
    // the window changes.
    blink->Group = kScoreNewGroup;
    sc.Patterns.Add(std::move(blink));
    fm_.Hero().SayLine(line::kNewRecord);
  } else if (FinishedStage == stage) {
    fm_.Hero().SayLine(bigDrop_ ? line::kStageScoreDrop : line::kStageScore);
  }
  sc.Repaint();
}

void ScoreScreen::DrawStageRows() {
  Compositor& sc = fm_.Screen;
  Glyphs& g = *fm_.Glyph;
  for (int i = 0; i < kStageCount; ++i) {
    const int dx = 5 * i;
    const int y = 18 + 15 * i;
    const Rect label = StageLabelSource(i, 0);
    sc.CopyToBack(sc.ButtonSheet, Rect{label.X + 2, label.Y + 1, 79, 13},
                  Rect{236 + dx, y, 79, 13});
    // The stored integers are padded and then split by position: EXACT 9876 reads 98.76, SPEED 345
    // becomes 0345 and reads 0`345, and WORK 123 becomes 000123 and reads 0001:23, its last two
    // digits being minutes.
    const StageRecord& r = StageTable[static_cast<size_t>(i)];
    const std::string e = ZeroPadded(r.Exact, 4);
    const std::string s = ZeroPadded(r.Speed, 4);
    const std::string w = ZeroPadded(r.Work, 6);
    g.DrawNumber(e.substr(0, 2) + "." + e.substr(2), 324 + dx, y, AccuracyGrade(r.Exact));
    g.DrawNumber(s.substr(0, 1) + "`" + s.substr(1), 398 + dx, y, SpeedGrade(r.Speed));
    g.DrawNumber(w.substr(0, 4) + ":" + w.substr(4), 471 + dx, y, WorkGrade(r.Work));
  }
}

void ScoreScreen::DrawTotals() {
  Glyphs& g = *fm_.Glyph;
  // The totals hold one more digit of EXACT and SPEED than the stages, so 98765 reads 98.765.
  // Dividing by 10 brings them back to the stage scale for the grade; WORK has the same unit in
  // both and is passed as it is.
  const StageRecord& t = StageTable[kTotalSlot];
  const std::string e = ZeroPadded(t.Exact, 5);
  const std::string s = ZeroPadded(t.Speed, 5);
  const std::string w = ZeroPadded(t.Work, 7);
  g.DrawNumber(e.substr(0, 2) + "." + e.substr(2), 391, 243, AccuracyGrade(t.Exact / 10));
  g.DrawNumber(s.substr(0, 1) + "`" + s.substr(1), 465, 243, SpeedGrade(t.Speed / 10));
  g.DrawNumber(w.substr(0, 5) + ":" + w.substr(5), 538, 243, WorkGrade(t.Work));
  // Against the totals before the newest run; WORK is the time gained since start.
  DrawDifferences(kTotalSlot, 4, 396, 471, 559, 258);
}

// Only this call keeps the result of DrawDifferences; DrawTotals drops it, so a fall in the totals
// does not change what she says.
void ScoreScreen::DrawStageDifferences() {
  const int stage = CurrentStageOf(fm_);
  const int dx = 5 * stage;
  bigDrop_ = DrawDifferences(stage, 3, 358 + dx, 432 + dx, 521 + dx, 18 + 15 * stage);
}

bool ScoreScreen::DrawDifferences(int slot, int digits, int exactX, int speedX, int workX, int y) {
  Glyphs& g = *fm_.Glyph;
  // The limit matches the digits that fit: three on a stage row, four for the totals. Larger
  // differences are shown as the limit rather than pushing the text wider.
  const int range = digits == 4 ? 9999 : 999;
  const StageRecord& t = StageTable[static_cast<size_t>(slot)];
  const StageRecord& b = BestTable[static_cast<size_t>(slot)];
  // Faster is a gain, so SPEED counts the other way round.
  const int de = std::clamp(t.Exact - b.Exact, -range, range);
  const int ds = std::clamp(b.Speed - t.Speed, -range, range);
  // Hours and minutes are packed in one number, so plain subtraction would go wrong: 2:00 less
  // 0:45 as 200 - 45 is 155, not 115. Hence TimeAdd with the negated time.
  const int dw = std::clamp(TimeAdd(t.Work, -b.Work), -range, range);
  const std::string pe = ZeroPadded(de, digits);
  const std::string ps = ZeroPadded(ds, digits);
  const std::string pw = ZeroPadded(dw, digits);
  const int ge = DifferenceGrade(de, range);
  const int gs = DifferenceGrade(ds, range);
  // The last two digits are minutes, which leaves one digit for hours on a stage row and two for
  // the totals.
  const size_t hours = static_cast<size_t>(digits) - 2;
  // The sign is written apart from the digits. With three digits an EXACT loss of 45 reads -0.45;
  // with four it reads -0.045, matching the finer unit of the totals.
  g.DrawNumber(Sign(de) + pe.substr(0, 1) + "." + pe.substr(1), exactX, y, ge);
  g.DrawNumber(Sign(ds) + "`" + ps, speedX, y, gs);
  g.DrawNumber(Sign(dw) + pw.substr(0, hours) + ":" + pw.substr(hours), workX, y,
               DifferenceGrade(dw, range));
  // WORK is left out on purpose of the result: on a stage row the answer turns true at a loss of
  // 4.00 points or 0.400 seconds.
  return ge == 3 || ge == 4 || gs == 3 || gs == 4;
}

void ScoreScreen::DrawGraphs() {
  // Each redraw adds a marker per graph, so the old ones go first or they would pile up and blink
  // at outdated places.
  fm_.Screen.Patterns.CancelPatterns(kScoreMarkerGroup);
  DrawGraph(0, kExactGraphLeft);
  DrawGraph(1, kSpeedGraphLeft);
  DrawSpanLabels();
}

void ScoreScreen::DrawGraph(int kind, int left) {
  Compositor& sc = fm_.Screen;
  const int stage = CurrentStageOf(fm_);
  const Rect area{left, kGraphBottom - kGraphHeight + 1, kGraphWidth, kGraphHeight};
  // Puts the clean picture back over the whole graph, which removes the curve of the former stage
  // or span.
  sc.BackBuffer.Copy(*backdrop_, area, area.X, area.Y);
  const Pixel pen = kSpanPens[span_];
  const GrowthList& history = GrowthHistory[static_cast<size_t>(stage)][static_cast<size_t>(kind)];
  auto yOf = [kind](int32_t stored) {
    return kind == 0 ? ExactGraphY(stored, kGraphBottom) : SpeedGraphY(stored, kGraphBottom);
  };
  int points = 0;
  int lastX = 0;
  int lastY = 0;
  // The spans follow one another in a single list, each kGrowthListLength entries long, so the
  // span number times that length is where its entries begin.
  const size_t first = static_cast<size_t>(span_) * kGrowthListLength;
  for (int k = 0; k < kGrowthListLength; ++k) {
    const int32_t stored = history[first + static_cast<size_t>(k)];
    if (stored == 0) continue;  // the line joins the neighbouring points
    // Empty entries still use up their 13 pixels, so a gap in the data shows as a longer line. The
    // twentieth entry lands at 14 + 13 * 19 = 261 from the left edge.
    const int x = left + 14 + 13 * k;
    const int y = yOf(stored);
    if (points > 0) sc.BackBuffer.Line(lastX, lastY, x, y, pen);
    lastX = x;
    lastY = y;
    ++points;
  }
  // A lone point has no neighbour to be joined to, so it gets a 2 pixel stroke, to the right in
  // the first span and to the left in the others.
  if (points == 1) sc.BackBuffer.Line(lastX, lastY, lastX + (span_ == 0 ? 2 : -2), lastY, pen);

  // The marker's height comes from the very last entry whatever the span, while its x is that of
  // the last point drawn. In the first span it can thus stand off the curve. If the span is empty
  // it goes to the end where points would be expected.
  const int32_t latest = history[kGrowthEntries - 1];
  if (latest == 0) return;
  const int cx = points > 0 ? lastX : left + (span_ == 0 ? 14 : 261);
  const int cy = yOf(latest);
  const bool better = IsBetter(kind == 0 ? ScoreField::Exact : ScoreField::Speed, stage);
  auto marker = std::make_unique<TPointPtn>(
      &sc.MainScreen, better ? "43210 123r" : "4 321   234" + std::string(20, ' ') + "r",
      Rect{0, 0, 9, 9}, Rect{cx - 4, cy - 4, 9, 9}, &markerScratch_, &sc.BackBuffer);
  marker->MarkerColour = better ? Rgb(173, 211, 247) : Rgb(241, 50, 150);
  marker->Group = kScoreMarkerGroup;
  sc.Patterns.Add(std::move(marker));
}

void ScoreScreen::DrawSpanLabels() {
  Compositor& sc = fm_.Screen;
  const Rect label{kSpanLabelX, kSpanLabelY + 8 * span_, 53, 8};
  sc.BackBuffer.Copy(*backdrop_, label, 310, 536);
  sc.BackBuffer.Copy(*backdrop_, label, 686, 536);
  const int32_t first = FirstPracticeDate[static_cast<size_t>(CurrentStageOf(fm_))];
  // The date is packed as year, month and day in eight digits. With none stored, 20020000 gives
  // 2002.00.00, which keeps the text the same length.
  const std::string d = ZeroPadded(first != 0 ? first : 20020000, 8);
  const std::string text = d.substr(0, 4) + "." + d.substr(4, 2) + "." + d.substr(6);
  // Only the first records carry a date; the empty colour row blanks it for the others.
  const int row = span_ == kSpanFirstRecords ? 0 : 7;
  fm_.Glyph->DrawNumber(text, 63, 535, row);
  fm_.Glyph->DrawNumber(text, 439, 535, row);
}

void ScoreScreen::StepSpan(int delta, const Control& control) {
  Compositor& sc = fm_.Screen;
  AnimatePress(sc, control.Rects.front(), &sc.ButtonSheet,
               delta < 0 ? kPressedArrowBack : kPressedArrowForward);
  // At either end the span stays as it is, though the press, redraw and sound still happen. The
  // clamp also keeps span_ valid as an index for the pens and the history.
  span_ = std::clamp(span_ + delta, kSpanFirstRecords, kSpanLastResults);
  DrawGraphs();
  sc.ShowBack(kGraphsArea);
  fm_.PlayEffect(2);
}

void ScoreScreen::Leave(const Control& control) {
  Compositor& sc = fm_.Screen;
  sc.Patterns.CancelPatterns(kScoreMarkerGroup);
  sc.Patterns.CancelPatterns(kScoreNewGroup);
  sc.Repaint();  // no blink frame stays on the window
  fm_.Lessons.Stage.LessonKind = kRegularStage;
  // Reached by finishing the stage shown: the weak points of that run follow.
  const bool toWeakPoints = FinishedStage == CurrentStageOf(fm_);
  if (!toWeakPoints) FinishedStage = -1;
  // Done on the way out, once the differences against BestTable have been drawn for the last time.
  MergeBest();
  fm_.PlayEffect(0);
  fm_.LeaveScreen();
  AnimatePress(sc, control.Rects.front(), &sc.ButtonSheet, kPressedOk, [this, toWeakPoints] {
    if (toWeakPoints) {
      fm_.OpenScreen(ScreenId::Weak);
    } else {
      KeepCommonArea(fm_.Screen);
      fm_.ReturnToTyping();
    }
  });
}

void ScoreScreen::KeyDown(int vk, uint32_t) {
  if (fm_.ScreenMode != mode::kScore) return;
  // An Escape held to skip the last problems must not leave this screen at once.
  if (vk == vk::kEscape && fm_.Typing().Cycle().EscapeGuarded()) return;
  for (const auto& k : kKeyClicks) {
    if (k.Vk == vk) {
      // Going through the control gives a key the same handling as a mouse click. The first
      // matching entry ends the search.
      fm_.ClickControl(k.Id);
      return;
    }
  }
}

void ScoreScreen::ControlPressed(const Control& c, int, int, uint32_t) {
  Compositor& sc = fm_.Screen;
  switch (c.Id) {
    case ControlId::ScoreOk:
      Leave(c);
      return;
    case ControlId::ScoreSpanBack:
    case ControlId::ScoreSpanForward:
      StepSpan(c.Id == ControlId::ScoreSpanBack ? -1 : +1, c);
      return;
    case ControlId::ScoreBack:
    case ControlId::ScoreNext: {
      const bool back = c.Id == ControlId::ScoreBack;
      AnimatePress(sc, c.Rects.front(), &sc.ButtonSheet, back ? kBackPressed : kNextPressed);
      // A press without its release on the main button, so that holding repeats.
      const Rect& main =
          FindControl(CommonControls(), back ? ControlId::Back : ControlId::Next)->Rects.front();
      // Aims at the top left corner of the main button, found in the common controls. The lookup
      // result is used unchecked, so both ids have to stay in that list.
      fm_.FormMouseDown(MouseButton::Left, 0, main.X, main.Y);
      return;
    }
    case ControlId::WebExit: {
      AnimatePress(sc, c.Rects.front(), &sc.ButtonSheet, kWebExitPressed);
      fm_.ClickControl(ControlId::Exit);
      return;
    }
    case ControlId::ScoreStageRow:
      // While setup is pending a row press is dropped before any animation.
      if (fm_.SetupPending) return;
      AnimatePress(sc, c.Rects.front(), nullptr, Rect{});
      // Recovers the row from its y: 61 gives (61 - 16) / 15 = 3. The sound follows only if
      // ChangeStage reports true.
      if (fm_.ChangeStage((c.Rects.front().Y - 16) / 15)) fm_.PlayEffect(0);
      return;
    default:
      return;
  }
}

// Turning the wheel over the Back and Next buttons, both span arrows or the table steps the stage,
// down being Next. The 44 pixel rectangle covers the two 22 pixel arrows at once. Elsewhere it
// returns false and does nothing.
bool ScoreScreen::WheelStep(bool down, uint32_t, int x, int y) {
  bool over = Rect{198, 150, 50, 15}.Contains(x, y) || Rect{207, 165, 50, 15}.Contains(x, y) ||
              Rect{69, 230, 44, 19}.Contains(x, y);
  // The fifteen stage rows and the two rows below them.
  for (int i = 0; i <= 16 && !over; ++i)
    over = Rect{228 + 5 * i, 16 + 15 * i, 335, 15}.Contains(x, y);
  if (!over) return false;
  fm_.ClickControl(down ? ControlId::Next : ControlId::Back);
  return true;
}

void ScoreScreen::StageChanged() {
  if (fm_.ScreenMode != mode::kScore) return;
  const int stage = CurrentStageOf(fm_);
  // The new stage is entered and the run tally cleared before Open, because Open draws from that
  // state.
  EnterStage(fm_.Lessons, BuiltInContent(), fm_.Rng, stage);
  ClearRunTally();
  fm_.CurrentStage = stage;
  // The record belonged to the stage left behind; if it stayed set, Open would show the NEW label
  // and repeat the record line.
  NewRecord = false;
  Open();
}

}  // namespace quill
