/*
 * Checks the text GenerateProblem builds for the regular stages and for the revenge, training,
 * finger and weak-unit lessons. LessonKind and CurrentStage select the source, the problem number
 * often selects between a shuffle pattern and a plain sequence, and the result closes with the
 * mark 空. Tests with a real generator check shapes, ranges and coverage, while ScriptedRandom
 * fixes the draws where the exact text or the range asked for matters. Lists and rank windows are
 * filled in LessonState by hand before a problem is generated.
 */
#include "lessons/ProblemGenerator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "lessons/LessonTestSupport.h"
#include "lessons/Random.h"
#include "lessons/StageCatalogue.h"

namespace quill {
namespace {

using test::Body;
using test::Items;
using test::ScriptedRandom;
using test::TagNumber;
using test::U8;

// The items of a shuffle pattern of n: abcd (n - 1 times), a a b b, abcd.
void ExpectShufflePattern(const std::vector<Text>& items, int32_t n) {
  // n - 1 rounds of four, the doubled a a b b and a last round make 4 * (n - 1) + 8 = 4n + 4
  // items: 32 for n = 7 and 24 for n = 5. The size must be asserted before the items are indexed.
  ASSERT_EQ(items.size(), static_cast<size_t>(4 * n + 4));
  const std::vector<Text> t(items.begin(), items.begin() + 4);
  for (int32_t rep = 0; rep < n - 1; ++rep)
    for (int i = 0; i < 4; ++i) EXPECT_EQ(items[4 * rep + i], t[i]) << rep << " " << i;
  const size_t tail = 4 * (n - 1);
  EXPECT_EQ(items[tail], t[0]);
  EXPECT_EQ(items[tail + 1], t[0]);
  EXPECT_EQ(items[tail + 2], t[1]);
  EXPECT_EQ(items[tail + 3], t[1]);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(items[tail + 4 + i], t[i]);
}

// An item that is not a unit at all gives false, and both ends of the range are included.
bool InUnits(const Text& item, int first, int last) {
  auto u = UnitOfText(item);
  return u && *u >= first && *u <= last;
}

// The seed is fixed and the content orders are made before any problem. Generate sets the stage
// directly, without EnterStage, so asking for a problem does not move the content positions.
class GenerateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    random.Seed(20261218);
    MakeContentOrders(lessons.Content, tables, random);
  }
  Text Generate(int32_t stage, int32_t n, int32_t kind = kRegularStage) {
    lessons.Stage.CurrentStage = stage;
    lessons.Stage.LessonKind = kind;
    return GenerateProblem(lessons, tables, random, n);
  }

  ContentTables tables = test::FullSizeTables();
  TRandom random;
  LessonState lessons;
};

TEST(ShufflePattern, BuildsThePatternFromFourDraws) {
  int calls = 0;
  const Text letters = u"ＷＸＹＺ";
  // The source is asked four times whatever n is, and the pattern reuses those four answers.
  // Drawing anew for each place would break the repetition.
  Text t = ShufflePattern(7, [&] { return Text(1, letters[calls++ % 4]); });
  EXPECT_EQ(calls, 4);
  EXPECT_EQ(U8(t), "ＷＸＹＺＷＸＹＺＷＸＹＺＷＸＹＺＷＸＹＺＷＸＹＺＷＷＸＸＷＸＹＺ");
  calls = 0;
  // Items of different lengths show that the pattern doubles and repeats whole draws, not
  // characters. The array has four entries, one for each allowed draw.
  const Text pairs[] = {u"きゃ", u"あ", u"ぴょ", u"ん"};
  t = ShufflePattern(5, [&] { return pairs[calls++]; });
  ExpectShufflePattern(Items(t), 5);
}

TEST_F(GenerateTest, ShapesOfTheDrawnStages) {
  struct Case {
    int32_t stage;
    int32_t problem;
    int32_t shuffle;  // the shuffle pattern's n, or 0 for a plain sequence
    size_t items;
    int first_unit;
    int last_unit;
  };
  // Stages 1 and 10 are shown with a shuffle of 7, which is 32 items, and stages 2 and 11 with 27
  // plain ones. Stages 3, 4 and 6 use a shuffle of 5, which is 24 items, for odd problems and 21
  // plain ones for even problems. The unit ranges are letters 0 to 25, symbols 26 to 70, basic
  // kana 72 to 143 and compound kana 153 to 271.
  const Case cases[] = {
      {1, 1, 7, 32, 0, 25},    {1, 2, 7, 32, 0, 25},    {2, 1, 0, 27, 0, 25},
      {2, 2, 0, 27, 0, 25},    {3, 3, 5, 24, 72, 143},  {4, 4, 0, 21, 72, 143},
      {6, 1, 5, 24, 153, 271}, {6, 2, 0, 21, 153, 271}, {6, 19, 5, 24, 153, 271},
      {10, 5, 7, 32, 26, 70},  {11, 6, 0, 27, 26, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "stage " << c.stage << " problem " << c.problem);
    // The contents are random, so each shape is checked on twenty problems.
    for (int rep = 0; rep < 20; ++rep) {
      const Text body = Body(Generate(c.stage, c.problem));
      const auto items = Items(body);
      ASSERT_EQ(items.size(), c.items) << U8(body);
      for (const Text& item : items) {
        ASSERT_TRUE(InUnits(item, c.first_unit, c.last_unit)) << U8(item);
        // The range 26 to 70 spans 45 numbers but only 43 are drawn as symbols, so the range check
        // alone is too weak here.
        if (c.stage >= 10) {
          const int u = *UnitOfText(item);
          EXPECT_TRUE(IsSymbolKey(u)) << U8(item);
        }
      }
      if (c.shuffle) ExpectShufflePattern(items, c.shuffle);
    }
  }
}

TEST_F(GenerateTest, DrawsCoverTheWholeRange) {
  // Random letters reach every letter, random symbols every symbol key, kana every basic kana.
  std::set<int> letters, symbols, kana, pairs;
  // Two hundred problems give 5400 letters and symbols each and 4200 kana and pairs each. Even the
  // largest set, 271 - 153 + 1 = 119 pairs, gets about 35 draws per member, so a unit not seen
  // points to a range that is too narrow.
  for (int i = 0; i < 200; ++i) {
    for (const Text& t : Items(Body(Generate(2, 1)))) letters.insert(*UnitOfText(t));
    for (const Text& t : Items(Body(Generate(11, 1)))) symbols.insert(*UnitOfText(t));
    for (const Text& t : Items(Body(Generate(4, 1)))) kana.insert(*UnitOfText(t));
    for (const Text& t : Items(Body(Generate(6, 2)))) pairs.insert(*UnitOfText(t));
  }
  EXPECT_EQ(letters.size(), 26u);
  EXPECT_EQ(symbols.size(), 43u);
  EXPECT_EQ(kana.size(), 72u);
  EXPECT_EQ(pairs.size(), 119u);
}

TEST_F(GenerateTest, CompoundDrillIsWrittenTwice) {
  for (int32_t n = 1; n <= 20; ++n) {
    const Text body = Body(Generate(5, n));
    const Text& drill = tables.CompoundDrills.Record(n - 1);
    // A record number outside the table reads as an empty text, and two empty texts would satisfy
    // the comparison below.
    ASSERT_FALSE(drill.empty());
    EXPECT_EQ(body, drill + drill) << n;
  }
}

TEST_F(GenerateTest, CreditsAreReadInProblemOrder) {
  for (int32_t n : {1, 2, 20, 21, 74})
    EXPECT_EQ(TagNumber(u'く', Body(Generate(14, n))), n - 1) << n;
}

TEST_F(GenerateTest, WordsFourPerProblem) {
  for (int32_t n = 1; n <= 6; ++n) {
    const Text body = Body(Generate(7, n));
    ASSERT_EQ(body.back(), u'。');
    std::vector<Text> words;
    size_t start = 0;
    // A word ends at 、 or 。, and the next one starts right behind the mark, so three commas and
    // the full stop must give four words.
    for (size_t i = 0; i < body.size(); ++i) {
      if (body[i] == u'、' || body[i] == u'。') {
        words.push_back(body.substr(start, i - start));
        start = i + 1;
      }
    }
    ASSERT_EQ(words.size(), 4u) << U8(body);
    for (const Text& w : words) {
      const int32_t r = TagNumber(u'ご', w);
      EXPECT_GE(r, 0);
      EXPECT_LT(r, 7640);
    }
    // Odd problems draw one word and write it four times.
    if (n % 2 == 1) {
      EXPECT_TRUE(
          std::all_of(words.begin(), words.end(), [&](const Text& w) { return w == words[0]; }));
    }
  }
  // Even problems draw four words independently: over a few problems they differ.
  bool differed = false;
  for (int i = 0; i < 5 && !differed; ++i) {
    const Text body = Body(Generate(7, 2));
    differed = body.substr(0, body.find(u'、')) != body.substr(body.rfind(u'、') + 1);
  }
  EXPECT_TRUE(differed);
}

TEST_F(GenerateTest, EveryProblemEndsWithTheEndMarkWithinTheByteLimit) {
  // Real content as built in, and the synthetic full-size tables.
  const ContentTables* sources[] = {&BuiltInContent(), &tables};
  // The revenge list, the training texts and the rank windows need contents, or the lesson kinds
  // that read them would have little to show. Small kana, っ, compound kana and symbols are mixed
  // in to cover items of different lengths.
  lessons.RevengeTexts = {u"ゃ", u"っ", u"きょ", u"Ａ", u"；", u"ヴぉ"};
  lessons.Training = {u"ぴょ", u"；", {u"ぴゃ", u"ひょ", u"ぽ"}};
  for (auto& level : lessons.Rank.Units)
    for (auto& measure : level)
      for (int c = 0; c < kRankCategories; ++c)
        for (int j = 0; j < kRankUnits; ++j)
          measure[c][j] = static_cast<int16_t>(c == 2 ? 153 + 9 * j : 72 + j);
  std::vector<int32_t> kinds = {
      kRegularStage, kTrainingFromHelp, kTrainingFromWeak, 0, 1, 2, 3, 10, 11, 12, 13, 30};
  for (int32_t k = kFingerLessonFirst; k <= kFingerLessonLast; ++k) kinds.push_back(k);
  for (const ContentTables* source : sources) {
    // The orders depend on the table sizes, so they are made again for each source. Orders made
    // for larger tables could name records that the current one does not have.
    MakeContentOrders(lessons.Content, *source, random);
    for (int32_t kind : kinds) {
      for (int32_t stage = 0; stage < kStageCount; ++stage) {
        lessons.Stage.CurrentStage = stage;
        lessons.Stage.LessonKind = kind;
        // The stage and kind are set before entering, and ProblemCount then reads the same state
        // to bound the loop.
        EnterStage(lessons, *source, random, stage);
        const int32_t count = ProblemCount(lessons.Stage);
        for (int32_t n = 1; n <= count; ++n) {
          const Text t = GenerateProblem(lessons, *source, random, n);
          SCOPED_TRACE(testing::Message() << "kind " << kind << " stage " << stage << " problem "
                                          << n << " " << U8(t));
          ASSERT_FALSE(t.empty());
          EXPECT_EQ(t.back(), u'空');
          // Finding the first 空 at the last place shows that it occurs once and nowhere inside the
          // text.
          EXPECT_EQ(t.find(u'空'), t.size() - 1);
          // The full-width space is the filler of the finger cells and must not reach the learner.
          EXPECT_EQ(t.find(u'　'), Text::npos);
          EXPECT_EQ(t.find(u'実'), Text::npos);
          // Anything outside the alphabet would be typed as unit 0.
          for (char16_t ch : t)
            EXPECT_NE(CharacterList().find(ch), TextView::npos) << U8(Text(1, ch));
          EXPECT_LE(ShiftJisByteLength(t), 255u);
          EXPECT_EQ(lessons.Stage.ProblemNumber, n);
          // The regular kind moves on through the content between problems, so the loop sees
          // successive records and not one record again and again.
          if (kind == kRegularStage && n < count)
            AdvanceContent(lessons.Content, *source, random, stage);
        }
      }
    }
  }
}

TEST_F(GenerateTest, OverlongTextIsCutBeforeTheEndMark) {
  lessons.Training = {u"ぴょ", u"；", {}};
  lessons.Training.TrainingText = Text(60, u'あ');  // far more than a unit text
  const Text t = Generate(3, 1, kTrainingFromHelp);
  // The characters take two Shift JIS bytes each, so 255 bytes hold 127 of them: 126 from the text
  // and the end mark, 254 bytes in total. Cutting before adding the mark keeps it from being lost.
  EXPECT_EQ(ShiftJisByteLength(t), 254u);
  EXPECT_EQ(t.back(), u'空');
}

TEST(RevengeItem, SmallKanaAreGuarded) {
  struct Case {
    const char16_t* entry;
    const char16_t* item;
  };
  // A small kana behind another kana could join it, as し and ゃ would read as しゃ, so ！ is put in
  // front. っ acts on what follows and gets its ！ behind. Compound kana such as きゃ are complete and
  // stay as they are.
  const Case cases[] = {
      {u"ゃ", u"！ゃ"}, {u"ぁ", u"！ぁ"}, {u"ょ", u"！ょ"}, {u"ぃ", u"！ぃ"}, {u"ぅ", u"！ぅ"},
      {u"ゅ", u"！ゅ"}, {u"ぇ", u"！ぇ"}, {u"ぉ", u"！ぉ"}, {u"っ", u"っ！"}, {u"きゃ", u"きゃ"},
      {u"あ", u"あ"},   {u"Ａ", u"Ａ"},   {u"ん", u"ん"},
  };
  for (const Case& c : cases) EXPECT_EQ(U8(RevengeItem(c.entry)), U8(c.item)) << U8(c.entry);
}

TEST(RevengeLesson, ProblemsOneAndTwoFollowTheList) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  ScriptedRandom random;
  lessons.Stage.CurrentStage = 4;
  lessons.Stage.LessonKind = kRevengeLesson;
  lessons.RevengeTexts = {u"ゃ", u"し", u"っ"};
  // Problem 1 writes the list once in order and problem 2 writes each entry twice. The guard is
  // part of the entry, so ゃ becomes ！ゃ！ゃ in the second.
  EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 1)), "！ゃしっ！空");
  EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 2)), "！ゃ！ゃししっ！っ！空");
  EXPECT_TRUE(random.Asked.empty());
  EXPECT_EQ(lessons.PreviousRevengeDraw, -1);  // the first two problems draw nothing
}

TEST(RevengeLesson, RandomProblemsAvoidRepeatingTheLastDraw) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  lessons.Stage.CurrentStage = 4;
  lessons.Stage.LessonKind = kRevengeLesson;
  lessons.RevengeTexts = {u"か", u"き", u"く"};
  {
    // 1, then 1 again is drawn anew as 2; 2, 2, 0 gives 0.
    ScriptedRandom random({1, 1, 2, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1, 2, 0, 1});
    const Text t = GenerateProblem(lessons, tables, random, 3);
    // Fifteen single-character items and the end mark. Two draws are rejected as repeats, so 17 of
    // the 18 scripted values are used and the last accepted one is 0, which the next problem has
    // to avoid.
    ASSERT_EQ(t.size(), 16u);
    EXPECT_EQ(U8(t.substr(0, 3)), "きくか");
    for (size_t i = 1; i + 1 < t.size(); ++i) EXPECT_NE(t[i], t[i - 1]) << U8(t);
  }
  {
    // A generator stuck on one value: each item is drawn at most eleven times, and the
    // previous draw carries over from the last problem (0 above).
    ScriptedRandom random({0});
    const Text t = GenerateProblem(lessons, tables, random, 4);
    EXPECT_EQ(U8(t), "かかかかかかかかかかかかかかかか空");
    // An even problem draws eight items and writes each twice. Here every draw is 0, equal to the
    // previous one, so an item uses its first draw and ten more before the repeat is accepted: 8 *
    // 11 = 88. Without that limit the loop would not end.
    EXPECT_EQ(random.Asked.size(), 8u * 11u);
    EXPECT_TRUE(
        std::all_of(random.Asked.begin(), random.Asked.end(), [](int32_t n) { return n == 3; }));
  }
  {
    // No value equals the one before it, and the first differs from the 0 left by the last
    // problem, so eight draws are enough. Index 2 is く, 0 is か and 1 is き.
    ScriptedRandom random({2, 0, 1, 0, 2, 1, 0, 2});
    const Text t = GenerateProblem(lessons, tables, random, 6);
    EXPECT_EQ(U8(t), "くくかかききかかくくききかかくく空");
  }
}

TEST(RevengeLesson, EmptyListGivesEmptyProblems) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  ScriptedRandom random;
  lessons.Stage.CurrentStage = 4;
  lessons.Stage.LessonKind = kRevengeLesson;
  // The numbers cover both the problems that follow the list and those that draw from it. With
  // nothing to show, the end mark alone remains.
  for (int32_t n = 1; n <= 4; ++n) EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, n)), "空");
}

TEST(TrainingLesson, TextsWithAndWithoutATrainingList) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  lessons.Stage.CurrentStage = 3;
  for (int32_t kind : {kTrainingFromHelp, kTrainingFromWeak}) {
    lessons.Stage.LessonKind = kind;
    lessons.Training = {u"し", u"；", {}};
    ScriptedRandom random;
    std::string odd, even;
    // Odd problems write the text and its partner 16 times, 32 characters here. Even problems
    // write the text twice before the partner, ten times over, 30 characters here.
    for (int i = 0; i < 16; ++i) odd += "し；";
    for (int i = 0; i < 10; ++i) even += "しし；";
    EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 1)), odd + "空");
    EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 2)), even + "空");
    EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 19)), odd + "空");
    EXPECT_TRUE(random.Asked.empty());
    // Ten pairs of three romaji letters would run past the board: nine fit.
    lessons.Training = {u"ちゃ", u"；", {}};
    std::string wide;
    for (int i = 0; i < 9; ++i) wide += "ちゃちゃ；";
    EXPECT_EQ(U8(GenerateProblem(lessons, tables, random, 2)), wide + "空");

    // With a list, an even problem makes eight groups of text, partner, drawn entry and partner.
    // The draws 1, 0, 2 give しゃ, ち, ち. The doubled ち stays in the list, so the range asked for is
    // 3 and ち comes up from two indexes.
    lessons.Training = {u"；", u"・", {u"ち", u"しゃ", u"ち"}};
    ScriptedRandom drawn({1, 0, 2, 1, 1, 0, 0, 2});
    EXPECT_EQ(U8(GenerateProblem(lessons, tables, drawn, 2)),
              "；・しゃ・；・ち・；・ち・；・しゃ・；・しゃ・；・ち・；・ち・；・ち・空");
    EXPECT_EQ(drawn.Asked, std::vector<int32_t>(8, 3));
  }
}

TEST(FingerLesson, RowsByInputKindAndSymbolsFlag) {
  ContentTables tables = BuiltInDrills();
  struct Case {
    int32_t stage;
    int32_t finger;
    int32_t row_bytes;  // the range of the cell draw
  };
  // A cell is four bytes, so the range is the number of cells times four: stage 3 with finger 0
  // has 16 kana cells and asks for 64. Where symbols take part, the letter or kana row is entered
  // twice before the symbol row, as in (16 + 16 + 2) * 4 = 136, which makes symbols rarer.
  const Case cases[] = {
      {0, 0, 3 * 4},               // letter cells
      {3, 0, 16 * 4},              // kana cells
      {9, 7, (3 + 3 + 19) * 4},    // letter cells twice and symbol cells
      {14, 0, (16 + 16 + 2) * 4},  // the credits stage: kana twice and symbols
      {12, 4, (19 + 19 + 4) * 4},
  };
  for (const Case& c : cases) {
    LessonState lessons;
    lessons.Stage.CurrentStage = c.stage;
    lessons.Stage.LessonKind = kFingerLessonFirst + c.finger;
    ScriptedRandom random;
    const Text t = GenerateProblem(lessons, tables, random, 2);
    // Problem 2 is a plain sequence with one draw for each of its 21 items.
    ASSERT_EQ(random.Asked.size(), 21u);
    EXPECT_EQ(random.Asked[0], c.row_bytes) << c.stage;
  }
}

TEST(FingerLesson, CellsGiveSingleCharactersOrCompoundKana) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  lessons.Stage.CurrentStage = 14;
  lessons.Stage.LessonKind = kFingerLessonFirst + 0;
  // Kana row of finger 0 is ざ ざ ず ぜ ぜ ぞ だ さ さ わ わ くぁ くぉ あ あ ぁ, then again, then
  // １ ！. Byte offsets: cell k is drawn by any value 4k..4k+3.
  ScriptedRandom random({0 * 4 + 3, 11 * 4 + 2, 15 * 4, 7 * 4 + 1});
  const Text t = GenerateProblem(lessons, tables, random, 1);
  // Shuffle slots: ざ くぁ ぁ さ
  EXPECT_EQ(U8(t), "ざくぁぁさざくぁぁさざくぁぁさざくぁぁさざざくぁくぁざくぁぁさ空");
  // 129 / 4 is cell 32, １, and 135 / 4 is cell 33, ！. 112 / 4 is cell 28, which is cell 12 of the
  // second kana copy, くぉ. When the script runs out it keeps answering 135, so the remaining items
  // are ！.
  ScriptedRandom more({32 * 4 + 1, 33 * 4 + 3, 16 * 4 + 12 * 4, 135});
  const Text u = GenerateProblem(lessons, tables, more, 2);
  EXPECT_EQ(U8(u.substr(0, 5)), "１！くぉ！");
  EXPECT_EQ(Items(Body(u)).size(), 21u);
}

TEST(WeakTwelveLesson, DrawsFromTheSelectedRankWindow) {
  ContentTables tables = BuiltInDrills();
  LessonState lessons;
  lessons.Stage.CurrentStage = 6;
  // Every window holds units no other window holds, so the source of each item shows.
  for (int l = 0; l < kRankLevels; ++l)
    for (int m = 0; m < kRankMeasures; ++m)
      for (int c = 0; c < kRankCategories; ++c)
        for (int j = 0; j < kRankUnits; ++j)
          lessons.Rank.Units[l][m][c][j] =
              static_cast<int16_t>(((l * 2 + m) * 4 + c) * 12 % 272 + j);
  struct Case {
    int32_t kind;
    int32_t level;
  };
  TRandom random(7);
  for (Case c : {Case{0, 0}, Case{1, 3}, Case{2, 7}, Case{3, 5}, Case{10, 0}, Case{11, 2},
                 Case{12, 7}, Case{13, 1}}) {
    lessons.Stage.LessonKind = c.kind;
    lessons.RankLevel = c.level;
    // The tens digit of the kind picks the measure and the ones digit the category, while the
    // level comes from RankLevel. Kind 11 at level 2 reads measure 1, category 1, whose first unit
    // is ((2 * 2 + 1) * 4 + 1) * 12 = 252.
    const auto& window = lessons.Rank.Units[c.level][c.kind / 10][c.kind % 10];
    std::set<int> allowed(window.begin(), window.end());
    for (int32_t n : {1, 2}) {
      const Text t = GenerateProblem(lessons, tables, random, n);
      // Items are single units; the window's units here are all single characters or pairs.
      std::vector<int> units;
      // The text is split by matching the window's own units at position i and stepping over the
      // match. The bound stops before the end mark.
      for (size_t i = 0; i + 1 < t.size();) {
        bool found = false;
        for (int u : allowed) {
          const Text k = KanaOfUnit(u);
          if (t.compare(i, k.size(), k) == 0) {
            units.push_back(u);
            i += k.size();
            found = true;
            break;
          }
        }
        // The assertion also ends the test when nothing matches. Otherwise i would stay where it
        // is and the loop would go on forever.
        ASSERT_TRUE(found) << c.kind << " " << U8(t);
      }
      // The odd problem is a shuffle of 5 with 4 * 5 + 4 = 24 items, the even one a plain sequence
      // of 21.
      EXPECT_EQ(units.size(), n == 1 ? 24u : 21u) << c.kind;
    }
  }
}

}  // namespace
}  // namespace quill
