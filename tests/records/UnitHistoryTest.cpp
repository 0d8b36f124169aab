// What the history window derives from one unit's records.
#include <gtest/gtest.h>

#include "records/UnitHistory.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

// A text without a unit fails the test but yields 0, so the remaining checks still run.
int UnitOf(TextView t) {
  const std::optional<int> u = UnitOfText(t);
  EXPECT_TRUE(u) << "no unit";
  return u.value_or(0);
}

TEST(UnitHistory, RingsAreReadOldestFirstWithoutEmptySlots) {
  // The position names the newest slot, so reading starts just after it and wraps around; slots
  // holding 0 are empty and skipped. An outcome of 1 is a completion and a miss is 2 plus the
  // wrong key, so key 5 is stored as 7.
  UnitRecord r;
  // Written at slots 254, 255, 0 and 1: slot 1 is the newest.
  r.Outcomes[254] = 1;
  r.Outcomes[255] = 2 + 5;
  r.Outcomes[0] = 1;
  r.Outcomes[1] = 2 + 9;
  r.OutcomePos = 1;
  EXPECT_EQ(OutcomesOldestFirst(r), (std::vector<uint8_t>{1, 7, 1, 11}));
  r.Speeds[63] = 300;
  r.Speeds[0] = 250;
  r.SpeedPos = 0;
  EXPECT_EQ(SpeedsOldestFirst(r), (std::vector<uint16_t>{300, 250}));
  EXPECT_TRUE(OutcomesOldestFirst(UnitRecord{}).empty());
}

TEST(UnitHistory, TheRankingCountsWrongKeysMostFirst) {
  // Key 3 twice, key 10 three times, key 0 twice, and completions.
  const std::vector<uint8_t> outcomes = {1, 5, 12, 1, 12, 2, 5, 12, 2, 1};
  // Ranking undoes that offset: the three 12s are key 10, the two 5s key 3 and the two 2s key 0.
  // The 1s are completions and are not counted.
  const MissRanking r = RankMisses(outcomes);
  EXPECT_EQ(r[0], (MissRankEntry{10, 3}));
  // Equal counts in key order.
  EXPECT_EQ(r[1], (MissRankEntry{0, 2}));
  EXPECT_EQ(r[2], (MissRankEntry{3, 2}));
  for (size_t i = 3; i < r.size(); ++i) EXPECT_EQ(r[i].Count, 0);
  // More than nine wrong keys: the nine most frequent.
  std::vector<uint8_t> many;
  // Key k is missed k + 1 times, so key 11 leads with 12 and key 3 comes ninth with 4; keys 0 to 2
  // drop out.
  for (int k = 0; k < 12; ++k)
    for (int n = 0; n <= k; ++n) many.push_back(static_cast<uint8_t>(2 + k));
  const MissRanking top = RankMisses(many);
  EXPECT_EQ(top.front(), (MissRankEntry{11, 12}));
  EXPECT_EQ(top.back(), (MissRankEntry{3, 4}));
}

// A step of five counts usable keys, not numbers: from 44 it passes 45, 46, 49 and 50 to reach 51.
// The units form a ring, so 271 is followed by 0.
TEST(UnitHistory, SteppingSkipsTheKeysWithoutACharacter) {
  struct Case {
    int from, delta, to;
  } cases[] = {
      {46, 1, 49}, {49, -1, 46},  // the lower yen key and the space bar
      {57, 1, 59}, {59, -1, 57},  // Shift with 0
      {70, 1, 72}, {72, -1, 70},  // Enter
      {271, 1, 0}, {0, -1, 271}, {270, 5, 3}, {3, -5, 270}, {44, 5, 51}, {100, 5, 105}, {47, 1, 49},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StepUnit(c.from, c.delta), c.to) << c.from << " " << c.delta;
}

TEST(UnitHistory, ScaleAndReadOuts) {
  // The scale is held at both ends: 0 is drawn like 1, and anything above 1200 like 1200.
  EXPECT_EQ(SpeedGraphY(1), 407);
  EXPECT_EQ(SpeedGraphY(0), 407);
  EXPECT_EQ(SpeedGraphY(600), 454);
  EXPECT_EQ(SpeedGraphY(1200), 503);
  EXPECT_EQ(SpeedGraphY(9999), 503);
  EXPECT_EQ(AccuracyFourDigits(9876), "98.76");
  EXPECT_EQ(AccuracyFourDigits(0), "00.00");
  EXPECT_EQ(AccuracyFourDigits(5), "00.05");
  EXPECT_EQ(SpeedFourDigits(345), "0`345");
  EXPECT_EQ(SpeedFourDigits(9999), "9`999");
}

// A key missed twice gives two items in the plain case. A consonant inside the spelling or the
// unit's own last vowel doubles that to four, and the first letter gives none. Another vowel gives
// four of the combined kana and two of the vowel itself.
TEST(UnitHistory, TrainingListFromTheWrongKeys) {
  const int shi = UnitOf(u"し");
  const Text shiForm = u"ＳＨＩ";
  struct Case {
    const char* what;
    int unit;
    Text form;
    int key;
    std::vector<Text> items;
  } cases[] = {
      {"a consonant not in the spelling", shi, shiForm, 10, {u"き", u"き"}},     // ＫＩ
      {"a consonant inside it", shi, shiForm, 7, {u"ひ", u"ひ", u"ひ", u"ひ"}},  // ＨＩ twice
      {"its first letter", shi, shiForm, 18, {}},
      {"another vowel", shi, shiForm, 0, {u"しゃ", u"しゃ", u"しゃ", u"しゃ", u"あ", u"あ"}},
      {"its own last vowel", UnitOf(u"か"), u"ＫＡ", 0, {u"あ", u"あ", u"あ", u"あ"}},
      {"a symbol", shi, shiForm, 38, {u"￥", u"￥"}},
      {"a wrong key of a key", UnitOf(u"Ｆ"), u"Ｆ", 9, {u"Ｊ", u"Ｊ"}},
  };
  for (const Case& c : cases) {
    // The entries left at zero have a count of 0 and add no items, so each case shows the effect
    // of a single key.
    MissRanking r{};
    r[0] = MissRankEntry{c.key, 2};
    const TrainingSource t = BuildTraining(c.unit, r, c.form);
    EXPECT_EQ(t.TrainingText, KanaOfUnit(c.unit)) << c.what;
    EXPECT_EQ(t.Items, c.items) << c.what;
  }
  EXPECT_TRUE(BuildTraining(shi, MissRanking{}, shiForm).Items.empty());
  EXPECT_EQ(BuildTraining(shi, MissRanking{}, shiForm).Separator, u"；");
  // The usual separator could not be told from the trained character when the unit is ； itself, so
  // another takes its place; ： gets the same treatment.
  EXPECT_EQ(BuildTraining(UnitOf(u"；"), MissRanking{}, u"；").Separator, u"・");
  EXPECT_EQ(BuildTraining(UnitOf(u"："), MissRanking{}, u"：").Separator, u"・");
}

}  // namespace
}  // namespace quill
