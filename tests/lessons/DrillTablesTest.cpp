/*
 * Checks the built-in drill and finger cell tables mostly through their structure: repeats,
 * mirrored fingers, reversals and full coverage of the keys. Letter and symbol drills are byte
 * strings that DrillCode turns into keys, while compound drills and cells are texts. Keys looks at
 * the stored bytes, and Problem sends a drill through GenerateProblem to see the characters a
 * learner gets, so several tests compare both sides.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "lessons/LessonState.h"
#include "lessons/LessonTestSupport.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/StageCatalogue.h"
#include "lessons/TDataU.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

using test::Body;
using test::ScriptedRandom;
using test::U8;

// A byte without a key becomes -1 instead of being dropped, so positions stay aligned and the
// check for k >= 0 finds it. Reading through unsigned char keeps bytes such as B4 from turning
// negative.
std::vector<int> Keys(std::string_view drill) {
  std::vector<int> keys;
  for (unsigned char b : drill) {
    auto k = DrillCode(b);
    keys.push_back(k ? *k : -1);
  }
  return keys;
}

// The tables are built once and shared, while each call gets a new LessonState, so no earlier
// problem affects the result. Problem numbers start at 1: drill r is problem r + 1, in stage 0 for
// letters and stage 9 for symbols.
Text Problem(int32_t stage, int32_t n) {
  static const ContentTables tables = BuiltInDrills();
  LessonState lessons;
  lessons.Stage.CurrentStage = stage;
  ScriptedRandom random;
  return GenerateProblem(lessons, tables, random, n);
}

TEST(DrillTables, EveryByteIsAKey) {
  const ContentTables tables = BuiltInDrills();
  for (int r = 0; r < kDrillRecords; ++r) {
    for (const std::string* drill : {&tables.LetterDrills[r], &tables.SymbolDrills[r]}) {
      ASSERT_FALSE(drill->empty()) << r;
      ASSERT_LE(drill->size(), static_cast<size_t>(kDrillCapacity));
      for (int k : Keys(*drill)) {
        EXPECT_GE(k, 0) << r;
        EXPECT_NE(k, unit::kSpaceBar);
        EXPECT_NE(k, unit::kShiftZero);
        EXPECT_NE(k, unit::kEnter);
      }
    }
  }
}

TEST(DrillTables, LetterDrillsPairMirroredFingers) {
  const ContentTables tables = BuiltInDrills();
  // Letter drills use the letters and the four keys ; , . / only.
  const std::set<int> extra = {41, 44, 45, 46};
  for (int r = 0; r < kDrillRecords; ++r)
    for (int k : Keys(tables.LetterDrills[r])) EXPECT_TRUE(k < 26 || extra.count(k)) << r;
  // The "six times, then" drills: a key, its home-row partner and the mirrored pair of the
  // other hand, closed by a a b b a b where a, b are the two reaching keys.
  for (int r : {0, 3, 4, 5, 6, 7, 11, 12, 13, 14, 15}) {
    SCOPED_TRACE(r);
    const std::vector<int> keys = Keys(tables.LetterDrills[r]);
    ASSERT_EQ(keys.size(), 30u);
    // Six rounds of four keys fill positions 0 to 23 and the closing six make 30. Drill 0 is ＧＦＨＪ
    // six times, then ＧＧＨＨＧＨ, so a is Ｇ and b is Ｈ.
    for (int i = 0; i < 24; ++i) EXPECT_EQ(keys[i], keys[i % 4]);
    const int a = keys[0], b = keys[2];
    EXPECT_EQ(std::vector<int>(keys.begin() + 24, keys.end()),
              (std::vector<int>{a, a, b, b, a, b}));
    EXPECT_EQ(FingerOfKey(keys[0]), FingerOfKey(keys[1]));
    EXPECT_EQ(FingerOfKey(keys[2]), FingerOfKey(keys[3]));
    // Fingers are numbered 0 to 7 across both hands, so mirrored fingers add up to 7: Ｇ and Ｆ
    // belong to finger 3, Ｈ and Ｊ to finger 4.
    EXPECT_EQ(FingerOfKey(keys[0]) + FingerOfKey(keys[2]), 7);
  }
  // Drills written twice or four times are their half or quarter repeated.
  for (auto [r, times] :
       std::map<int, int>{{1, 2}, {2, 4}, {8, 2}, {9, 2}, {10, 4}, {16, 2}, {17, 2}, {18, 4}}) {
    const std::string& d = tables.LetterDrills[r];
    // The division rounds down, so a drill whose length is not a multiple of times would be
    // rebuilt too short and fail the comparison.
    const std::string part = d.substr(0, d.size() / times);
    std::string again;
    for (int i = 0; i < times; ++i) again += part;
    EXPECT_EQ(d, again) << r;
  }
}

TEST(DrillTables, WarmupProblemTwentyIsOnePassOverThirtyKeys) {
  const Text body = Body(Problem(0, 20));
  ASSERT_EQ(body.size(), 30u) << U8(body);
  // As many different characters as the text is long means that no key repeats.
  EXPECT_EQ(std::set<char16_t>(body.begin(), body.end()).size(), 30u);
  EXPECT_EQ(U8(body), "ＴＧＢＹＨＮＲＦＶＵＪＭＥＤＣＩＫ、ＷＳＸＯＬ。ＱＡＺＰ；・");
  EXPECT_EQ(U8(Problem(0, 1)), "ＧＦＨＪＧＦＨＪＧＦＨＪＧＦＨＪＧＦＨＪＧＦＨＪＧＧＨＨＧＨ空");
}

TEST(DrillTables, SymbolDrills) {
  const ContentTables tables = BuiltInDrills();
  std::string twenty;
  for (int i = 0; i < 20; ++i) twenty += "！？";
  EXPECT_EQ(U8(Problem(9, 20)), twenty + "空");
  // The bottom-row yen key 円 (byte B4) only in drills 17 and 18, the top-row ￥ (byte 5C)
  // only in 8, 9 and 10.
  for (int r = 0; r < kDrillRecords; ++r) {
    // The byte and the shown character are checked separately, so a wrong entry in the table and a
    // wrong conversion to a glyph both show up. The two yen keys would otherwise be easy to mix
    // up.
    const Text glyphs = Body(Problem(9, r + 1));
    const bool lower = r == 17 || r == 18;
    const bool upper = r == 8 || r == 9 || r == 10;
    EXPECT_EQ(glyphs.find(u'円') != Text::npos, lower) << r;
    EXPECT_EQ(tables.SymbolDrills[r].find('\xB4') != std::string::npos, lower) << r;
    EXPECT_EQ(glyphs.find(u'￥') != Text::npos, upper) << r;
    EXPECT_EQ(tables.SymbolDrills[r].find('\\') != std::string::npos, upper) << r;
  }
  // Drill 8 keeps its lower-case p, which types as Ｐ like the upper-case one.
  const std::string& d8 = tables.SymbolDrills[8];
  EXPECT_NE(d8.find('p'), std::string::npos);
  EXPECT_NE(d8.find('P'), std::string::npos);
  // The cut is in UTF-8 bytes: ten full-width characters of three bytes each make 30.
  EXPECT_EQ(U8(Body(Problem(9, 9))).substr(0, 30), "；Ｐ０ー＾￥＾ー０Ｐ");
  EXPECT_EQ(Body(Problem(9, 9)).size(), 41u);
  EXPECT_EQ(Body(Problem(9, 9)).back(), u'；');
  // Digit drills: every digit four times; symbol drills over the shifted digits likewise.
  for (int r : {1, 2, 3, 5, 6, 7}) {
    const std::vector<int> keys = Keys(tables.SymbolDrills[r]);
    ASSERT_EQ(keys.size(), 40u);
    // Forty keys over ten different ones, four times each, leave no room for a missing or an extra
    // key.
    std::map<int, int> counts;
    for (int k : keys) ++counts[k];
    EXPECT_EQ(counts.size(), 10u) << r;
    for (auto [k, c] : counts) EXPECT_EQ(c, 4) << r << " key " << k;
  }
  // Mirror drills: 3 is 2 reversed, 7 is 6 reversed, and so on.
  auto glyphs = [&](int r) { return Body(Problem(9, r + 1)); };
  // The comparison is on glyphs, not bytes, because different bytes can show the same character,
  // as the two cases of p do.
  for (auto [a, b] : std::map<int, int>{{2, 3}, {6, 7}, {9, 10}, {11, 12}}) {
    Text ra = glyphs(a);
    std::reverse(ra.begin(), ra.end());
    EXPECT_EQ(U8(ra), U8(glyphs(b))) << a;
  }
  // And 14, 16, 18 are 13, 15, 17 with each half of the pattern reversed.
  for (auto [a, len] : std::map<int, size_t>{{13, 6}, {15, 6}, {17, 8}}) {
    const std::string& d = tables.SymbolDrills[a];
    std::string first = d.substr(0, len / 2), second = d.substr(len / 2, len / 2);
    std::reverse(first.begin(), first.end());
    std::reverse(second.begin(), second.end());
    std::string expected;
    for (size_t i = 0; i < d.size() / len; ++i) expected += first + second;
    EXPECT_EQ(tables.SymbolDrills[a + 1], expected) << a;
  }
}

TEST(CompoundDrills, HoldEveryPairInPairListOrder) {
  const ContentTables tables = BuiltInDrills();
  ASSERT_EQ(tables.CompoundDrills.Size(), 20);
  // Joining the drills and comparing them with the pair list catches a missing, doubled or
  // misplaced pair in one step. The even length shows that no two-character pair is split between
  // drills.
  Text all;
  for (int r = 0; r < 20; ++r) {
    const Text& d = tables.CompoundDrills.Record(r);
    EXPECT_LE(ShiftJisByteLength(d), 47u) << r;
    EXPECT_EQ(d.size() % 2, 0u);
    all += d;
  }
  EXPECT_EQ(U8(all), U8(PairList()));
}

TEST(FingerCells, LetterAndSymbolCellsCoverEachFingersKeys) {
  const ContentTables tables = BuiltInDrills();
  ASSERT_EQ(tables.LetterCells.Size(), 8);
  ASSERT_EQ(tables.SymbolCells.Size(), 8);
  for (int f = 0; f < kFingerCount; ++f) {
    SCOPED_TRACE(f);
    std::vector<int> keys;
    for (const TextTable* t : {&tables.LetterCells, &tables.SymbolCells}) {
      const Text& row = t->Record(f);
      EXPECT_LE(ShiftJisByteLength(row), static_cast<size_t>(t->Capacity));
      ASSERT_EQ(row.size() % 2, 0u);
      // A cell is one character and a full-width space, four Shift JIS bytes in total.
      // FingerLesson problems draw by byte offset over such cells, so a missing filler would shift
      // those behind it.
      for (size_t i = 0; i < row.size(); i += 2) {
        EXPECT_EQ(row[i + 1], u'　');
        auto u = UnitOfCharacter(row[i]);
        ASSERT_TRUE(u && *u < kKeyCount) << U8(row);
        keys.push_back(*u);
      }
    }
    // The expected list is derived from FingerOfKey, leaving out the space bar, shifted zero and
    // Enter. Comparing sorted lists instead of sets also catches a key listed twice.
    std::vector<int> expected;
    for (int k = 0; k < kKeyCount; ++k)
      if (FingerOfKey(k) == f && k != unit::kSpaceBar && k != unit::kShiftZero && k != unit::kEnter)
        expected.push_back(k);
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(keys, expected);
  }
  EXPECT_EQ(U8(tables.LetterCells.Record(3)), "Ｒ　Ｆ　Ｖ　Ｔ　Ｇ　Ｂ　");
}

TEST(FingerCells, KanaCellsAreUnits) {
  const ContentTables tables = BuiltInDrills();
  ASSERT_EQ(tables.KanaCells.Size(), 8);
  int pairs = 0;
  for (int f = 0; f < kFingerCount; ++f) {
    const Text& row = tables.KanaCells.Record(f);
    EXPECT_LE(ShiftJisByteLength(row), 76u);
    ASSERT_EQ(row.size() % 2, 0u);
    for (size_t i = 0; i < row.size(); i += 2) {
      const Text cell = row.substr(i, 2);
      // A single kana is padded with a full-width space, while a compound kana fills both places
      // of its cell, as in くぁくぉ, which is two cells.
      std::optional<int> u = row[i + 1] == u'　' ? UnitOfCharacter(row[i]) : UnitOfText(cell);
      ASSERT_TRUE(u) << f << " " << U8(cell);
      // Besides kana, a row may hold the four punctuation keys that the letter drills use as well.
      EXPECT_TRUE(*u >= kFirstKanaUnit || *u == 41 || *u == 44 || *u == 45 || *u == 46) << U8(cell);
      // The comparison adds 1 for a compound kana and 0 otherwise, giving the total over the eight
      // rows.
      pairs += *u >= kFirstPairUnit;
    }
  }
  EXPECT_EQ(pairs, 29);
  // Some kana fill two cells on purpose of the table's layout, so unlike the letter cells this row
  // is compared literally and not as a list of distinct keys.
  EXPECT_EQ(U8(tables.KanaCells.Record(0)),
            "ざ　ざ　ず　ぜ　ぜ　ぞ　だ　さ　さ　わ　わ　くぁくぉあ　あ　ぁ　");
}

}  // namespace
}  // namespace quill
