/*
 * Plays short scripts one Step at a time and checks the frame chosen, the rectangles, the
 * callbacks and the pixels left on the target and the window. Sheet frames are filled with known
 * colours, so one pixel read back tells which frame was drawn. The list tests need no surfaces:
 * scripts of spaces keep an object waiting, and counters show in which StepAll its callbacks run.
 * Click regions and sorting are checked on their own at the end.
 */
#include <gtest/gtest.h>

#include "render/TPtnU.h"

namespace quill {
namespace {

// A sheet whose frame k (8 × 4 px, no gap) is filled with colour k + 1.
Surface MakeSheet(int frames, int w = 8, int h = 4) {
  // Eight cells tall, so a script can move the source down and stay on the sheet: source row 21
  // plus 4 rows ends at 25 of 32.
  Surface s(frames * w, h * 8);
  for (int k = 0; k < frames; ++k) s.Fill(Rect{k * w, 0, w, h * 8}, static_cast<Pixel>(k + 1));
  return s;
}

// Patterns from Make hold pointers to these members and OnEnd captures this, so a Rig must outlive
// its patterns and stay where it is. The tests declare the Rig first, which destroys it last.
struct Rig {
  Surface sheet = MakeSheet(8);
  Surface target{40, 40, 0xAA};
  WindowCanvas screen{40, 40};
  std::vector<int> frames;  // frame chosen in each step
  int ends = 0;
  std::unique_ptr<TPtn> Make(const std::string& script) {
    auto p = std::make_unique<TPtn>(&screen, script, Rect{0, 0, 8, 4}, Rect{10, 10, 8, 4}, &sheet,
                                    &target);
    p->OnEnd = [this](TPtn&) { ++ends; };
    return p;
  }
  void Run(TPtn& p, int steps) {
    for (int i = 0; i < steps; ++i) {
      p.Step();
      frames.push_back(p.Frame);
    }
  }
};

// Seven characters give seven drawn frames. Only the eighth step finds the script used up, sets
// Finished, calls OnEnd and leaves Frame at -1.
TEST(Pattern, FlashDrawsSevenFramesAndEndsInTheEighthStep) {
  Rig rig;
  auto p = rig.Make("1222210");
  rig.Run(*p, 7);
  EXPECT_EQ(rig.frames, (std::vector<int>{1, 2, 2, 2, 2, 1, 0}));
  EXPECT_EQ(rig.ends, 0);
  EXPECT_FALSE(p->Finished);
  rig.Run(*p, 1);
  EXPECT_TRUE(p->Finished);
  EXPECT_EQ(rig.ends, 1);
  EXPECT_EQ(rig.frames.back(), -1);
  // Frame 0 was the last one drawn: the target and the window hold colour 1.
  EXPECT_EQ(rig.target.Get(10, 10), 1u);
  // The far corner of the 8 × 4 destination at (10, 10): 10 + 8 - 1 = 17 and 10 + 4 - 1 = 13.
  EXPECT_EQ(rig.screen.Front().Get(17, 13), 1u);
}

TEST(Pattern, RepeatLoopsForeverAndCallsOnRepeatEachFrame) {
  Rig rig;
  auto p = rig.Make("0r");
  int repeats = 0;
  p->OnRepeat = [&](TPtn&) { ++repeats; };
  rig.Run(*p, 5);
  EXPECT_EQ(rig.frames, (std::vector<int>{0, 0, 0, 0, 0}));
  // The first step draws "0"; each later step reads "r" and then "0" again.
  EXPECT_EQ(repeats, 4);
  EXPECT_FALSE(p->Finished);
}

// The command takes two fields of three characters, "0  " and "21 ", and the step reads on to the
// frame "0". The source moves to (0, 21) and keeps its 8 × 4 size.
TEST(Pattern, CommandAndFrameInOneStep) {
  Rig rig;
  auto p = rig.Make("{0  21 0");
  rig.Run(*p, 1);
  EXPECT_EQ(rig.frames[0], 0);
  EXPECT_EQ(p->Source, (Ltrb{0, 21, 8, 25}));
}

// Blanks may stand on either side of the number. A field that is not wholly a number, the blank
// one included, counts as 1 and not 0.
TEST(Pattern, NumericFields) {
  struct Case {
    const char* field;
    int value;
  } cases[] = {{"-44", -44}, {"  3", 3}, {"0  ", 0}, {"x  ", 1}, {"   ", 1},
               {" 7 ", 7},   {"+5 ", 5}, {"-  ", 1}, {"1x ", 1}};
  for (const Case& c : cases) EXPECT_EQ(PtnField(c.field, 0), c.value) << c.field;
}

// With the 8 × 4 rectangles of the Rig, "_" adds 1 and 2 to both sizes (9 × 6), while "@" widens
// the destination on every side: left 10 - 1 = 9, right 18 + 1 = 19, top 10 - 2 = 8, bottom 14 + 2
// = 16.
TEST(Pattern, Commands) {
  struct Case {
    const char* script;
    Ltrb source;
    Ltrb destination;
    int drawMode;
  } cases[] = {
      {"\\ 16  2 ", {0, 0, 16, 2}, {10, 10, 26, 12}, 0},
      {"[  5  6 ", {5, 6, 13, 10}, {10, 10, 18, 14}, 0},
      {"]  1  2 ", {0, 0, 8, 4}, {1, 2, 9, 6}, 0},
      {"_  1  2 ", {0, 0, 9, 6}, {10, 10, 19, 16}, 0},
      {"}  1 -2 ", {0, 0, 8, 4}, {11, 8, 19, 12}, 0},
      {"@  1  2 ", {0, 0, 8, 4}, {9, 8, 19, 16}, 0},
      {"!  3  0 ", {0, 0, 8, 4}, {10, 10, 18, 14}, 3},
  };
  for (const Case& c : cases) {
    Rig rig;
    auto p = rig.Make(c.script);
    p->Step();
    EXPECT_EQ(p->Source, c.source) << c.script;
    EXPECT_EQ(p->Destination, c.destination) << c.script;
    EXPECT_EQ(p->DrawMode, c.drawMode) << c.script;
    EXPECT_EQ(p->Frame, -1) << c.script;  // the trailing space is an empty frame
  }
}

// Script "2" draws colour 3, which neither surface holds beforehand, so finding it proves that the
// frame arrived there. DrawMode is set before the step because the step reads it.
TEST(Pattern, DrawModesSplitTargetAndWindow) {
  // mode → (target changed, window changed to the frame, window shows target)
  struct Case {
    int mode;
    bool target;
    bool windowFrame;
  } cases[] = {{0, true, true},  {1, true, true},   {2, true, false},
               {3, false, true}, {4, false, false}, {7, false, false}};
  for (const Case& c : cases) {
    Rig rig;
    auto p = rig.Make("2");
    p->DrawMode = c.mode;
    p->Step();
    EXPECT_EQ(rig.target.Get(10, 10) == 3u, c.target) << c.mode;
    EXPECT_EQ(rig.screen.Front().Get(10, 10) == 3u, c.windowFrame) << c.mode;
    if (c.mode == 4) {
      EXPECT_EQ(rig.screen.Front().Get(10, 10), 0xAAu);  // the target is shown
    }
  }
}

// FrameRect must already be valid inside OnCopied; its left edge is 1 * (8 + 2) = 10.
TEST(Pattern, FrameGapAndCallbackOrder) {
  Rig rig;
  auto p = rig.Make("1");
  p->FrameGap = 2;
  std::string order;
  p->OnBeforeDraw = [&](TPtn&) { order += 'b'; };
  p->OnFrame = [&](TPtn&) { order += 'f'; };
  p->OnCopied = [&](TPtn& s) {
    order += 'c';
    EXPECT_EQ(s.FrameRect(), (Ltrb{10, 0, 18, 4}));
  };
  p->OnAfterDraw = [&](TPtn&) { order += 'a'; };
  p->Step();
  EXPECT_EQ(order, "bfca");
  // Frame 1 with a gap of 2 starts at x 10: columns 10..15 are frame 1 (colour 2),
  // 16..17 frame 2 (colour 3).
  EXPECT_EQ(rig.target.Get(10, 10), 2u);
  // Destination and source both start at x 10 here, so target column 16 shows sheet column 16.
  EXPECT_EQ(rig.target.Get(16, 10), 3u);
}

// The protected pixel gets its own colour first, so that it differs from both the background and
// the frame. It must survive on the target and also reach the window.
TEST(Pattern, ProtectedRectanglesKeepTheirPixels) {
  Surface sheet = MakeSheet(2);
  Surface target(40, 40, 0xAA);
  target.Set(12, 11, 0x55);
  WindowCanvas screen(40, 40);
  THogoPtn p(&screen, Rect{12, 11, 1, 1}, "1", Rect{0, 0, 8, 4}, Rect{10, 10, 8, 4}, &sheet,
             &target);
  p.Step();
  EXPECT_EQ(target.Get(12, 11), 0x55u);
  EXPECT_EQ(target.Get(13, 11), 2u);
  EXPECT_EQ(screen.Front().Get(12, 11), 0x55u);

  target.Set(20, 20, 0x66);
  // The two empty rectangles protect nothing. Frame 0 would paint colour 1 everywhere, so the two
  // corners still holding 2 show that both real rectangles work in one step.
  THogo4Ptn q(&screen, {Rect{10, 10, 1, 1}, Rect{17, 13, 1, 1}, Rect{0, 0, 0, 0}, Rect{}}, "0",
              Rect{0, 0, 8, 4}, Rect{10, 10, 8, 4}, &sheet, &target);
  q.Step();
  EXPECT_EQ(target.Get(10, 10), 2u);  // kept from the earlier frame
  EXPECT_EQ(target.Get(17, 13), 2u);
  EXPECT_EQ(target.Get(11, 10), 1u);
}

// Frame 1 puts the outline at 10 + 1 = 11. The pixels just outside and just inside it show the
// target's 0xAA, so the marker is neither filled nor written into the target.
TEST(Pattern, PointMarkerShowsOnlyOnTheWindow) {
  Surface scratch(8, 8, 0);
  Surface target(40, 40, 0xAA);
  WindowCanvas screen(40, 40);
  TPointPtn p(&screen, "1", Rect{0, 0, 8, 8}, Rect{10, 10, 8, 8}, &scratch, &target);
  p.MarkerColour = 0xFF;
  p.Step();
  EXPECT_EQ(target.Get(11, 11), 0xAAu);
  EXPECT_EQ(screen.Front().Get(11, 11), 0xFFu);  // outline inset by the frame number
  EXPECT_EQ(screen.Front().Get(10, 10), 0xAAu);
  EXPECT_EQ(screen.Front().Get(12, 12), 0xAAu);
}

// CancelPatterns only marks the group; OnEnd runs in the next StepAll, with Cancelled already set,
// and the object then leaves the list. The other pattern waits 11 frames and ends by itself in its
// twelfth step, well within the 1 + 1 + 20 steps made.
TEST(PatternList, CancelOnlyTheGroupAndCallOnEndOnceNextFrame) {
  PatternList list;
  int endsA = 0, endsB = 0;
  bool cancelledSeen = false;
  auto a = std::make_unique<TPtn>(nullptr, Spaces(10), Rect{}, Rect{}, nullptr, nullptr);
  a->Group = 1;
  a->OnEnd = [&](TPtn& s) {
    ++endsA;
    cancelledSeen = s.Cancelled;
  };
  auto b = std::make_unique<TPtn>(nullptr, Spaces(10), Rect{}, Rect{}, nullptr, nullptr);
  b->OnEnd = [&](TPtn&) { ++endsB; };
  // Callbacks are set before this point because the list takes ownership and the local pointer is
  // null afterwards.
  list.Add(std::move(a));
  list.Add(std::move(b));
  list.StepAll();
  list.CancelPatterns(1);
  EXPECT_EQ(endsA, 0);
  list.StepAll();
  EXPECT_EQ(endsA, 1);
  EXPECT_TRUE(cancelledSeen);
  EXPECT_EQ(list.Count(), 1u);
  for (int i = 0; i < 20; ++i) list.StepAll();
  EXPECT_EQ(endsA, 1);
  EXPECT_EQ(endsB, 1);
  EXPECT_EQ(list.Count(), 0u);
}

// OnEnd adds to the list while StepAll is still running over it, so adding must not disturb that
// pass. The count of 1 is the child alone, as the parent is already removed.
TEST(PatternList, ObjectsAddedByCallbacksStepFromTheNextFrame) {
  PatternList list;
  int childSteps = 0;
  auto parent = std::make_unique<TPtn>(nullptr, "", Rect{}, Rect{}, nullptr, nullptr);
  parent->OnEnd = [&](TPtn&) {
    auto child = std::make_unique<TPtn>(nullptr, Spaces(2), Rect{}, Rect{}, nullptr, nullptr);
    child->OnBeforeDraw = [&](TPtn&) { ++childSteps; };
    list.Add(std::move(child));
  };
  list.Add(std::move(parent));
  list.StepAll();  // parent ends at once and adds the child
  EXPECT_EQ(childSteps, 0);
  EXPECT_EQ(list.Count(), 1u);
  list.StepAll();
  EXPECT_EQ(childSteps, 1);
}

TEST(Spaces, WaitsNPlusOneFrames) {
  EXPECT_EQ(Spaces(3), "    ");
  EXPECT_EQ(Spaces(0), " ");
  EXPECT_EQ(Spaces(-1), "");
  TPtn p(nullptr, Spaces(2), Rect{}, Rect{}, nullptr, nullptr);
  int steps = 0;
  while (!p.Finished) {
    p.Step();
    ++steps;
  }
  EXPECT_EQ(steps, 4);  // three waiting frames, ended in the fourth step
}

// Regions are given as x, y, width, height, and the far edge belongs to them: 10 + 5 = 15 is
// inside, 16 is not. Point (15, 15) lies in both regions and gives 7, the one added first; -1
// means no region.
TEST(ClickList, EdgesCountInsideAndFirstRegionWins) {
  ClickList clicks;
  clicks.AddClick(10, 10, 5, 5, 7);
  clicks.AddClick(12, 12, 10, 10, 8);
  struct Case {
    int x, y, id;
  } cases[] = {{15, 15, 7}, {16, 10, -1}, {10, 10, 7}, {9, 10, -1},
               {16, 16, 8}, {22, 22, 8},  {23, 22, -1}};
  for (const Case& c : cases) EXPECT_EQ(clicks.FindClick(c.x, c.y), c.id) << c.x << "," << c.y;
  clicks.ClearClicks();
  EXPECT_EQ(clicks.FindClick(12, 12), -1);
}

// Index travels with its value, so callers can find the item again: ascending gives indexes 1, 3,
// 0, 2 for the values -3, 0, 5, 9.
TEST(SortItems, ByValueBothWays) {
  std::vector<TSortItem> items{{0, 5}, {1, -3}, {2, 9}, {3, 0}};
  SortAscending(items);
  EXPECT_EQ(items.front().Index, 1);
  EXPECT_EQ(items.back().Index, 2);
  SortDescending(items);
  EXPECT_EQ(items.front().Index, 2);
  EXPECT_EQ(items.back().Index, 1);
}

}  // namespace
}  // namespace quill
