/*
 * Checks the stage table and its labels, the sequence of problems in a lesson, and how stages are
 * stepped, chosen and announced. The table, stepping and announcement tests build their own
 * values. The NextProblemTest cases share a fixture whose Play enters a stage, then marks the
 * current problem cleared or not and asks NextProblem for the following one, until that returns
 * false or a limit is reached. The lesson kind, the current problem and the cleared marks all live
 * in lessons.Stage, so repeated Play calls in one test also check that entering a stage resets
 * what it must.
 */
#include "lessons/StageCatalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>
#include <vector>

#include "lessons/LessonState.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/LessonTestSupport.h"

namespace quill {
namespace {

using test::ScriptedRandom;

TEST(StageEntries, ColumnsHoldTogether) {
  const auto& stages = StageEntries();
  for (int32_t s = 0; s < kStageCount; ++s) {
    SCOPED_TRACE(s);
    const StageEntry& r = stages[s];
    EXPECT_EQ(r.ProblemCount, s == kCreditsStage ? 74 : 20);
    // The partner is always a stage of the other input kind.
    ASSERT_LT(r.Partner, kStageCount);
    // Partner is used as an index here, so its bound above is an ASSERT: a bad value ends the test
    // before the lookup.
    EXPECT_NE(stages[r.Partner].RomajiStage, r.RomajiStage);
    // Symbols flag on the symbol stages and the sentence stages after them.
    EXPECT_EQ(r.Symbols, s >= 9 ? 1 : 0);
    const std::string name(r.Name);
    EXPECT_TRUE(name.ends_with("　　(直接クリック)")) << name;
    EXPECT_EQ(StageLabel(s), name + "\r\n" + std::string(r.Description));
  }
  std::vector<int> romaji;
  for (const StageEntry& r : stages) romaji.push_back(r.RomajiStage);
  // Comparing whole columns also fixes the table's length at 15 rows, and a row that moved shows
  // up at once. Stages 0 to 2 and 9 to 11 hold 0 here.
  EXPECT_EQ(romaji, (std::vector<int>{0, 0, 0, 1, 1, 1, 1, 1, 1, 0, 0, 0, 1, 1, 1}));
  std::vector<int> announce;
  for (const StageEntry& r : stages) announce.push_back(r.Announce);
  EXPECT_EQ(announce, (std::vector<int>{0, 0, 1, 0, 1, 0, 1, 1, 1, 0, 0, 1, 1, 1, 1}));
}

TEST(StageEntries, LabelsAndHints) {
  // The number in a name is not the index: index 0 reads 01, index 14 reads 61.
  EXPECT_EQ(StageLabel(0), "01　ＷＡＲＭＵＰ　　(直接クリック)\r\n英字 指慣らし ステージ");
  EXPECT_EQ(StageLabel(14), "61　ＣＲＥＤＩＴ　　(直接クリック)\r\n超長文 ステージ");
  EXPECT_EQ(StageListHint(12),
            "「きょうはよいてんきです…」\r\n"
            "マウスクリックでステージを直接選びます。\r\n"
            "このラベル上のマウスホイール回転でステージ間を移動する事もできます。");
}

TEST(LessonLabels, ByLessonKind) {
  struct Case {
    int32_t kind;
    const char* label;
  };
  // The finger lessons skip digits 5 and 6: kind 24 is labelled 4, but 25 is labelled 7 and 28 is
  // labelled 0. Kinds 0 and 1 share one label. Values between or beyond the known kinds, such as
  // 29 or -9, give an empty string.
  const Case cases[] = {
      {21, "Ｆｉｎｇｅｒ １　　(1)\r\n弱点克服レッスン 左手小指"},
      {24, "Ｆｉｎｇｅｒ ４　　(4)\r\n弱点克服レッスン 左手人差指"},
      {25, "Ｆｉｎｇｅｒ ７　　(7)\r\n弱点克服レッスン 右手人差指"},
      {28, "Ｆｉｎｇｅｒ ０　　(0)\r\n弱点克服レッスン 右手小指"},
      {0, "英字またはローマ字単音　　(T)\r\n％（正確性） 特別レッスン"},
      {1, "英字またはローマ字単音　　(T)\r\n％（正確性） 特別レッスン"},
      {2, "ローマ字拗音　　(G)\r\n％（正確性） 特別レッスン"},
      {3, "記号　　(F)\r\n％（正確性） 特別レッスン"},
      {11, "英字またはローマ字単音　　(Y)\r\nSPEED（スピード） 特別レッスン"},
      {12, "拗音　　(H)\r\nSPEED（スピード） 特別レッスン"},
      {13, "記号　　(J)\r\nSPEED（スピード） 特別レッスン"},
      {30, "ＥＸＴＲＡ ＲＥＶＥＮＧＥ　　(E)\r\n特別復讐レッスン"},
      {-200, ""},
      {-10, ""},
      {-9, ""},
      {29, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(LessonLabel(c.kind), c.label) << c.kind;
}

// GoogleTest builds a new fixture object for each test, so no state passes from one test to
// another, only between Play calls within a test.
class NextProblemTest : public ::testing::Test {
 protected:
  // Enters a stage and plays it: at each problem, `clears` says whether the player clears
  // it. Returns the problem numbers shown, stopping at the end or after `limit` problems.
  std::vector<int32_t> Play(int32_t stage, int32_t kind, const std::function<bool(int32_t)>& clears,
                            int limit = 1000) {
    lessons.Stage.LessonKind = kind;
    EnterStage(lessons, tables, random, stage);
    std::vector<int32_t> shown;
    // The limit is what ends the run when a regular stage has a problem that is never cleared,
    // since such a problem keeps coming back.
    for (int i = 0; i < limit; ++i) {
      const int32_t n = lessons.Stage.ProblemNumber;
      shown.push_back(n);
      // The mark is set before NextProblem is called, so the clear just made already counts when
      // the end of the stage is decided. Cleared is indexed by problem number.
      if (clears(n)) lessons.Stage.Cleared[n] = true;
      if (!NextProblem(lessons, tables, random)) break;
    }
    return shown;
  }

  ContentTables tables = test::FullSizeTables();
  ScriptedRandom random;
  LessonState lessons;
};

TEST_F(NextProblemTest, ClearingEveryProblemInAnyOrderEndsTheStage) {
  // Each order is the sequence in which the player manages to clear problems; every other
  // problem shown is skipped.
  std::vector<std::vector<int32_t>> orders = {{}, {}, {}};
  orders[0].resize(20);
  std::iota(orders[0].begin(), orders[0].end(), 1);
  orders[1] = orders[0];
  // The descending order is the longest run: each pass over the open problems clears only its last
  // one, so 20 + 19 + ... + 1 = 210 problems are shown, well under Play's limit of 1000.
  std::reverse(orders[1].begin(), orders[1].end());
  orders[2] = {7, 3, 20, 1, 14, 2, 19, 8, 4, 13, 5, 18, 6, 12, 9, 17, 10, 16, 11, 15};
  for (const auto& order : orders) {
    size_t next = 0;
    auto shown = Play(0, kRegularStage, [&](int32_t n) {
      if (next < order.size() && order[next] == n) {
        ++next;
        return true;
      }
      return false;
    });
    // If the run had stopped early or hit the limit, some entries of the order would remain
    // unused.
    EXPECT_EQ(next, order.size());
    ASSERT_FALSE(shown.empty());
    // The stage ended right after the last clear.
    EXPECT_EQ(shown.back(), order.back());
    // Problem numbers start at 1, so the range covers slots 1 to 20 and leaves out slot 0.
    EXPECT_TRUE(std::all_of(lessons.Stage.Cleared.begin() + 1, lessons.Stage.Cleared.begin() + 21,
                            [](bool c) { return c; }));
  }
}

TEST_F(NextProblemTest, UnclearedProblemComesBackAfterTheOthers) {
  int seen5 = 0;
  auto shown = Play(0, kRegularStage, [&](int32_t n) {
    if (n == 5) return ++seen5 == 2;  // cleared on the second visit
    return n != 12;                   // 12 is never cleared
  });
  std::vector<int32_t> expected(20);
  std::iota(expected.begin(), expected.end(), 1);
  // After 20 the skipped ones return in problem-number order; 12 then comes back alone.
  expected.insert(expected.end(), {5, 12, 12});
  // Problem 12 is never cleared, so the run goes on to Play's limit; only the first 20 + 3 entries
  // are compared. The min keeps the copy inside shown if the run ends too soon.
  auto limited =
      std::vector<int32_t>(shown.begin(), shown.begin() + std::min<size_t>(23, shown.size()));
  EXPECT_EQ(limited, expected);
}

// Played on stage 14, the credits stage with 74 problems of its own, so a count of 20 shows that
// the lesson kind overrides the stage. Unlike in regular play, uncleared problems do not return:
// both values of clear give 1 to 20 once.
TEST_F(NextProblemTest, SpecialLessonsEndAfterTwentyClearedOrNot) {
  for (int32_t kind : {kTrainingFromHelp, kTrainingFromWeak, 0, 13, 21, 28, kRevengeLesson}) {
    for (bool clear : {false, true}) {
      auto shown = Play(14, kind, [&](int32_t) { return clear; });
      std::vector<int32_t> expected(20);
      std::iota(expected.begin(), expected.end(), 1);
      EXPECT_EQ(shown, expected) << kind;
      EXPECT_EQ(ProblemCount(lessons.Stage), 20);
    }
  }
}

TEST_F(NextProblemTest, CreditsRunsSeventyFourProblemsWithTwentyMarks) {
  auto shown = Play(kCreditsStage, kRegularStage, [](int32_t) { return true; });
  ASSERT_EQ(shown.size(), 74u);
  EXPECT_EQ(shown.front(), 1);
  EXPECT_EQ(shown.back(), 74);
  EXPECT_EQ(ProblemCount(lessons.Stage), 74);
  int marks = 0;
  // Only problems 1 to 20 have a mark, numbered from 0; later ones give -1, so the 74 problems add
  // up to 20 marks.
  for (int32_t n : shown) marks += ProgressMarkOf(n) >= 0;
  EXPECT_EQ(marks, 20);
  EXPECT_EQ(ProgressMarkOf(1), 0);
  EXPECT_EQ(ProgressMarkOf(20), 19);
  EXPECT_EQ(ProgressMarkOf(21), -1);
  EXPECT_EQ(ProgressMarkOf(74), -1);
}

TEST_F(NextProblemTest, EnterStageStartsAfresh) {
  // Leaves the stage half played: 1 to 15 were shown, the seven even ones are marked cleared, and
  // the last NextProblem has already moved on to 16.
  Play(
      3, kRegularStage, [](int32_t n) { return n % 2 == 0; }, 15);
  EnterStage(lessons, tables, random, 3);
  EXPECT_EQ(lessons.Stage.ProblemNumber, 1);
  EXPECT_EQ(lessons.Stage.CurrentStage, 3);
  EXPECT_TRUE(std::none_of(lessons.Stage.Cleared.begin(), lessons.Stage.Cleared.end(),
                           [](bool c) { return c; }));
}

TEST_F(NextProblemTest, OnlyRegularStagesMoveTheSentenceOrder) {
  MakeContentOrders(lessons.Content, tables, random);
  Play(
      12, kRegularStage, [](int32_t) { return false; }, 5);
  EXPECT_EQ(lessons.Content.ShortIndex, 5);  // entering moved it to 0, then five next problems
  // Kind 21 runs its full twenty problems, yet the index goes from 5 to 6 only.
  Play(12, 21, [](int32_t) { return false; });
  EXPECT_EQ(lessons.Content.ShortIndex, 6);  // in the lesson only the entry moved it
}

// StepStage returns whether the stage changed. A step past either end, or a step of 0, returns
// false and leaves CurrentStage as it was.
TEST(StageStepping, BackAndNextStopAtTheEnds) {
  StageState s;
  s.CurrentStage = 0;
  EXPECT_FALSE(StepStage(s, -1, true));
  EXPECT_EQ(s.CurrentStage, 0);
  s.CurrentStage = 14;
  EXPECT_FALSE(StepStage(s, +1, true));
  EXPECT_EQ(s.CurrentStage, 14);
  EXPECT_TRUE(StepStage(s, -1, true));
  EXPECT_EQ(s.CurrentStage, 13);
  EXPECT_FALSE(StepStage(s, 0, true));
  EXPECT_EQ(s.CurrentStage, 13);
  // Before any stage was chosen, Next leads to the first one.
  s.CurrentStage = -1;
  EXPECT_TRUE(StepStage(s, +1, true));
  EXPECT_EQ(s.CurrentStage, 0);
}

TEST(StageStepping, ChangeOnTheTypingScreenLeavesTheSpecialLesson) {
  struct Case {
    bool onTypingScreen;
    int32_t kind_after;
  };
  for (Case c : {Case{true, kRegularStage}, Case{false, 21}}) {
    StageState s;
    s.CurrentStage = 5;
    s.LessonKind = 21;
    EXPECT_TRUE(StepStage(s, +1, c.onTypingScreen));
    EXPECT_EQ(s.CurrentStage, 6);
    EXPECT_EQ(s.LessonKind, c.kind_after) << c.onTypingScreen;
    // The step above may have replaced the kind, so it is set again to let ChooseStage be judged
    // on its own.
    s.LessonKind = 21;
    EXPECT_TRUE(ChooseStage(s, 2, c.onTypingScreen));
    EXPECT_EQ(s.CurrentStage, 2);
    EXPECT_EQ(s.LessonKind, c.kind_after) << c.onTypingScreen;
  }
  StageState s;
  s.CurrentStage = 4;
  // 15 is one past the last index; a refused choice keeps the old stage.
  EXPECT_FALSE(ChooseStage(s, 15, true));
  EXPECT_FALSE(ChooseStage(s, -1, true));
  EXPECT_EQ(s.CurrentStage, 4);
}

TEST(StageAnnouncement, LinesByInputKindAndLesson) {
  struct Case {
    int32_t stage;
    int32_t kind;
    int32_t input_line;
    int32_t kind_line;
  };
  const Case cases[] = {
      {0, kRegularStage, 511, 520},  {2, kRegularStage, 511, 521}, {3, kRegularStage, 510, 520},
      {4, kRegularStage, 510, 521},  {9, kRegularStage, 512, 520}, {11, kRegularStage, 512, 521},
      {13, kRegularStage, 510, 521}, {10, 30, 512, 522},           {5, kTrainingFromHelp, 510, 522},
  };
  for (const Case& c : cases) {
    StageState s;
    s.CurrentStage = c.stage;
    s.LessonKind = c.kind;
    const StageAnnouncement a = AnnouncementLines(s);
    EXPECT_EQ(a.InputLine, c.input_line) << c.stage;
    EXPECT_EQ(a.KindLine, c.kind_line) << c.stage;
  }
}

}  // namespace
}  // namespace quill
