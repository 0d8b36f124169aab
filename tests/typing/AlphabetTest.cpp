// Properties of the alphabet and its tables that catch transcription slips.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "platform/VirtualKeys.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

// Checks the unit numbering, the romaji forms, the key and drill-code mappings and the character
// sets against lists and rules written out here. Units run in blocks: keys first, then single kana
// from 72, small kana from 144 and two-kana pairs from 153, and many of the expected numbers below
// rest on that order. Where it can, a test derives the answer by a second route, such as a kana's
// vowel from its column, so that a slip in one table shows up against another. U8() turns text
// into UTF-8 so that failure messages are readable.
std::string U8(TextView t) {
  return TextToUtf8(t);
}

// The character list as one string, written independently of the per-unit table.
constexpr std::u16string_view kCharacterListAsWritten =
    u"ＡＢＣＤＥＦＧＨＩＪＫＬＭ"
    u"ＮＯＰＱＲＳＴＵＶＷＸＹＺ"
    u"０１２３４５６７８９ー＾￥＠「；：」、。・"
    u"円空"
    u"！”＃＄％＆’（）"
    u"　"
    u"＝～｜‘｛＋＊｝＜＞？＿"
    u"実"
    u"あかさたなはまやらわがざだばぱ"
    u"いきしちにひみりぎじぢびぴ"
    u"うくすつぬふむゆるヴぐずづぶぷ"
    u"えけせてねへめれげぜでべぺ"
    u"おこそとのほもよろをごぞどぼぽん"
    u"ぁゃぃぅっゅぇぉょ";

TEST(Alphabet, CharacterListMatchesTheWrittenList) {
  EXPECT_EQ(U8(CharacterList()), U8(kCharacterListAsWritten));
  ASSERT_EQ(CharacterList().size(), static_cast<std::size_t>(kCharacterCount));
  // A unit below kCharacterCount is also an index into the character list, and the lookup must
  // return to the same unit, which fails if a character appears twice.
  for (int u = 0; u < kCharacterCount; ++u) {
    EXPECT_EQ(KanaOfUnit(u), Text(1, CharacterList()[u]));
    EXPECT_EQ(UnitOfText(KanaOfUnit(u)), u);
  }
  // The key glyphs are the head of the same list, so a key index can serve as a unit number
  // without conversion.
  for (int u = 0; u < kKeyCount; ++u) EXPECT_EQ(KeyGlyph(u), CharacterList()[u]);
}

TEST(Alphabet, ColumnBoundaries) {
  // Mostly the first and last kana of each vowel column. A character dropped or added in one
  // column shifts the start of the next: the a-column ends at 86, so い must be 87.
  const std::pair<int, std::u16string_view> cases[] = {
      {72, u"あ"},  {81, u"わ"},  {86, u"ぱ"},  {87, u"い"},  {99, u"ぴ"},  {100, u"う"},
      {109, u"ヴ"}, {114, u"ぷ"}, {115, u"え"}, {127, u"ぺ"}, {128, u"お"}, {137, u"を"},
      {143, u"ん"}, {144, u"ぁ"}, {148, u"っ"}, {152, u"ょ"},
  };
  for (auto [u, kana] : cases) EXPECT_EQ(U8(KanaOfUnit(u)), U8(kana)) << u;
}

TEST(Alphabet, PairBoundariesAndParts) {
  // First and last pair of each consonant group, so a group of the wrong length moves the numbers
  // of all groups after it.
  const std::pair<int, std::u16string_view> cases[] = {
      {153, u"いぇ"}, {161, u"ヴぉ"}, {162, u"きゃ"}, {174, u"くょ"}, {175, u"しゃ"},
      {184, u"すぉ"}, {185, u"ちゃ"}, {198, u"てょ"}, {199, u"とぁ"}, {208, u"にょ"},
      {209, u"ひゃ"}, {221, u"ふょ"}, {222, u"みゃ"}, {231, u"りょ"}, {232, u"ぎゃ"},
      {241, u"ぐぉ"}, {242, u"じゃ"}, {251, u"ぢょ"}, {252, u"でゃ"}, {261, u"どぉ"},
      {262, u"びゃ"}, {271, u"ぴょ"},
  };
  for (auto [u, kana] : cases) {
    EXPECT_EQ(U8(KanaOfUnit(u)), U8(kana)) << u;
    EXPECT_EQ(UnitOfText(kana), u);
  }
  // き is 88 and ゃ is 145; the parts are unit numbers of single kana, not positions inside the
  // pair.
  EXPECT_EQ(PairParts(162), std::make_pair(88, 145));   // きゃ
  EXPECT_EQ(PairParts(158), std::make_pair(109, 144));  // ヴぁ

  std::set<Text> seen;
  for (int u = kFirstPairUnit; u < kUnitCount; ++u) {
    auto [a, b] = PairParts(u);
    EXPECT_GE(a, kFirstKanaUnit);
    // The first half is a full-size kana, never a small one, so the two halves come from separate
    // ranges.
    EXPECT_LT(a, kFirstSmallKanaUnit) << u;
    EXPECT_GE(b, kFirstSmallKanaUnit) << u;  // every pair ends in a small kana
    EXPECT_EQ(KanaOfUnit(a) + KanaOfUnit(b), KanaOfUnit(u));
    EXPECT_TRUE(seen.insert(KanaOfUnit(u)).second) << "duplicate pair " << U8(KanaOfUnit(u));
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kPairCount));
  // Two kana that form no listed pair, a kanji outside the list and empty text all give no unit.
  EXPECT_FALSE(UnitOfText(u"かき").has_value());
  EXPECT_FALSE(UnitOfText(u"漢").has_value());
  EXPECT_FALSE(UnitOfText(u"").has_value());
}

// The vowel a kana ends in, found from its place in the character list rather than
// from the romaji table.
char VowelOfSingle(int u) {
  // The ranges are the vowel columns of the character list. The o-range stops at 142 because 143
  // is ん, which has no vowel and falls through to '?'.
  if (u >= 72 && u <= 86) return 'a';
  if (u >= 87 && u <= 99) return 'i';
  if (u >= 100 && u <= 114) return 'u';
  if (u >= 115 && u <= 127) return 'e';
  if (u >= 128 && u <= 142) return 'o';
  // Small kana aren't laid out in the same five columns, so they are looked up by character; っ
  // counts as u because its forms end in tsu or tu.
  static const std::map<char16_t, char> small = {{u'ぁ', 'a'}, {u'ゃ', 'a'}, {u'ぃ', 'i'},
                                                 {u'ぅ', 'u'}, {u'っ', 'u'}, {u'ゅ', 'u'},
                                                 {u'ぇ', 'e'}, {u'ぉ', 'o'}, {u'ょ', 'o'}};
  auto it = small.find(CharacterList()[u]);
  return it == small.end() ? '?' : it->second;
}

// Key indexes 0 to 25 are the letters A to Z. Any other key is written as an apostrophe, as in the
// N’ form of ん.
std::string Ascii(const RomajiForm& f) {
  std::string s;
  for (int i = 0; i < f.length; ++i)
    s += f.keys[i] < 26 ? static_cast<char>('a' + f.keys[i]) : '\'';
  return s;
}

TEST(RomajiTable, EveryKanaFormEndsInTheVowelOfItsKana) {
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u) {
    // The forms of ん are NN, N’ and XN, none of which ends in a vowel.
    if (u == unit::kN) continue;
    // A pair sounds with the vowel of its small second kana: きゃ is き and ゃ, so its forms must end
    // in a.
    char vowel = u < kFirstPairUnit ? VowelOfSingle(u) : VowelOfSingle(PairParts(u).second);
    int count = 0;
    for (const RomajiForm& f : FormsOf(u)) {
      if (f.Empty()) continue;
      ++count;
      std::string a = Ascii(f);
      EXPECT_EQ(a.back(), vowel) << U8(KanaOfUnit(u)) << " " << a;
      // Every glyph but the vowel is a consonant, except the vowel-only forms.
      for (std::size_t i = 0; i + 1 < a.size(); ++i)
        EXPECT_EQ(std::string("aeiou").find(a[i]), std::string::npos)
            << U8(KanaOfUnit(u)) << " " << a;
    }
    // Without this a unit whose slots were all empty would pass, since the loop would have nothing
    // to check.
    EXPECT_GE(count, 1) << u;
  }
}

TEST(RomajiTable, SlotsAreFilledFromSlotZero) {
  for (int u = 0; u < kUnitCount; ++u) {
    const RomajiForms& forms = FormsOf(u);
    EXPECT_FALSE(forms[0].Empty()) << u;
    for (int s = 1; s < kSlotCount; ++s) {
      // Comparing neighbours is enough: once one slot is empty the next must be too, and so on to
      // the last, so readers may stop at the first gap.
      if (forms[s - 1].Empty()) {
        EXPECT_TRUE(forms[s].Empty()) << u;
      }
    }
  }
}

TEST(RomajiTable, NoKanaFormIsAPrefixOfAnotherAndEachNamesOneUnit) {
  std::map<std::string, int> owner;
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u)
    for (const RomajiForm& f : FormsOf(u))
      if (!f.Empty()) {
        // emplace leaves an existing entry alone, so a repeated form is caught whether the first
        // owner was another unit or this same one.
        auto [it, fresh] = owner.emplace(Ascii(f), u);
        EXPECT_TRUE(fresh) << Ascii(f) << " belongs to " << it->second << " and " << u;
      }
  // A form that began a longer one would already be complete before the longer one could be told
  // apart. Equal strings are left out because each string is a prefix of itself.
  for (const auto& [a, ua] : owner)
    for (const auto& [b, ub] : owner)
      if (a != b && b.compare(0, a.size(), a) == 0)
        ADD_FAILURE() << a << " (" << ua << ") is a prefix of " << b << " (" << ub << ")";
}

TEST(RomajiTable, SpotForms) {
  // The forms are joined in slot order, so this fixes the order as well as the content. ￥ and 円
  // accept each other's key, each with its own first.
  const std::pair<std::u16string_view, std::u16string_view> cases[] = {
      {u"し", u"ＳＩ|ＣＩ|ＳＨＩ"},
      {u"ん", u"ＮＮ|Ｎ’|ＸＮ"},
      {u"っ", u"ＸＴＵ|ＬＴＵ|ＬＴＳＵ"},
      {u"う", u"Ｕ|ＷＵ|ＷＨＵ"},
      {u"ふ", u"ＦＵ|ＨＵ"},
      {u"ちゃ", u"ＴＹＡ|ＣＨＡ|ＣＹＡ"},
      {u"じゃ", u"ＪＡ|ＪＹＡ|ＺＹＡ"},
      {u"くぃ", u"ＱＩ|ＱＷＩ|ＱＹＩ"},
      {u"ぃ", u"ＸＩ|ＬＩ|ＬＹＩ"},
      {u"￥", u"￥|円"},
      {u"円", u"円|￥"},
      {u"。", u"。"},
      {u"Ｋ", u"Ｋ"},
  };
  for (auto [kana, expected] : cases) {
    auto u = UnitOfText(kana);
    ASSERT_TRUE(u.has_value());
    Text joined;
    for (const RomajiForm& f : FormsOf(*u))
      if (!f.Empty()) joined += (joined.empty() ? u"" : u"|") + FormText(f);
    EXPECT_EQ(U8(joined), U8(expected));
  }
}

TEST(RomajiTable, MaxFormLength) {
  // The four keys come from LTSU; し reaches three through SHI.
  EXPECT_EQ(MaxFormLength(unit::kSmallTsu), 4);
  EXPECT_EQ(MaxFormLength(unit::kN), 2);
  EXPECT_EQ(MaxFormLength(*UnitOfText(u"し")), 3);
  EXPECT_EQ(MaxFormLength(*UnitOfText(u"あ")), 1);
  EXPECT_EQ(MaxFormLength(*UnitOfText(u"しゃ")), 3);
  for (int u = 0; u < kKeyCount; ++u) EXPECT_EQ(MaxFormLength(u), 1) << u;
  // Units just outside the range at either end give 0 and must not index the table.
  EXPECT_EQ(MaxFormLength(-1), 0);
  EXPECT_EQ(MaxFormLength(kUnitCount), 0);
}

TEST(Keyboard, KeyIndexOfKey) {
  // A case with no key carries glyph 0, which is not compared.
  struct Case {
    int vk;
    bool shift;
    std::optional<int> key;
    char16_t glyph;
  };
  // Shift changes nothing for letters or the numeric pad, but it does for the digit row: '0' is 26
  // alone and 58 with Shift, while numpad 0 is 26 both ways.
  const Case cases[] = {
      {'A', false, 0, u'Ａ'},
      {'A', true, 0, u'Ａ'},
      {'Z', true, 25, u'Ｚ'},
      {'0', false, 26, u'０'},
      {'0', true, 58, u'　'},
      {'1', false, 27, u'１'},
      {'1', true, 49, u'！'},
      {'2', true, 50, u'”'},
      {'7', true, 55, u'’'},
      {'9', true, 57, u'）'},
      {vk::kNumpad0, false, 26, u'０'},
      {vk::kNumpad0, true, 26, u'０'},
      {vk::kNumpad0 + 9, true, 35, u'９'},
      {vk::kOemMinus, false, 36, u'ー'},
      {vk::kOemMinus, true, 59, u'＝'},
      {vk::kOem7, false, 37, u'＾'},
      {vk::kOem7, true, 60, u'～'},
      {vk::kOem5, false, 38, u'￥'},
      {vk::kOem5, true, 61, u'｜'},
      {vk::kOem3, false, 39, u'＠'},
      {vk::kOem3, true, 62, u'‘'},
      {vk::kOem4, false, 40, u'「'},
      {vk::kOem4, true, 63, u'｛'},
      {vk::kOemPlus, false, 41, u'；'},
      {vk::kOemPlus, true, 64, u'＋'},
      {vk::kOem1, false, 42, u'：'},
      {vk::kOem1, true, 65, u'＊'},
      {vk::kOem6, false, 43, u'」'},
      {vk::kOem6, true, 66, u'｝'},
      {vk::kOemComma, false, 44, u'、'},
      {vk::kOemComma, true, 67, u'＜'},
      {vk::kOemPeriod, false, 45, u'。'},
      {vk::kOemPeriod, true, 68, u'＞'},
      {vk::kOem2, false, 46, u'・'},
      {vk::kOem2, true, 69, u'？'},
      {vk::kOem102, false, 47, u'円'},
      {vk::kOem102, true, 70, u'＿'},
      {vk::kSpace, false, std::nullopt, 0},
      {vk::kReturn, false, std::nullopt, 0},
      {vk::kEscape, false, std::nullopt, 0},
      {vk::kF1, false, std::nullopt, 0},
      {vk::kMultiply, false, std::nullopt, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(KeyIndexOfKey(c.vk, c.shift), c.key) << std::hex << c.vk << " shift " << c.shift;
    if (c.key) {
      EXPECT_EQ(KeyGlyph(*c.key), c.glyph);
    }
  }
  // No key yields the space bar's or Enter's unit.
  for (int v = 0; v < 256; ++v)
    for (bool s : {false, true}) {
      auto k = KeyIndexOfKey(v, s);
      if (k) {
        EXPECT_NE(*k, unit::kSpaceBar);
        EXPECT_NE(*k, unit::kEnter);
      }
    }
}

TEST(Keyboard, FingersFollowTheKeyboardColumns) {
  // Column digit of every key on the JIS keyboard, and the column-to-finger rule.
  const std::pair<std::u16string_view, int> columns[] = {
      {u"ＱＡＺ１！", 1}, {u"ＷＳＸ２”", 2},    {u"ＥＤＣ３＃", 3},
      {u"ＲＦＶ４＄", 4}, {u"ＴＧＢ５％", 5},   {u"ＹＨＮ６＆", 6},
      {u"ＵＪＭ７’", 7},  {u"ＩＫ８、（＜", 8}, {u"ＯＬ９。）＞", 9},
  };
  // Indexed by the column digit. Columns 4 and 5 share finger 3, and 6 and 7 share finger 4, so R
  // and T are typed by the same finger.
  const int fingerOfColumn[10] = {7, 0, 1, 2, 3, 3, 4, 4, 5, 6};
  std::map<int, int> expected;
  for (auto [keys, column] : columns)
    for (char16_t c : keys) expected[*UnitOfCharacter(c)] = fingerOfColumn[column];
  for (int k = 0; k < kKeyCount; ++k) {
    // Asks count() first because operator[] would insert 0 for an unlisted key, and 0 is a real
    // finger.
    int want = expected.count(k) ? expected[k] : 7;  // every other key is the right little finger's
    EXPECT_EQ(FingerOfKey(k), want) << U8(Text(1, KeyGlyph(k)));
  }
}

TEST(Drill, Codes) {
  // Both letter cases give the same key, while symbols name the key with its Shift state: '1'
  // would be 27 and '!' is 49. Space, 0x7F and the other unmapped bytes give nothing.
  const std::pair<int, std::optional<int>> cases[] = {
      {'A', 0},
      {'a', 0},
      {'Z', 25},
      {'z', 25},
      {'0', 26},
      {'9', 35},
      {'-', 36},
      {'^', 37},
      {0x5C, 38},
      {'@', 39},
      {'[', 40},
      {';', 41},
      {':', 42},
      {']', 43},
      {',', 44},
      {'.', 45},
      {'/', 46},
      {0xB4, 47},
      {'!', 49},
      {'"', 50},
      {'\'', 55},
      {')', 57},
      {'=', 59},
      {'~', 60},
      {'|', 61},
      {'`', 62},
      {'{', 63},
      {'+', 64},
      {'*', 65},
      {'}', 66},
      {'<', 67},
      {'>', 68},
      {'?', 69},
      {'_', 70},
      {' ', std::nullopt},
      {0x7F, std::nullopt},
      {0x80, std::nullopt},
      {0xFF, std::nullopt},
  };
  for (auto [byte, key] : cases) EXPECT_EQ(DrillCode(static_cast<std::uint8_t>(byte)), key) << byte;
  // The other direction: the table above can't show that a key was forgotten, so the keys reached
  // by all 256 bytes are compared with the full set.
  std::set<int> reached;
  for (int b = 0; b < 256; ++b)
    if (auto k = DrillCode(static_cast<std::uint8_t>(b))) reached.insert(*k);
  std::set<int> all;
  for (int k = 0; k < kKeyCount; ++k)
    if (k != unit::kSpaceBar && k != unit::kShiftZero && k != unit::kEnter) all.insert(k);
  EXPECT_EQ(reached, all);  // every typed key has a code; 48, 58 and 71 have none

  EXPECT_EQ(U8(DrillToGlyphs(std::string_view("Ab\\\xB4!?"))), U8(u"ＡＢ￥円！？"));
  // The wide-text overload takes U+FF74 where the byte overload takes 0xB4, its code in JIS X
  // 0201, and both give 円.
  EXPECT_EQ(U8(DrillToGlyphs(TextView(u"a\\\uFF74_"))), U8(u"Ａ￥円＿"));
  EXPECT_EQ(U8(DrillToGlyphs(std::string_view("a b"))),
            U8(u"ＡＢ"));  // a byte without a key is dropped
}

TEST(CharacterSets, SymbolKeys) {
  EXPECT_EQ(
      U8(SymbolKeys()),
      U8(u"０１２３４５６７８９ー＾￥＠「；：」、。・円！”＃＄％＆’（）＝～｜‘｛＋＊｝＜＞？＿"));
  // The 72 key units less 26 letters and less 空, the full-width space and 実 leave 43.
  EXPECT_EQ(SymbolKeys().size(), 43u);
  for (int u = 0; u < kUnitCount; ++u)
    EXPECT_EQ(IsSymbolKey(u), SymbolKeys().find(KanaOfUnit(u)) != TextView::npos && u < kKeyCount)
        << u;
}

TEST(CharacterSets, FollowersOfShortNAndDoubleTsu) {
  // After a single n these would be read differently: n and a make な, n and y lead to にゃ, and a
  // second n is ん itself.
  const Text notAfterShortN = u"あいうえおなにぬねのやゆよん";
  // A shorter list than the one above: the な and や rows may follow a doubled key although a short
  // n can't stand before them.
  const Text notAfterDouble = u"あいうえおん";
  for (int u = 0; u < kCharacterCount; ++u) {
    char16_t c = CharacterList()[u];
    bool kana = u >= kFirstKanaUnit;
    EXPECT_EQ(IsShortNFollower(c), IsSymbolKey(u) || (kana && notAfterShortN.find(c) == Text::npos))
        << U8(Text(1, c));
    EXPECT_EQ(IsDoubleFollower(c), kana && notAfterDouble.find(c) == Text::npos) << U8(Text(1, c));
  }
  EXPECT_EQ(ShortNFollowers().size(), 43u + 67u);  // every kana but 14
  // Symbols come first in the follower list, in the order of SymbolKeys(), and the kana come after
  // them.
  EXPECT_EQ(ShortNFollowers().substr(0, 43), SymbolKeys());
  // There are 81 single kana, from 72 to 152, and six are excluded.
  EXPECT_EQ(DoubleFollowers().size(), 75u);
  for (char16_t c : ShortNFollowers()) EXPECT_TRUE(IsShortNFollower(c));
  for (char16_t c : DoubleFollowers()) EXPECT_TRUE(IsDoubleFollower(c));
  EXPECT_FALSE(IsShortNFollower(u'空'));
  EXPECT_FALSE(IsDoubleFollower(u'空'));
}

TEST(CharacterSets, FreeModeLists) {
  auto n = FreeNList();
  // The 43 symbols and 19 consonants; N and Y are missing from the 21 consonants for the reasons
  // given below.
  ASSERT_EQ(n.size(), 62u);
  for (std::size_t i = 0; i < 43; ++i) {
    EXPECT_EQ(n[i][0], unit::kLetterN);
    EXPECT_EQ(KeyGlyph(n[i][1]), SymbolKeys()[i]);
  }
  Text consonants;
  for (std::size_t i = 43; i < n.size(); ++i) consonants += KeyGlyph(n[i][1]);
  EXPECT_EQ(U8(consonants), U8(u"ＢＣＤＦＧＨＪＫＬＭＰＱＲＳＴＶＷＸＺ"));
  EXPECT_TRUE(IsInFreeNList(unit::kLetterN, 10));   // n k
  EXPECT_FALSE(IsInFreeNList(unit::kLetterN, 13));  // n n is ん itself
  EXPECT_FALSE(IsInFreeNList(unit::kLetterN, 24));  // n y continues to にゃ

  auto d = FreeDoubleList();
  ASSERT_EQ(d.size(), 21u);
  Text doubled;
  for (const auto& e : d) {
    // Each entry is the same key twice. Unlike the list for n, this one holds all 21 consonants, N
    // and Y included.
    EXPECT_EQ(e[0], e[1]);
    doubled += KeyGlyph(e[0]);
  }
  EXPECT_EQ(U8(doubled), U8(u"ＢＣＤＦＧＨＪＫＬＭＮＰＱＲＳＴＶＷＸＹＺ"));
  EXPECT_TRUE(IsInFreeDoubleList(16, 16));  // q q
  EXPECT_FALSE(IsInFreeDoubleList(0, 0));   // a a
  EXPECT_FALSE(IsInFreeDoubleList(10, 11));
}

TEST(LimitLevel, ListsAreNestedWithTheirSteps) {
  const std::size_t sizes[] = {36, 59, 75, 119};
  const int steps[] = {3, 7, 10, 12};
  for (int l = 0; l < kLimitLevelCount; ++l) {
    auto list = LimitList(l);
    EXPECT_EQ(list.size(), sizes[l]);
    EXPECT_EQ(LimitWindowStep(l), steps[l]);
    // A set drops repeats, so equal sizes prove that no unit is listed twice.
    std::set<int> distinct(list.begin(), list.end());
    EXPECT_EQ(distinct.size(), list.size());
    for (int u : list) {
      EXPECT_GE(u, kFirstPairUnit);
      EXPECT_LT(u, kUnitCount);
      EXPECT_TRUE(IsInLimitList(l, u));
      // Whatever is in a level must be in each higher level too, so raising the level never takes
      // a pair away.
      for (int higher = l; higher < kLimitLevelCount; ++higher)
        EXPECT_TRUE(IsInLimitList(higher, u));
    }
  }
  // The common compounds: the ゃゅょ of the i-column consonants.
  for (int u : LimitList(0)) {
    // The second character of a pair is its small kana.
    char16_t small = KanaOfUnit(u)[1];
    EXPECT_TRUE(small == u'ゃ' || small == u'ゅ' || small == u'ょ') << U8(KanaOfUnit(u));
  }
  EXPECT_TRUE(IsInLimitList(1, *UnitOfText(u"ヴぉ")));
  EXPECT_FALSE(IsInLimitList(1, *UnitOfText(u"いぇ")));
  EXPECT_TRUE(IsInLimitList(2, *UnitOfText(u"どぅ")));
  EXPECT_FALSE(IsInLimitList(2, *UnitOfText(u"くゃ")));
  // Single kana belong to no level, not even the widest.
  EXPECT_FALSE(IsInLimitList(3, *UnitOfText(u"か")));
}

TEST(LimitLevel, StepsWrap) {
  EXPECT_EQ(StepLimitLevel(3, 1), 0);
  EXPECT_EQ(StepLimitLevel(0, -1), 3);
  EXPECT_EQ(StepLimitLevel(1, 1), 2);
  EXPECT_EQ(StepLimitLevel(2, -1), 1);
  // The out-of-range 99 is replaced by the default before the step is added, rather than being
  // stepped and wrapped itself.
  EXPECT_EQ(StepLimitLevel(99, 1),
            kDefaultLimitLevel + 1);  // a bad saved level reads as the default
}

}  // namespace
}  // namespace quill
