/*
 * Checks the instruments drawn on the main screen: progress cells, miss gauges, keyboard pictures,
 * key dots, plates, switches, the title panel and the feeling meter. A Rig joins Instruments to a
 * Host that records its callbacks and to a Compositor whose sheets are probes, so a single pixel
 * reveals the sheet and source position it was copied from. Drawing is compared in BackBuffer and
 * on the window, and animations are advanced with Step, one frame at a time. The meter, the
 * switches and the ready flag stay in the Rig and are shared with Instruments by reference.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "render/Instruments.h"
#include "render/SheetProbe.h"

namespace quill {
namespace {

using probe::Code;
using probe::kUntouched;

// One tag per sheet, encoded in its pixels, so equal coordinates on two sheets still give
// different colours.
enum Tag { kDigit = 1, kGauge = 2, kOrgan = 3, kParts = 4, kButton = 5, kTitle = 6 };

// Records what the instruments tell their owner.
struct Host : PanelHost {
  int mode = 2;
  std::vector<int> drops;
  std::vector<std::pair<int, int>> placements;
  std::vector<std::pair<int, bool>> switches;
  void MeterDropped(int n) override { drops.push_back(n); }
  void FloatingKeyboardPlaced(int dx, int dy) override { placements.emplace_back(dx, dy); }
  void SwitchChanged(int which, bool on) override { switches.emplace_back(which, on); }
  // The answer depends on mode alone; a test sets mode to 1 to get the placement used while a
  // problem is ready.
  bool ProblemReady() const override { return mode == 1; }
};

// Declaration order matters: the aliases refer into host, and panel binds to host, screen and the
// fields above it, so all of them must be constructed first. The references also tie a Rig to its
// place in memory.
struct Rig {
  Compositor screen;
  Host host;
  int& mode = host.mode;
  std::vector<int>& drops = host.drops;
  std::vector<std::pair<int, int>>& placements = host.placements;
  int meter = 21;
  bool keyWindowReady = false;
  bool spell = true, question = true, answer = true, music = true, reaction = true;
  GlyphPoint cursor{300, 250};
  Instruments panel{screen, host,
                    PanelFields{meter, keyWindowReady, spell, question, answer, music, reaction},
                    cursor};

  Rig() {
    screen.DigitSheet = probe::Sheet(kDigit, 129, 89);
    screen.GaugeSheet = probe::Sheet(kGauge, 128, 91);
    screen.OrganSheet = probe::Sheet(kOrgan, 727, 100);
    screen.PartsSheet = probe::Sheet(kParts, 191, 120);
    screen.ButtonSheet = probe::Sheet(kButton, 369, 481);
    screen.TitleSheet = probe::Sheet(kTitle, 845, 125);
    // CleanScreen gets the marker colour as well, because the end of the title animation writes
    // into it. Repaint then copies the marker to the window, and the change list is emptied so
    // that it holds only what a test causes.
    screen.BackBuffer.FillAll(kUntouched);
    screen.CleanScreen.FillAll(kUntouched);
    screen.Repaint();
    screen.MainScreen.ClearChanged();
  }
  Pixel Back(int x, int y) const { return screen.BackBuffer.Get(x, y); }
  Pixel Front(int x, int y) const { return screen.MainScreen.Front().Get(x, y); }
  // The pixel landed in BackBuffer and on the window alike.
  void ExpectShown(int x, int y, Pixel want) const {
    EXPECT_EQ(Back(x, y), want) << x << "," << y;
    EXPECT_EQ(Front(x, y), want) << x << "," << y;
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) screen.Patterns.StepAll();
  }
};

// ---- progress cells -----------------------------------------------------

TEST(ProgressCells, StateChoosesRowAndShape) {
  // A cell has two parts, 2 by 2 pixels at y 155 and 2 by 3 pixels at y 158, with an untouched row
  // between them. The state selects the sheet row for both, and the offset shifts the source of
  // the lower part to give another shape. Slot 7, perfect: x is 85 + 18 = 103, the sources start
  // at y 34 and 35. The unknown state 42 is drawn like a cell not typed.
  struct Case {
    int slot, state, row, offset;
  } cases[] = {{1, kCellNotTyped, 5, 2},    {2, kCellCurrent, 6, 2},      {7, kCellPerfect, 3, 1},
               {19, kCellWithMisses, 3, 0}, {20, kCellBudgetUsed, 3, -1}, {4, 42, 5, 2}};
  for (const Case& c : cases) {
    Rig rig;
    rig.panel.DrawProgressCell(c.slot, c.state);
    const int x = 85 + 3 * (c.slot - 1);
    rig.ExpectShown(x, 155, Code(kDigit, 97, 11 * c.row + 1));
    rig.ExpectShown(x + 1, 156, Code(kDigit, 98, 11 * c.row + 2));
    rig.ExpectShown(x, 158, Code(kDigit, 100, 11 * c.row + 1 + c.offset));
    rig.ExpectShown(x + 1, 160, Code(kDigit, 101, 11 * c.row + 3 + c.offset));
    EXPECT_EQ(rig.Back(x + 2, 155), kUntouched);
    EXPECT_EQ(rig.Back(x, 157), kUntouched);
    EXPECT_EQ(rig.Back(x, 161), kUntouched);
  }
}

TEST(ProgressCells, SlotsOutsideOneToTwentyDrawNothing) {
  for (int slot : {0, 21, 100}) {
    Rig rig;
    // A full copy, so a stray pixel anywhere in BackBuffer would be noticed, not just one near the
    // cells.
    const Surface before = rig.screen.BackBuffer;
    rig.panel.DrawProgressCell(slot, kCellCurrent);
    EXPECT_EQ(rig.screen.BackBuffer, before) << slot;
    EXPECT_TRUE(rig.screen.MainScreen.Changed().empty()) << slot;
  }
  Rig rig;
  rig.panel.DrawProgressCell(5, kCellCurrent);
  rig.panel.ClearProgressCells();
  // Clearing puts all twenty cells into the state not typed, row 5 of the sheet, where y is 11 * 5
  // + 1 = 56.
  for (int slot = 1; slot <= 20; ++slot)
    rig.ExpectShown(85 + 3 * (slot - 1), 155, Code(kDigit, 97, 56));
}

// ---- miss gauges --------------------------------------------------------

TEST(MissGauges, StageGaugeWidthBudgetAndReset) {
  // The bar grows by 5 pixels per miss, and at 19 it takes the full 97 instead of 95. That count
  // is the budget and makes the call return true. Counts past it or below zero empty the gauge and
  // store 0.
  struct Case {
    int misses;
    int width;
    bool reached;
    int stored;
  } cases[] = {{0, 0, false, 0},   {1, 5, false, 1},  {18, 90, false, 18},
               {19, 97, true, 19}, {20, 0, false, 0}, {-3, 0, false, 0}};
  for (const Case& c : cases) {
    Rig rig;
    EXPECT_EQ(rig.panel.DrawStageMissGauge(c.misses), c.reached) << c.misses;
    EXPECT_EQ(rig.panel.StageMisses(), c.stored);
    const int w = c.width;
    // Empty part from the left end, the bar filling from the right end.
    if (w < 97) {
      // The empty part covers x 63 to 159 - w and its source starts w further right, so the gauge
      // picture stays aligned: for w = 5 it runs from 36 to 127.
      rig.ExpectShown(63, 163, Code(kGauge, w + 31, 54));
      rig.ExpectShown(159 - w, 165, Code(kGauge, 127, 56));
    }
    // The bar ends at x 159 whatever its length, while its source always begins at 31; a longer
    // bar reveals more of the picture's right side.
    if (w > 0) {
      rig.ExpectShown(160 - w, 163, Code(kGauge, 31, 16));
      rig.ExpectShown(159, 165, Code(kGauge, 30 + w, 18));
    }
    EXPECT_EQ(rig.Back(62, 163), kUntouched);
    EXPECT_EQ(rig.Back(160, 163), kUntouched);
    EXPECT_EQ(rig.Back(100, 166), kUntouched);
    // Using up the stage budget lowers the meter by 2 and starts one pattern; the problem budget
    // in the next test lowers it by 1.
    EXPECT_EQ(rig.drops, c.reached ? std::vector<int>{2} : std::vector<int>{});
    EXPECT_EQ(rig.screen.Patterns.Count(), c.reached ? 1u : 0u);
  }
}

TEST(MissGauges, ProblemGaugeWidthBudgetAndQuiet) {
  // Here each miss is worth 19 pixels, so 4 give 76, and the fifth fills all 97 and uses up the
  // budget. Quiet suppresses the pattern, but the drop is still reported to the host.
  struct Case {
    int misses;
    bool quiet;
    int width;
    bool reached;
    size_t patterns;
  } cases[] = {{0, false, 0, false, 0},
               {4, false, 76, false, 0},
               {5, false, 97, true, 1},
               {5, true, 97, true, 0}};
  for (const Case& c : cases) {
    Rig rig;
    EXPECT_EQ(rig.panel.DrawProblemMissGauge(c.misses, c.quiet), c.reached);
    EXPECT_EQ(rig.panel.ProblemMisses(), c.misses);
    const int w = c.width;
    if (w < 97) rig.ExpectShown(62, 167, Code(kGauge, w + 30, 58));
    if (w > 0) {
      rig.ExpectShown(159 - w, 167, Code(kGauge, 30, 20));
      rig.ExpectShown(158, 169, Code(kGauge, 29 + w, 22));
    }
    EXPECT_EQ(rig.Back(159, 167), kUntouched);
    EXPECT_EQ(rig.drops, c.reached ? std::vector<int>{1} : std::vector<int>{});
    EXPECT_EQ(rig.screen.Patterns.Count(), c.patterns);
  }
  // Past the budget nothing changes at all.
  Rig rig;
  // Unlike the stage gauge, which resets on a count out of range, this one keeps its picture and
  // its stored value of 3.
  rig.panel.DrawProblemMissGauge(3, false);
  const Surface before = rig.screen.BackBuffer;
  EXPECT_FALSE(rig.panel.DrawProblemMissGauge(6, false));
  EXPECT_EQ(rig.screen.BackBuffer, before);
  EXPECT_EQ(rig.panel.ProblemMisses(), 3);
}

TEST(MissGauges, ReactionSwitchOffKeepsTheMeterStill) {
  Rig rig;
  rig.reaction = false;
  // Both calls still return true: the switch silences the drop and the animation, not the result.
  EXPECT_TRUE(rig.panel.DrawStageMissGauge(19));
  EXPECT_TRUE(rig.panel.DrawProblemMissGauge(5, false));
  EXPECT_TRUE(rig.drops.empty());
  EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
}

TEST(MissArrows, StillBlinkingAndNoneAtAFullMeter) {
  {
    Rig rig;
    // With 1 as the first argument both marks appear, at x 81 and 89; with -1 only the one at 89.
    // A second argument of 1 draws them still, 0 leaves them to a pattern.
    rig.panel.DrawMissArrows(1, 1);
    rig.ExpectShown(81, 174, Code(kGauge, 31, 76));
    rig.ExpectShown(86, 178, Code(kGauge, 36, 80));
    rig.ExpectShown(89, 174, Code(kGauge, 31, 81));
    EXPECT_EQ(rig.Back(87, 174), kUntouched);
  }
  {
    Rig rig;
    rig.panel.DrawMissArrows(-1, 0);
    EXPECT_EQ(rig.Back(81, 174), kUntouched);
    EXPECT_EQ(rig.Back(89, 174), kUntouched);
    ASSERT_EQ(rig.screen.Patterns.Count(), 1u);
    // Nothing is visible until the first step. Frame 1 lies 6 pixels right of frame 0 on the
    // sheet, 37 against 31; after 46 steps the mark rests on frame 0, and one more step removes
    // the pattern.
    rig.Step(1);
    rig.ExpectShown(89, 174, Code(kGauge, 37, 81));  // frame 1
    rig.Step(45);
    rig.ExpectShown(89, 174, Code(kGauge, 31, 81));  // ends on frame 0
    rig.Step(1);
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
  }
  {
    Rig rig;
    // 41 is the highest cell, so the meter is full. Instruments sees the value through its
    // reference without being told.
    rig.meter = 41;
    rig.panel.DrawMissArrows(1, 0);
    EXPECT_EQ(rig.Back(81, 174), kUntouched);
    EXPECT_EQ(rig.Back(89, 174), kUntouched);
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
    // A budget reached at a full meter still drops it, but shows no mark.
    EXPECT_TRUE(rig.panel.DrawStageMissGauge(19));
    EXPECT_EQ(rig.drops, std::vector<int>{2});
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
  }
}

// ---- keyboard image -----------------------------------------------------

// The source cell of the left (38 px) and right (52 px) halves of the image.
struct Halves {
  // The tens digit is the column and the units digit the row on the sheet, both counted from 1,
  // with cells 91 by 25 apart. Code 53 gives x 91 * 4 = 364 and y 25 * 2 = 50; a right half starts
  // 38 pixels further in, so 84 gives 675 and 75.
  int leftCode, rightCode;
};
// The two halves meet at x 137 and together cover x 99 to 188 and y 23 to 47. Each is checked at
// two opposite corners, so a half taken from the wrong cell or shifted by a pixel shows up.
void ExpectHalves(const Rig& rig, Halves h) {
  const int lx = 91 * (h.leftCode / 10 - 1), ly = 25 * (h.leftCode % 10 - 1);
  const int rx = 91 * (h.rightCode / 10 - 1) + 38, ry = 25 * (h.rightCode % 10 - 1);
  rig.ExpectShown(99, 23, Code(kOrgan, lx, ly));
  rig.ExpectShown(136, 47, Code(kOrgan, lx + 37, ly + 24));
  rig.ExpectShown(137, 23, Code(kOrgan, rx, ry));
  rig.ExpectShown(188, 47, Code(kOrgan, rx + 51, ry + 24));
  EXPECT_EQ(rig.Back(189, 23), kUntouched);
  EXPECT_EQ(rig.Back(99, 48), kUntouched);
}

TEST(FingerHints, HandPicturesOfKeys) {
  // Shift changes the half of the hand that does not press the key: for Ａ the right code goes from
  // 84 to 74, for Ｊ the left one from 84 to 64.
  struct Case {
    char16_t glyph;
    bool shifted;
    Halves halves;
  } cases[] = {
      {u'Ａ', false, {53, 84}},  // left hand home row column 4, right hand at rest
      {u'Ａ', true, {53, 74}},   // right hand holds Shift
      {u'Ｊ', false, {84, 23}}, {u'Ｊ', true, {64, 23}},  // left hand holds Shift
      {u'！', false, {51, 74}},                           // needs Shift in both states
      {u'＿', false, {64, 64}}, {u'￥', false, {84, 81}},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.panel.ShowFingerHint(c.glyph, c.shifted);
    ExpectHalves(rig, c.halves);
    ASSERT_EQ(rig.placements.size(), 1u);
    // The floating keyboard is placed relative to the cursor at (300, 250). With mode 2 the offset
    // is (58, 78); with mode 1, used in a later test, it is (70, 49).
    EXPECT_EQ(rig.placements[0], std::make_pair(300 - 58, 250 - 78));
  }
}

TEST(FingerHints, NoHintForKanaSpaceAndEnter) {
  for (char16_t g : {u'あ', u'空', u'実', u'x'}) {
    Rig rig;
    rig.panel.ShowFingerHint(g, false);
    // A glyph without a hint leaves the picture as it was and does not move the floating keyboard
    // either.
    EXPECT_EQ(rig.Back(99, 23), kUntouched);
    EXPECT_TRUE(rig.placements.empty());
  }
}

TEST(FingerHints, FloatingKeyboardFollowsTheCursorAndParksOnIdle) {
  Rig rig;
  rig.mode = 1;
  rig.panel.ShowFingerHint(u'Ｋ', false);
  EXPECT_EQ(rig.placements.back(), std::make_pair(300 - 70, 250 - 49));
  rig.placements.clear();
  // Frame n is taken from column 8 of the sheet at y 25 * n, so frame 3 starts at 75 and frame 1
  // at 25.
  rig.panel.DrawKeyboardFrame(3);
  rig.ExpectShown(99, 23, Code(kOrgan, 637, 75));
  rig.ExpectShown(188, 47, Code(kOrgan, 726, 99));
  EXPECT_EQ(rig.Back(189, 23), kUntouched);
  EXPECT_TRUE(rig.placements.empty());  // not before the opening sequence made it ready
  // The flag is shared by reference, so setting it is enough for the next frame to send the
  // keyboard to its idle place. ShowFingerHint placed it above even while the flag was false.
  rig.keyWindowReady = true;
  rig.panel.DrawKeyboardFrame(1);
  rig.ExpectShown(99, 23, Code(kOrgan, 637, 25));
  EXPECT_EQ(rig.placements, (std::vector<std::pair<int, int>>{{-7, 188}}));
}

TEST(FingerHints, NextUnitOfTheProblemChoosesTheHint) {
  constexpr int kKa = 73, kTa = 75;
  const std::vector<int> units = {kKa, kDoubleTsu, kTa, kShortN, 50, 48, 71, kEndMark};
  // Preferred forms: か "ＫＡ", た "ＴＡ", ” itself.
  const auto preferred = [](int unit, int q) {
    // Answers with the key glyph for keystroke q of a unit, 10 for Ｋ and 0 for Ａ, or -1 when the
    // form has no such stroke.
    if (unit == kKa) return q == 0 ? 10 : q == 1 ? 0 : -1;
    if (unit == kTa) return q == 0 ? 19 : q == 1 ? 0 : -1;
    if (unit == 50) return q == 0 ? 50 : -1;
    return -1;
  };
  struct Case {
    int p, q;
    Halves halves;  // {0, 0}: the plain picture 1
  } cases[] = {
      {0, 0, {84, 33}},  // Ｋ
      {0, 1, {53, 84}},  // Ａ
      {1, 0, {12, 84}},  // っ: the first key of た, Ｔ
      {3, 0, {84, 14}},  // short ん: Ｎ
      {4, 0, {41, 74}},  // ” with Shift
      {5, 0, {0, 0}},   {6, 0, {0, 0}}, {7, 0, {0, 0}},
      {8, 0, {0, 0}},   {0, 3, {0, 0}},  // no such key in the form
  };
  for (const Case& c : cases) {
    Rig rig;
    // The double っ has no key of its own, so at p = 1 the hint comes from the first key of the
    // unit after it, た, which is 19 for Ｔ. Space, Enter, the end mark, a position past the list
    // and a missing stroke all lead to the plain picture.
    rig.panel.ShowFingerHintForUnit(units, c.p, c.q, preferred);
    // A left code of 0 cannot name a cell, because columns count from 1, so it is free to mean
    // that no hint is expected.
    if (c.halves.leftCode == 0) {
      rig.ExpectShown(99, 23, Code(kOrgan, 637, 25));
      rig.ExpectShown(188, 47, Code(kOrgan, 726, 49));
    } else {
      ExpectHalves(rig, c.halves);
    }
  }
}

TEST(FingerHints, UnitListAndPreferredFormsOfTheTypingTables) {
  RomajiHabits habits;
  const std::vector<UnitCell> cells = BuildUnitList(u"かった空", habits);
  ASSERT_GE(cells.size(), 4u);
  ASSERT_EQ(cells[1].entry, kDoubleTsu);
  struct Case {
    int slotOfKa;
    int p, q;
    Halves halves;
  } cases[] = {
      {0, 0, 0, {84, 33}},  // か as "ka": Ｋ
      {1, 0, 0, {34, 84}},  // か as "ca": Ｃ
      {0, 1, 0, {12, 84}},  // っ before た: Ｔ
      {0, 2, 1, {53, 84}},  // た, second key: Ａ
  };
  for (const Case& c : cases) {
    Rig rig;
    // The form is changed after the unit list was built and still decides the hint, since habits
    // are passed in again with every call. Index 73 is か; slot 0 spells it "ka" and slot 1 "ca".
    habits.PreferredForm[73] = static_cast<std::int8_t>(c.slotOfKa);
    rig.panel.ShowFingerHintForUnit(cells, c.p, c.q, habits);
    ExpectHalves(rig, c.halves);
  }
  Rig rig;
  rig.panel.ShowFingerHintForUnit(cells, 3, 0, habits);
  rig.ExpectShown(99, 23, Code(kOrgan, 637, 25));
}

TEST(KeyDots, PlacesFollowHandColumnAndRow) {
  const KeyDotPlace f = KeyDotOf(FindGlyph(u'Ｆ'));
  const KeyDotPlace j = KeyDotOf(FindGlyph(u'Ｊ'));
  ASSERT_TRUE(f.Valid);
  ASSERT_TRUE(j.Valid);
  EXPECT_GT(j.ScreenX, f.ScreenX);
  EXPECT_EQ(f.ScreenY, j.ScreenY);
  // The x position is 109 plus the column offset plus the row, with the number row as 0. Ｆ lies in
  // row 2 at offset 15, which gives 126; its source starts at 647 + 17 with the same shift.
  EXPECT_EQ(f.ScreenX, 109 + 15 + 2);
  EXPECT_EQ(j.ScreenX, 109 + 33 + 2);
  EXPECT_EQ(f.Source, (Rect{647 + 17, 60, 5, 4}));
  // One column (the left little finger): each row one pixel right of the row above.
  const char16_t column[] = {u'１', u'Ｑ', u'Ａ', u'Ｚ'};
  for (int r = 0; r < 4; ++r) {
    const KeyDotPlace d = KeyDotOf(FindGlyph(column[r]));
    EXPECT_EQ(d.ScreenX, 109 + 0 + r) << r;
    EXPECT_EQ(d.ScreenY, 23 + 5 * r) << r;
    EXPECT_EQ(d.PictureX, 23 + r);
    EXPECT_EQ(d.PictureY, 4 + 5 * r);
  }
  // Right hand, number row and home row of the same column: "９" and "Ｌ".
  EXPECT_EQ(KeyDotOf(FindGlyph(u'Ｌ')).ScreenX - KeyDotOf(FindGlyph(u'９')).ScreenX, 2);
  EXPECT_FALSE(KeyDotOf(FindGlyph(u'空')).Valid);
  EXPECT_FALSE(KeyDotOf(FindGlyph(u'実')).Valid);
  // An index of -1 names no key and yields an invalid place, just like a key without a dot.
  EXPECT_FALSE(KeyDotOf(-1).Valid);
  // Every dot stays on the sheet.
  for (int k = 0; k < kKeyGlyphCount; ++k) {
    const KeyDotPlace d = KeyDotOf(k);
    if (!d.Valid) continue;
    // The dots come from the area that starts at x 647 and may run to 727, the width of the sheet.
    EXPECT_GE(d.Source.X, 647) << k;
    EXPECT_LE(d.Source.Right(), 727) << k;
    EXPECT_LE(d.Source.Bottom(), 70) << k;
  }
}

TEST(KeyDots, BlinkOnTheWindowsOnlyThenRestore) {
  Rig rig;
  WindowCanvas keyScreen(132, 31);
  Surface keyPicture(132, 31, kUntouched);
  keyScreen.ShowWhole(keyPicture);
  // Plain pointers to locals: both objects have to stay alive while the patterns that use them are
  // stepped.
  rig.panel.KeyScreen = &keyScreen;
  rig.panel.KeyPicture = &keyPicture;
  rig.panel.BlinkKeyDot(u'Ｆ');
  // One pattern for the main window and one for the floating keyboard.
  ASSERT_EQ(rig.screen.Patterns.Count(), 2u);
  const KeyDotPlace f = KeyDotOf(FindGlyph(u'Ｆ'));
  const Pixel dot = Code(kOrgan, f.Source.X, f.Source.Y);
  // The dot stays for 20 frames. Step 21 restores both windows from BackBuffer and keyPicture,
  // which the blink never wrote to, and step 22 removes the patterns.
  for (int frame = 1; frame <= 20; ++frame) {
    rig.Step(1);
    EXPECT_EQ(rig.Front(f.ScreenX, f.ScreenY), dot);
    EXPECT_EQ(keyScreen.Front().Get(f.PictureX, f.PictureY), dot);
  }
  EXPECT_EQ(rig.Front(f.ScreenX + 4, f.ScreenY + 3), Code(kOrgan, f.Source.X + 4, f.Source.Y + 3));
  EXPECT_EQ(rig.Front(f.ScreenX + 5, f.ScreenY), kUntouched);
  EXPECT_EQ(rig.Back(f.ScreenX, f.ScreenY), kUntouched);
  EXPECT_EQ(keyPicture.Get(f.PictureX, f.PictureY), kUntouched);
  rig.Step(1);
  EXPECT_EQ(rig.Front(f.ScreenX, f.ScreenY), kUntouched);
  EXPECT_EQ(keyScreen.Front().Get(f.PictureX, f.PictureY), kUntouched);
  rig.Step(1);
  EXPECT_EQ(rig.screen.Patterns.Count(), 0u);

  // Without the floating keyboard only the main window blinks.
  Rig plain;
  plain.panel.BlinkKeyDot(u'Ｊ');
  EXPECT_EQ(plain.screen.Patterns.Count(), 1u);
  // The space key has no valid dot, so the count stays at the one pattern started for Ｊ.
  plain.panel.BlinkKeyDot(u'空');
  EXPECT_EQ(plain.screen.Patterns.Count(), 1u);
}

// ---- plates, switches, title panel --------------------------------------

TEST(Plates, EachPartDrawsItsCellAndZeroLeavesIt) {
  Rig rig;
  rig.panel.DrawPlates(0, 0, 0);
  EXPECT_TRUE(rig.screen.MainScreen.Changed().empty());
  // The three arguments belong to three separate parts; 1 and -1 choose between two pictures and 0
  // draws nothing. The first part takes its source from x 87 for 1 and from x 0 for -1, both
  // landing at (47, 269).
  rig.panel.DrawPlates(1, 1, -1);
  rig.ExpectShown(47, 269, Code(kParts, 87, 0));
  rig.ExpectShown(133, 295, Code(kParts, 173, 26));
  rig.ExpectShown(69, 282, Code(kParts, 109, 13));
  rig.ExpectShown(133, 291, Code(kParts, 173, 22));
  rig.ExpectShown(34, 350, Code(kParts, 0, 27));
  rig.ExpectShown(94, 378, Code(kParts, 60, 55));
  rig.panel.DrawPlates(-1, -1, 1);
  rig.ExpectShown(47, 269, Code(kParts, 0, 0));
  // This pixel lies inside the first part, whose own source here would be (22, 1). Reading (109,
  // 1) shows that the second part is drawn on top.
  rig.ExpectShown(69, 270, Code(kParts, 109, 1));
  rig.ExpectShown(107, 276, Code(kParts, 147, 7));
  rig.ExpectShown(34, 350, Code(kParts, 61, 27));
}

TEST(Switches, MarksAndStoredValues) {
  // Switches 0 to 3 lie on a slant: each mark is 12 pixels lower and 4 further left than the one
  // before, so switch 3 is at (73 - 12, 82 + 36). On and off marks come from different columns of
  // the sheet. Number -3 stands apart and sets spell.
  struct Case {
    int which;
    bool on;
    int sx, sy, dx, dy;
  } cases[] = {{0, true, 0, 109, 73, 82},     {1, false, 341, 121, 69, 94},
               {2, false, 341, 133, 65, 106}, {3, true, 0, 145, 61, 118},
               {-3, true, 166, 73, 44, 451},  {-3, false, 341, 73, 44, 451}};
  for (const Case& c : cases) {
    Rig rig;
    // All fields start with the opposite value, so the check further down can only pass if
    // SetSwitch stored the new one.
    rig.question = rig.answer = rig.music = rig.reaction = rig.spell = !c.on;
    rig.panel.SetSwitch(c.which, c.on);
    rig.ExpectShown(c.dx, c.dy, Code(kButton, c.sx, c.sy));
    rig.ExpectShown(c.dx + 15, c.dy + 11, Code(kButton, c.sx + 15, c.sy + 11));
    EXPECT_EQ(rig.Back(c.dx + 16, c.dy), kUntouched);
    const bool stored[] = {rig.question, rig.answer, rig.music, rig.reaction};
    EXPECT_EQ(c.which == -3 ? rig.spell : stored[c.which], c.on) << c.which;
    EXPECT_EQ(rig.host.switches, (std::vector<std::pair<int, bool>>{{c.which, c.on}}));
  }
  Rig rig;
  // Numbers outside 0 to 3 other than -3 draw nothing.
  rig.panel.SetSwitch(4, true);
  rig.panel.SetSwitch(-1, true);
  EXPECT_TRUE(rig.screen.MainScreen.Changed().empty());
}

TEST(TitlePanel, StillCellAndAnimationsKeepTheProtectedStrip) {
  {
    Rig rig;
    rig.panel.DrawTitlePanel(0);
    // A title cell is 169 by 125 pixels, so cell 4 starts at x 676. The protected strip is the
    // left 11 columns of the top 32 rows, x 595 to 605 and y 426 to 457; the panel is drawn around
    // it.
    EXPECT_EQ(rig.Back(606, 426), Code(kTitle, 676 + 11, 0));
    EXPECT_EQ(rig.Back(763, 550), Code(kTitle, 844, 124));
    EXPECT_EQ(rig.Back(595, 458), Code(kTitle, 676, 32));
    EXPECT_EQ(rig.Back(595, 426), kUntouched);
    EXPECT_EQ(rig.Back(605, 457), kUntouched);
    // Mode 0 leaves its result in BackBuffer and does not touch the window.
    EXPECT_TRUE(rig.screen.MainScreen.Changed().empty());
  }
  struct Case {
    // Mode 1 begins with cell 3 and ends on cell 0, mode -1 begins with cell 1 and ends on cell 4;
    // the last cell is up after four steps.
    int mode;
    int lastCell;
  } cases[] = {{1, 0}, {-1, 4}};
  for (const Case& c : cases) {
    Rig rig;
    // A tag that no sheet uses, so an unchanged pixel of CleanScreen cannot be mistaken for the
    // title or for kUntouched.
    constexpr Pixel kClean = Code(14, 0, 0);
    rig.screen.CleanScreen.FillAll(kClean);
    rig.panel.DrawTitlePanel(c.mode);
    rig.Step(1);
    rig.ExpectShown(606, 426, Code(kTitle, 169 * (c.mode == 1 ? 3 : 1) + 11, 0));
    rig.Step(3);
    rig.ExpectShown(606, 426, Code(kTitle, 169 * c.lastCell + 11, 0));
    rig.ExpectShown(595, 426, kUntouched);
    EXPECT_EQ(rig.screen.CleanScreen.Get(606, 426), kClean);
    rig.Step(1);  // the script ends: the panel goes into CleanScreen, the strip does not
    EXPECT_EQ(rig.screen.CleanScreen.Get(606, 426), Code(kTitle, 169 * c.lastCell + 11, 0));
    EXPECT_EQ(rig.screen.CleanScreen.Get(595, 458), Code(kTitle, 169 * c.lastCell, 32));
    EXPECT_EQ(rig.screen.CleanScreen.Get(595, 426), kClean);
    EXPECT_EQ(rig.screen.CleanScreen.Get(605, 457), kClean);
  }
}

// ---- feeling meter cells ------------------------------------------------

TEST(MeterCells, GeometryCoversTheCurveWithoutOverlap) {
  std::set<std::pair<int, int>> covered;
  for (int c = 1; c <= kMeterCells; ++c) {
    std::array<Rect, 2> pieces{};
    const int n = Instruments::MeterCellPieces(c, pieces);
    // Cell 12 is the only one made of two rectangles; just the first n entries of the array are
    // meaningful.
    ASSERT_EQ(n, c == 12 ? 2 : 1);
    for (int i = 0; i < n; ++i) {
      const Rect& r = pieces[static_cast<size_t>(i)];
      EXPECT_GE(r.X, 0);
      EXPECT_LE(r.Bottom(), 38) << c;  // inside the dark picture
      // emplace reports false for a pixel already in the set, so two cells that share even one
      // pixel fail here.
      for (int y = r.Y; y < r.Bottom(); ++y)
        for (int x = r.X; x < r.Right(); ++x) EXPECT_TRUE(covered.emplace(x, y).second) << c;
    }
  }
  std::array<Rect, 2> pieces{};
  EXPECT_EQ(Instruments::MeterCellPieces(0, pieces), 0);
  EXPECT_EQ(Instruments::MeterCellPieces(42, pieces), 0);
}

TEST(MeterCells, StylesAndPositions) {
  // The curve runs left through cells 1 to 4, 3 pixels per cell, turns at 5, goes down through 6
  // to 11, also by 3, turns again at 12 and then runs right to 41. Cell 20 is thus at 18 + 3 * 7 =
  // 39.
  struct Case {
    int cell;
    Rect dark;
  } cases[] = {{1, {29, 0, 3, 6}},   {4, {20, 0, 3, 6}},   {5, {10, 0, 10, 10}},
               {6, {0, 10, 11, 3}},  {11, {0, 25, 11, 3}}, {12, {7, 28, 11, 9}},
               {13, {18, 31, 3, 6}}, {20, {39, 31, 3, 6}}, {21, {42, 34, 3, 3}},
               {29, {66, 34, 3, 3}}, {30, {69, 31, 3, 6}}, {41, {102, 31, 3, 6}}};
  for (const Case& c : cases) {
    for (MeterStyle style : {MeterStyle::Dark, MeterStyle::Lit}) {
      Rig rig;
      rig.panel.DrawMeterCell(c.cell, style);
      // The lit picture lies 38 pixels below the dark one on the sheet. The place on the screen is
      // the same for both, moved by (32, 147).
      const int lift = style == MeterStyle::Lit ? 38 : 0;
      const Rect& d = c.dark;
      rig.ExpectShown(d.X + 32, d.Y + 147, Code(kGauge, d.X, d.Y + lift));
      rig.ExpectShown(d.Right() + 31, d.Bottom() + 146,
                      Code(kGauge, d.Right() - 1, d.Bottom() - 1 + lift));
      EXPECT_EQ(rig.Back(d.Right() + 32, d.Y + 147), kUntouched) << c.cell;
    }
  }
  // Cell 12's second piece.
  Rig rig;
  rig.panel.DrawMeterCell(12, MeterStyle::Lit);
  // The second piece holds rows 26 and 27, directly above the first piece, which starts at row 28.
  rig.ExpectShown(11 + 32, 26 + 147, Code(kGauge, 11, 26 + 38));
  rig.ExpectShown(11 + 32, 27 + 147, Code(kGauge, 11, 27 + 38));
}

TEST(MeterCells, NormalAndInvertedFollowTheMeter) {
  Rig rig;
  rig.meter = 20;
  std::array<Rect, 2> p20{}, p21{};
  Instruments::MeterCellPieces(20, p20);
  Instruments::MeterCellPieces(21, p21);
  // A cell counts as lit when its first pixel comes from the lower, lit picture; this looks at
  // BackBuffer only.
  const auto litAt = [&](const Rect& r) {
    return rig.Back(r.X + 32, r.Y + 147) == Code(kGauge, r.X, r.Y + 38);
  };
  // Normal lights a cell when its number is not above the meter, so 20 is lit and 21 dark.
  // Inverted swaps the two.
  rig.panel.DrawMeterCell(20, MeterStyle::Normal);
  rig.panel.DrawMeterCell(21, MeterStyle::Normal);
  EXPECT_TRUE(litAt(p20[0]));
  EXPECT_FALSE(litAt(p21[0]));
  rig.panel.DrawMeterCell(20, MeterStyle::Inverted);
  rig.panel.DrawMeterCell(21, MeterStyle::Inverted);
  EXPECT_FALSE(litAt(p20[0]));
  EXPECT_TRUE(litAt(p21[0]));

  rig.meter = 41;
  rig.panel.DrawMeter();
  for (int c = 1; c <= kMeterCells; ++c) {
    std::array<Rect, 2> p{};
    Instruments::MeterCellPieces(c, p);
    EXPECT_TRUE(litAt(p[0])) << c;
    // DrawMeter also has to bring the cells to the window, which litAt does not look at.
    EXPECT_EQ(rig.Front(p[0].X + 32, p[0].Y + 147), rig.Back(p[0].X + 32, p[0].Y + 147));
  }
  const Surface before = rig.screen.BackBuffer;
  // Numbers 0 and 42 lie just outside the cells 1 to 41 and have no pieces to draw.
  rig.panel.DrawMeterCell(0, MeterStyle::Lit);
  rig.panel.DrawMeterCell(42, MeterStyle::Lit);
  EXPECT_EQ(rig.screen.BackBuffer, before);
}

}  // namespace
}  // namespace quill
