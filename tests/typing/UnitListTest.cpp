#include <gtest/gtest.h>

#include "typing/UnitList.h"

namespace quill {
namespace {

std::string U8(TextView t) {
  return TextToUtf8(t);
}

// Entries written as text: a unit by its characters, S for ShortN, D for DoubleTsu,
// E for the EndMark, separated by spaces.
std::string Describe(const std::vector<UnitCell>& cells) {
  std::string out;
  for (const UnitCell& c : cells) {
    if (!out.empty()) out += ' ';
    switch (c.entry) {
      case kShortN:
        out += "S";
        break;
      case kDoubleTsu:
        out += "D";
        break;
      case kEndMark:
        out += "E";
        break;
      default:
        out += U8(KanaOfUnit(c.entry));
    }
  }
  return out;
}

TEST(BuildUnitList, CuttingRules) {
  const std::pair<std::u16string_view, const char*> cases[] = {
      {u"しゃ空", "しゃ E 空"},
      {u"かんき空", "か S き E 空"},
      {u"ほんや空", "ほ ん や E 空"},  // や is no follower of a short n
      {u"ほんにゃ空", "ほ ん にゃ E 空"},
      {u"ほんあ空", "ほ ん あ E 空"},
      {u"ほん空", "ほ ん E 空"},  // the end mark is no follower either
      {u"ほん。空", "ほ S 。 E 空"},
      {u"ほんっか空", "ほ S D か E 空"},
      {u"きっと空", "き D と E 空"},
      {u"っっか空", "D っ か E 空"},  // only the first of two っ doubles
      {u"っっっか空", "D っ D か E 空"},
      {u"あっ空", "あ っ E 空"},
      {u"っあ空", "っ あ E 空"},
      {u"っ。空", "っ 。 E 空"},  // no doubling before a symbol
      {u"きゃっきゃ空", "きゃ D きゃ E 空"},
      {u"うぃんどう空", "うぃ S ど う E 空"},
      {u"ＡＢ空", "Ａ Ｂ E 空"},
      {u"漢字空", "Ａ Ａ E 空"},  // characters outside the alphabet count as unit 0
      {u"あ空い空", "あ E 空 い E 空"},
      {u"あい", "あ い"},  // without the end mark there is no EndMark
      {u"", ""},
  };
  RomajiHabits habits;
  for (auto [text, expected] : cases)
    EXPECT_EQ(Describe(BuildUnitList(text, habits)), expected) << U8(text);
}

TEST(BuildUnitList, GuidesFollowThePreferredFormPaddedToTheLongestForm) {
  RomajiHabits habits;
  int shi = *UnitOfText(u"し");
  auto cells = BuildUnitList(u"しっかんき。空", habits);
  ASSERT_EQ(Describe(cells), "し D か S き 。 E 空");
  EXPECT_EQ(U8(cells[0].guide), U8(u"ＳＩ　"));
  EXPECT_EQ(U8(cells[1].guide), U8(u"　"));
  EXPECT_EQ(U8(cells[1].kana), U8(u"っ"));
  EXPECT_EQ(U8(ShownGuide(cells, 1)), U8(u"Ｋ"));
  EXPECT_EQ(U8(cells[3].guide), U8(u"Ｎ　"));
  EXPECT_EQ(U8(cells[3].kana), U8(u"ん"));
  EXPECT_EQ(U8(cells[5].guide), U8(u"。"));
  EXPECT_TRUE(cells[6].guide.empty());
  EXPECT_TRUE(cells[6].kana.empty());

  habits.PreferredForm[shi] = 2;
  habits.PreferredForm[*UnitOfText(u"か")] = 1;
  cells = BuildUnitList(u"しっか空", habits);
  EXPECT_EQ(U8(cells[0].guide), U8(u"ＳＨＩ"));
  EXPECT_EQ(U8(ShownGuide(cells, 1)), U8(u"Ｃ"));
  EXPECT_EQ(U8(RomajiGuide(unit::kN, habits)), U8(u"ＮＮ"));
  EXPECT_EQ(U8(RomajiGuide(unit::kSmallTsu, habits)), U8(u"ＸＴＵ　"));
}

TEST(BuildUnitList, DamagedPreferredFormsShowTheDefault) {
  RomajiHabits habits;
  int ka = *UnitOfText(u"か");
  habits.PreferredForm[ka] = 2;  // か has two forms only
  habits.PreferredForm[0] = -5;
  habits.NNFlag = 7;
  EXPECT_EQ(U8(RomajiGuide(ka, habits)), U8(u"ＫＡ"));
  habits.Sanitize();
  EXPECT_EQ(habits.PreferredForm[ka], 0);
  EXPECT_EQ(habits.PreferredForm[0], 0);
  EXPECT_EQ(habits.NNFlag, 1);
}

TEST(BuildUnitList, OverlongTextIsCutAtTheTextLimit) {
  Text text(300, u'あ');
  auto cells = BuildUnitList(text, RomajiHabits{});
  EXPECT_EQ(cells.size(), kMaxProblemCharacters);
}

TEST(UnitOfEntry, MarksStandForTheirKana) {
  EXPECT_EQ(UnitOfEntry(kShortN), unit::kN);
  EXPECT_EQ(UnitOfEntry(kDoubleTsu), unit::kSmallTsu);
  EXPECT_EQ(UnitOfEntry(kEndMark), unit::kSpaceBar);
  EXPECT_EQ(UnitOfEntry(200), 200);
}

}  // namespace
}  // namespace quill
