/*
 * Checks which record a regular lesson shows next in the stages that read prose tables: 12 with
 * short sentences, 13 with long ones, and 8 with a subject and an ending by turns. The synthetic
 * tables carry the record number in their text, so a generated problem names the record it came
 * from. MakeContentOrders must run first, because EnterStage, GenerateProblem and NextProblem then
 * share the orders and indexes in lessons.Content. An order holds numbers counted from behind the
 * table's leading records, and a negative index stands for those leading records.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "lessons/LessonState.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/Random.h"
#include "lessons/StageCatalogue.h"

namespace quill {
namespace {

using test::Body;
using test::TagNumber;
using test::U8;

// GoogleTest builds a fresh fixture for each test, but within one test the positions persist
// between calls of Records, which is how the re-entry tests see what EnterStage does to them.
class ContentPositionsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fixed seed keeps the shuffles the same on every run, so the checks that two orders differ
    // cannot fail by chance now and then.
    random.Seed(4242);
    MakeContentOrders(lessons.Content, tables, random);
  }
  // Plays a regular stage skipping every problem and returns the record numbers shown.
  std::vector<int32_t> Records(int32_t stage, char16_t tag, int count) {
    lessons.Stage.LessonKind = kRegularStage;
    EnterStage(lessons, tables, random, stage);
    std::vector<int32_t> records;
    for (int i = 0; i < count; ++i) {
      const Text body = Body(GenerateProblem(lessons, tables, random, lessons.Stage.ProblemNumber));
      records.push_back(TagNumber(tag, body));
      // TagNumber gives -1 for a text without the tag, so a problem taken from another table fails
      // here and prints its text.
      EXPECT_GE(records.back(), 0) << U8(body);
      // The step to the next problem comes between problems, not after the last one. The index
      // therefore stays on the last record returned, and a second call of Records shows the effect
      // of entering alone.
      if (i + 1 < count) {
        EXPECT_TRUE(NextProblem(lessons, tables, random));
      }
    }
    return records;
  }

  ContentTables tables = test::FullSizeTables();
  TRandom random;
  LessonState lessons;
};

TEST_F(ContentPositionsTest, EnterContentLongSentenceGroups) {
  struct Case {
    int32_t before;
    int32_t after;
  };
  // Groups are five long and -5 to -1 is the introduction. An index on the last line of a group
  // moves to the next group (4 to 5, -1 to 0), while one inside a group returns to its start (3 to
  // 0, -3 to -5, 738 to 735). After 739, the last of 740 positions, comes the introduction at -5.
  const Case cases[] = {{-1, 0}, {-5, -5}, {-3, -5},   {4, 5},     {0, 0},
                        {3, 0},  {9, 10},  {734, 735}, {738, 735}, {739, -5}};
  for (const Case& c : cases) {
    lessons.Content.LongIndex = c.before;
    EnterContent(lessons.Content, tables, random, 13);
    EXPECT_EQ(lessons.Content.LongIndex, c.after) << c.before;
  }
}

TEST_F(ContentPositionsTest, EnterContentOtherStages) {
  // With 500 sentences behind the title, 499 is the last position. The first entry moves from 498
  // onto it, and the second runs past the end, so the index returns to -1 and the order is
  // shuffled again.
  lessons.Content.ShortIndex = 498;
  EnterContent(lessons.Content, tables, random, 12);
  EXPECT_EQ(lessons.Content.ShortIndex, 499);
  const auto before = lessons.Content.ShortOrder.Values;
  EnterContent(lessons.Content, tables, random, 12);
  EXPECT_EQ(lessons.Content.ShortIndex, -1);
  EXPECT_NE(lessons.Content.ShortOrder.Values, before);  // made anew

  // Entering stage 8 resets the toggle so that a subject comes first, but leaves the ending
  // position at 17, so no ending is passed over.
  lessons.Content.CombinationToggle = 1;
  lessons.Content.CombinationIndex = 17;
  EnterContent(lessons.Content, tables, random, 8);
  EXPECT_EQ(lessons.Content.CombinationToggle, 0);
  EXPECT_EQ(lessons.Content.CombinationIndex, 17);

  // Other stages leave every position alone.
  const ContentPositions kept = lessons.Content;
  for (int32_t stage : {0, 5, 7, 9, 14}) EnterContent(lessons.Content, tables, random, stage);
  EXPECT_EQ(lessons.Content.ShortIndex, kept.ShortIndex);
  EXPECT_EQ(lessons.Content.LongIndex, kept.LongIndex);
  EXPECT_EQ(lessons.Content.CombinationToggle, kept.CombinationToggle);
}

TEST_F(ContentPositionsTest, OrdersArePermutationsWithGroupsKeptTogether) {
  auto sorted = [](std::vector<int32_t> v) {
    std::sort(v.begin(), v.end());
    return v;
  };
  // The orders leave out the leading records: 745 - 5 = 740 long, 501 - 1 = 500 short and 116 - 1
  // = 115 endings. Shrinking the vector keeps its prefix 0, 1, 2 and so on, so the sizes must be
  // checked from largest to smallest.
  std::vector<int32_t> all(740);
  std::iota(all.begin(), all.end(), 0);
  EXPECT_EQ(sorted(lessons.Content.LongOrder.Values), all);
  all.resize(500);
  EXPECT_EQ(sorted(lessons.Content.ShortOrder.Values), all);
  all.resize(115);
  EXPECT_EQ(sorted(lessons.Content.EndingOrder.Values), all);
  const auto& longs = lessons.Content.LongOrder.Values;
  // Only whole groups are shuffled: a group begins at a multiple of five and its other four lines
  // follow in table order.
  for (size_t k = 0; k < longs.size(); k += 5) {
    EXPECT_EQ(longs[k] % 5, 0);
    for (int i = 1; i < 5; ++i) EXPECT_EQ(longs[k + i], longs[k] + i);
  }
  // Sentinels lead every order.
  EXPECT_EQ(lessons.Content.EndingOrder.At(-1), -1);
  // A negative position maps to itself, so adding the number of leading records reaches them: for
  // long sentences -5 + 5 is record 0 and -1 + 5 is record 4.
  for (int32_t p = -5; p < 0; ++p) EXPECT_EQ(lessons.Content.LongOrder.At(p), p);
}

TEST_F(ContentPositionsTest, ShortSentencesWrapOntoTheTitle) {
  // Entering moves the index from -1 to 0: 500 shuffled sentences, then record 0, the
  // stage's title, then a new order.
  const auto records = Records(12, u'た', 1002);
  std::vector<int32_t> first(records.begin(), records.begin() + 500);
  std::sort(first.begin(), first.end());
  std::vector<int32_t> expected(500);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(first, expected);
  EXPECT_EQ(records[500], 0);
  std::vector<int32_t> second(records.begin() + 501, records.begin() + 1001);
  std::vector<int32_t> second_sorted = second;
  std::sort(second_sorted.begin(), second_sorted.end());
  EXPECT_EQ(second_sorted, expected);
  EXPECT_NE(second, std::vector<int32_t>(records.begin(), records.begin() + 500));
  EXPECT_EQ(records[1001], 0);
}

TEST_F(ContentPositionsTest, ShortSentenceStageMovesOnAtEachEntry) {
  // Each call shows one problem without advancing, so the first shows position 0 and the second
  // entry moves to position 1. The + 1 steps over the title record.
  const int32_t first = Records(12, u'た', 1)[0];
  const int32_t second = Records(12, u'た', 1)[0];
  EXPECT_EQ(first, lessons.Content.ShortOrder.At(0) + 1);
  EXPECT_EQ(second, lessons.Content.ShortOrder.At(1) + 1);
}

TEST_F(ContentPositionsTest, LongSentencesComeInGroupsThenTheIntroduction) {
  const auto records = Records(13, u'な', 750);
  std::set<int32_t> groups;
  // Record numbers lie five above the order's values because records 0 to 4 are the introduction.
  for (size_t k = 0; k < 740; k += 5) {
    ASSERT_EQ((records[k] - 5) % 5, 0) << k;
    for (int i = 1; i < 5; ++i) EXPECT_EQ(records[k + i], records[k] + i);
    groups.insert((records[k] - 5) / 5);
  }
  // 740 / 5 = 148 different groups in 740 problems means that no group came twice.
  EXPECT_EQ(groups.size(), 148u);
  EXPECT_EQ(std::vector<int32_t>(records.begin() + 740, records.begin() + 745),
            (std::vector<int32_t>{0, 1, 2, 3, 4}));
  EXPECT_EQ((records[745] - 5) % 5, 0);
  // Problem 745, counted from 0, is at position 0 of the new order, so problem 749, the last one,
  // is at position 4.
  EXPECT_EQ(lessons.Content.LongIndex, 4);
}

TEST_F(ContentPositionsTest, ReenteringTheLongStageStartsTheNextGroup) {
  auto a = Records(13, u'な', 3);  // three lines of the first group
  auto b = Records(13, u'な', 2);  // the same group again from its start
  EXPECT_EQ(b[0], a[0]);
  EXPECT_EQ(b[1], a[1]);
  auto c = Records(13, u'な', 5);  // index was 1: back to the group start
  EXPECT_EQ(c[0], a[0]);
  auto d = Records(13, u'な', 1);  // index was 4: the next group
  EXPECT_EQ(d[0], lessons.Content.LongOrder.At(5) + 5);
  EXPECT_NE(d[0], a[0]);
}

TEST_F(ContentPositionsTest, CombinationAlternatesHalves) {
  // NextProblem runs after the last problem too, so five problems leave the toggle on the ending
  // half. The re-entry below has to reset it to get a subject.
  auto halves = [&](int count) {
    std::vector<std::string> kinds;
    for (int i = 0; i < count; ++i) {
      const Text body = Body(GenerateProblem(lessons, tables, random, lessons.Stage.ProblemNumber));
      if (TagNumber(u'お', body) >= 0) {
        kinds.push_back("ending");
      } else {
        // The subject half is a subject, が、, a place and で、. Both marks are two characters long,
        // so the place starts at ga + 2 and nothing may follow de + 2.
        const size_t ga = body.find(u"が、");
        const size_t de = body.find(u"で、");
        EXPECT_GE(TagNumber(u'し', TextView(body).substr(0, ga)), 0) << U8(body);
        EXPECT_GE(TagNumber(u'ば', TextView(body).substr(ga + 2, de - ga - 2)), 0) << U8(body);
        EXPECT_EQ(de + 2, body.size());
        kinds.push_back("subject");
      }
      NextProblem(lessons, tables, random);
    }
    return kinds;
  };
  lessons.Stage.LessonKind = kRegularStage;
  EnterStage(lessons, tables, random, 8);
  EXPECT_EQ(halves(5),
            (std::vector<std::string>{"subject", "ending", "subject", "ending", "subject"}));
  // Leaving after a first half and coming back starts with a first half again.
  EnterStage(lessons, tables, random, 8);
  EXPECT_EQ(halves(2), (std::vector<std::string>{"subject", "ending"}));
}

TEST_F(ContentPositionsTest, EndingsWrapOntoRecordZero) {
  lessons.Stage.LessonKind = kRegularStage;
  EnterStage(lessons, tables, random, 8);
  std::vector<int32_t> endings;
  // Half of the 234 problems are endings: 115 shuffled ones, record 0, and the first of a new
  // order.
  for (int i = 0; i < 2 * 117; ++i) {
    const Text body = Body(GenerateProblem(lessons, tables, random, lessons.Stage.ProblemNumber));
    // The toggle must be read before NextProblem flips it for the following problem.
    if (lessons.Content.CombinationToggle == 1) endings.push_back(TagNumber(u'お', body));
    NextProblem(lessons, tables, random);
  }
  ASSERT_EQ(endings.size(), 117u);
  std::vector<int32_t> first(endings.begin(), endings.begin() + 115);
  std::sort(first.begin(), first.end());
  std::vector<int32_t> expected(115);
  std::iota(expected.begin(), expected.end(), 1);
  EXPECT_EQ(first, expected);
  EXPECT_EQ(endings[115], 0);
  EXPECT_GE(endings[116], 1);
}

TEST(ContentPositionsSmallTables, PartialTablesStillCycle) {
  // Until the full content lands the tables hold a few records; the orders follow.
  ContentTables tables = BuiltInDrills();
  // Four short records leave three behind the title. Twelve long records leave seven behind the
  // introduction, of which one whole group of five counts.
  tables.Short = MakeTable(layout::kShort, test::TaggedRecords(u'た', 4));
  tables.Long = MakeTable(layout::kLong, test::TaggedRecords(u'な', 12));
  TRandom random(3);
  LessonState lessons;
  MakeContentOrders(lessons.Content, tables, random);
  EXPECT_EQ(tables.Short.Count, 3);
  EXPECT_EQ(tables.Long.Count, 5);
  std::vector<int32_t> shorts;
  EnterStage(lessons, tables, random, 12);
  // The problem number stays 1 throughout, so the changing records can come only from
  // AdvanceContent. A round is three sentences and the title, hence record 0 at indexes 3 and 7.
  for (int i = 0; i < 8; ++i) {
    shorts.push_back(TagNumber(u'た', Body(GenerateProblem(lessons, tables, random, 1))));
    AdvanceContent(lessons.Content, tables, random, 12);
  }
  EXPECT_EQ(shorts[3], 0);
  EXPECT_EQ(shorts[7], 0);
  std::vector<int32_t> longs;
  EnterStage(lessons, tables, random, 13);
  for (int i = 0; i < 11; ++i) {
    longs.push_back(TagNumber(u'な', Body(GenerateProblem(lessons, tables, random, 1))));
    AdvanceContent(lessons.Content, tables, random, 13);
  }
  // With a single group the shuffle has nothing to reorder, so the sequence is exact: records 5 to
  // 9, the introduction 0 to 4, then 5 again.
  EXPECT_EQ(longs, (std::vector<int32_t>{5, 6, 7, 8, 9, 0, 1, 2, 3, 4, 5}));
}

}  // namespace
}  // namespace quill
