// The practice content as the program will embed it: counts, lengths, alphabet and
// typability of every record, the word groups and the fixed records.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "typing/Alphabet.h"
#include "typing/Text.h"
#include "typing/UnitList.h"

namespace quill {
namespace {

// Reads the practice text files into lists of records and checks every rule the tables must meet:
// counts, lengths, Shift_JIS size, typability, order and fixed lines. ReadRecords feeds all tests
// except the self-check of TypingFault, which cuts a record with the program's own BuildUnitList
// and names the first obstacle it meets. The two helpers for kana serve the word and order checks.
// Most checks use EXPECT, so one run reports every bad record; ASSERT stands where a later line
// would index into something empty or missing.
std::vector<Text> ReadRecords(const std::string& name) {
  std::ifstream in(std::string(QUILL_CONTENT_DIR) + "/" + name, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  std::string data = bytes.str();
  std::vector<Text> records;
  // A file that cannot be opened also ends here with no bytes, so it shows up as a wrong record
  // count or an empty list in the tests.
  if (data.empty()) return records;
  EXPECT_EQ(data.back(), '\n') << name << " lacks its final line end";
  // The final line end closes the last record. Left in place it would make the loop add an empty
  // record after it.
  if (data.back() == '\n') data.pop_back();
  std::size_t start = 0;
  while (true) {
    std::size_t end = data.find('\n', start);
    // At the last record end is npos; end - start is then larger than what is left and substr
    // stops at the end of the data.
    records.push_back(Utf8ToText(data.substr(start, end - start)));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return records;
}

std::string Show(const Text& t) {
  return TextToUtf8(t);
}

// Why a record cannot be typed, or empty: a character outside the alphabet, one of the
// marks that never appear in a problem, or a unit the cutter could not type.
std::string TypingFault(const Text& record) {
  // Checked before the cut, so that a bad character is reported as such and not as a strange unit
  // later.
  for (char16_t c : record) {
    auto u = UnitOfCharacter(c);
    if (!u) return "character outside the alphabet";
    // These marks have units of their own, so the alphabet test above lets them through.
    if (*u == unit::kSpaceBar || *u == unit::kShiftZero || *u == unit::kEnter)
      return "a mark that never appears in a problem";
  }
  RomajiHabits habits;
  // The end mark is added here because the records are stored without it; the cutter is given the
  // text as a finished problem.
  auto cells = BuildUnitList(record + u"空", habits);
  // The end mark must be the last cell but one. The size is tested first because cells.size() - 2
  // would wrap round on a shorter list.
  if (cells.size() < 2 || cells[cells.size() - 2].entry != kEndMark) return "no end mark";
  // Covers the cells of the record alone, leaving out the end mark and the cell behind it.
  for (std::size_t i = 0; i + 2 < cells.size(); ++i) {
    const UnitCell& cell = cells[i];
    int u = UnitOfEntry(cell.entry);
    // Unit 0 belongs to the letter Ａ, so any other kana arriving with 0 was not recognised by the
    // cutter.
    if (u == 0 && cell.kana != u"Ａ") return "cut into unit 0";
    if (FormsOf(u)[0].Empty()) return "a unit without romaji form";
    if (cell.guide.empty()) return "a unit without guide";
  }
  return {};
}

// Tests the checker itself with good and bad samples, since an empty answer from it is what the
// table test takes as proof.
TEST(ContentTypingFault, FindsRecordsThatCannotBeTyped) {
  EXPECT_EQ(TypingFault(u"みかん"), "");
  EXPECT_EQ(TypingFault(u"ヴぁいおりん、ＡＢＣ！"), "");
  EXPECT_EQ(TypingFault(u"きっぷ"), "");
  EXPECT_NE(TypingFault(u"カメラ"), "");    // katakana other than ヴ
  EXPECT_NE(TypingFault(u"はな　び"), "");  // the full-width space
  EXPECT_NE(TypingFault(u"そら空"), "");    // the end mark inside a text
  EXPECT_NE(TypingFault(u"ゎかめ"), "");    // a small kana the alphabet lacks
  EXPECT_NE(TypingFault(u"食べる"), "");    // kanji
}

// Limits for one content file. Lengths count characters, while the capacity counts Shift_JIS
// bytes, two to a character: 31 characters in a key sentence fill its 62 bytes exactly.
struct TableSpec {
  const char* file;
  std::size_t records;
  std::size_t minChars;
  std::size_t maxChars;
  std::size_t capacityBytes;  // record capacity of the program's table
};

// A content file that gains or loses records needs its count changed here; for words.txt the
// lengths expected in ContentWords must add up to the same 7640.
const TableSpec kTables[] = {
    {"words.txt", 7640, 3, 7, 16},       {"subjects.txt", 100, 4, 13, 26},
    {"places.txt", 70, 5, 14, 30},       {"endings.txt", 116, 16, 40, 90},
    {"short.txt", 501, 5, 40, 80},       {"long.txt", 745, 10, 43, 90},
    {"credits.txt", 74, 3, 40, 90},      {"keysentences0.txt", 7, 1, 31, 62},
    {"keysentences1.txt", 8, 1, 31, 62}, {"keysentences2.txt", 5, 1, 31, 62},
    {"keysentences3.txt", 6, 1, 31, 62},
};

TEST(ContentTables, CountsLengthsAndTypability) {
  for (const TableSpec& table : kTables) {
    SCOPED_TRACE(table.file);
    std::vector<Text> records = ReadRecords(table.file);
    EXPECT_EQ(records.size(), table.records);
    for (std::size_t i = 0; i < records.size(); ++i) {
      const Text& r = records[i];
      SCOPED_TRACE("record " + std::to_string(i) + " " + Show(r));
      EXPECT_GE(r.size(), table.minChars);
      EXPECT_LE(r.size(), table.maxChars);
      // Every character must take two bytes, which rules out single-byte ones such as ASCII. A
      // word of 7 characters thus needs 14 of its 16 bytes.
      EXPECT_EQ(ShiftJisByteLength(r), 2 * r.size());
      EXPECT_LE(ShiftJisByteLength(r), table.capacityBytes);
      EXPECT_EQ(TypingFault(r), "");
    }
  }
}

// The range runs from small ぁ to ん and so takes in kana that the alphabet lacks, such as ゎ; those
// are left to TypingFault.
bool IsWordCharacter(char16_t c) {
  return (c >= u'ぁ' && c <= u'ん') || c == u'ヴ' || c == u'ー';
}

// Words must stand in blocks by first kana, in the order of the groups string. The position of
// each initial may stay equal or rise from word to word, never fall.
TEST(ContentWords, GroupsLengthsAndNoDuplicates) {
  const std::u16string groups =
      u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよ"
      u"らりるれろわがぎぐげござじずぜぞだでどばびぶべぼぱぴぷぺぽヴ";
  ASSERT_EQ(groups.size(), 68u);
  std::vector<Text> words = ReadRecords("words.txt");
  std::set<Text> seen;
  std::map<std::size_t, int> perLength;
  std::map<char16_t, int> perGroup;
  std::size_t lastGroup = 0;
  for (const Text& w : words) {
    SCOPED_TRACE(Show(w));
    ASSERT_FALSE(w.empty());
    EXPECT_TRUE(seen.insert(w).second) << "duplicate word";
    EXPECT_TRUE(std::all_of(w.begin(), w.end(), IsWordCharacter)) << "not a hiragana word";
    ++perLength[w.size()];
    std::size_t g = groups.find(w[0]);
    // Stops the test here, because npos stored in lastGroup would make every following word look
    // out of order.
    ASSERT_NE(g, std::u16string::npos) << "initial outside the groups";
    EXPECT_GE(g, lastGroup) << "out of group order";
    lastGroup = g;
    ++perGroup[w[0]];
  }
  // The five counts add up to 7640, the number of records expected of words.txt.
  const std::map<std::size_t, int> expected = {{3, 851}, {4, 2243}, {5, 2144}, {6, 1558}, {7, 844}};
  EXPECT_EQ(perLength, expected);
  for (char16_t g : groups) {
    // A group without words is inserted as 0; it would pass the test for tens and is caught by the
    // minimum of 20.
    int n = perGroup[g];
    SCOPED_TRACE(Show(Text(1, g)) + " holds " + std::to_string(n));
    EXPECT_EQ(n % 10, 0);
    EXPECT_GE(n, 20);
    EXPECT_LE(n, 140);
  }
  EXPECT_EQ(perGroup[u'ヴ'], 20);
}

// Plain kana in gojuon order first, the voiced and p-sound kana after.
int FirstKanaRank(char16_t c) {
  // Plain kana rank 0 to 43 and voiced ones from 100, so が (100) comes after わ (43). Anything else
  // gets 1000 and sorts last.
  const std::u16string plain =
      u"あいうえおかきくけこさしすせそたちつてとなにぬねのはひふへほまみむめもやゆよらりるれろわ";
  const std::u16string voiced = u"がぎぐげござじずぜぞだぢづでどばびぶべぼぱぴぷぺぽヴ";
  if (auto p = plain.find(c); p != std::u16string::npos) return static_cast<int>(p);
  if (auto p = voiced.find(c); p != std::u16string::npos) return 100 + static_cast<int>(p);
  return 1000;
}

TEST(ContentCombinations, OrderedByFirstKanaAndEndingsEndWithFullStop) {
  for (const char* file : {"subjects.txt", "places.txt", "endings.txt"}) {
    SCOPED_TRACE(file);
    std::vector<Text> records = ReadRecords(file);
    // Compares neighbours only, which is enough for the whole order; equal ranks are allowed, so
    // records sharing a first kana may stand in any order.
    for (std::size_t i = 1; i < records.size(); ++i) {
      EXPECT_LE(FirstKanaRank(records[i - 1][0]), FirstKanaRank(records[i][0]))
          << Show(records[i - 1]) << " before " << Show(records[i]);
    }
  }
  for (const Text& e : ReadRecords("endings.txt")) EXPECT_EQ(e.back(), u'。') << Show(e);
  // A whole combination sentence stays within one problem text's budget per half.
  for (const Text& s : ReadRecords("subjects.txt"))
    for (const Text& p : ReadRecords("places.txt"))
      ASSERT_LE(s.size() + p.size() + 4, kMaxProblemCharacters - 1);
}

TEST(ContentSentences, FixedRecords) {
  std::vector<Text> shortSentences = ReadRecords("short.txt");
  ASSERT_FALSE(shortSentences.empty());
  EXPECT_EQ(shortSentences[0], u"「はお！」");
  std::vector<Text> longSentences = ReadRecords("long.txt");
  ASSERT_FALSE(longSentences.empty());
  EXPECT_EQ(longSentences[0],
            u"たいぴんぐのれんしゅうは、１にち２０～３０ぷんていどがさいてきです。");
  for (std::size_t i = 1; i < shortSentences.size(); ++i) {
    EXPECT_TRUE(std::none_of(shortSentences[i].begin(), shortSentences[i].end(),
                             [](char16_t c) { return c >= u'Ａ' && c <= u'Ｚ'; }))
        << "short sentences use kana, digits and symbols: " << Show(shortSentences[i]);
  }
}

TEST(ContentSentences, StageSampleIsAFragmentOfALongSentence) {
  std::vector<Text> sample = ReadRecords("stage13sample.txt");
  ASSERT_EQ(sample.size(), 1u);
  EXPECT_LE(ShiftJisByteLength(sample[0]), 127u);
  EXPECT_EQ(TypingFault(sample[0]), "");
  std::vector<Text> longSentences = ReadRecords("long.txt");
  // The first five long sentences do not count as a source; the sample must be found inside a
  // later one.
  EXPECT_TRUE(std::any_of(longSentences.begin() + 5, longSentences.end(),
                          [&](const Text& l) { return l.find(sample[0]) != Text::npos; }));
}

TEST(ContentCredits, LineShapes) {
  std::vector<Text> lines = ReadRecords("credits.txt");
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines.front()[0], u'｛') << "the credits open with a heading";
  int headings = 0;
  int roles = 0;
  int pauses = 0;
  // The order of the branches decides the kind of a line: heading, then pause made of ・ alone,
  // then role and name. A line with a comma that ends in a sentence mark is speech to the player,
  // not a role.
  for (const Text& l : lines) {
    SCOPED_TRACE(Show(l));
    if (l.front() == u'｛') {
      EXPECT_EQ(l.back(), u'｝');
      EXPECT_GE(l.size(), 3u);
      ++headings;
    } else if (std::all_of(l.begin(), l.end(), [](char16_t c) { return c == u'・'; })) {
      ++pauses;
    } else if (auto comma = l.find(u'、');
               comma != Text::npos && l.back() != u'。' && l.back() != u'！' && l.back() != u'？') {
      EXPECT_GT(comma, 0u) << "a role before the comma";
      EXPECT_LT(comma + 1, l.size()) << "a name after the comma";
      ++roles;
    } else {
      EXPECT_TRUE(l.back() == u'。' || l.back() == u'！' || l.back() == u'？')
          << "a line to the player ends as a sentence";
    }
  }
  EXPECT_GE(headings, 3);
  EXPECT_GE(roles, 10);
  EXPECT_GE(pauses, 1);
  const Text& last = lines.back();
  EXPECT_TRUE(last.back() == u'。' || last.back() == u'！')
      << "the credits close with a line to the player";
}

TEST(ContentKeySentences, CapitalLinesAndNoRepeats) {
  // Shared by all four modes, so a line repeated within one mode is reported too.
  std::set<Text> all;
  for (int k = 0; k < 4; ++k) {
    SCOPED_TRACE("mode " + std::to_string(k));
    std::vector<Text> lines = ReadRecords("keysentences" + std::to_string(k) + ".txt");
    for (const Text& l : lines) EXPECT_TRUE(all.insert(l).second) << "in two modes: " << Show(l);
    // Modes 0 and 1 must end with a line of full-width capitals and have none before it. Modes 2
    // and 3 are checked for repeats only.
    if (k <= 1 && !lines.empty()) {
      const Text& capitals = lines.back();
      EXPECT_TRUE(std::all_of(capitals.begin(), capitals.end(), [](char16_t c) {
        return c >= u'Ａ' && c <= u'Ｚ';
      })) << Show(capitals);
      for (std::size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_TRUE(std::none_of(lines[i].begin(), lines[i].end(), [](char16_t c) {
          return c >= u'Ａ' && c <= u'Ｚ';
        })) << Show(lines[i]);
    }
  }
}

}  // namespace
}  // namespace quill
