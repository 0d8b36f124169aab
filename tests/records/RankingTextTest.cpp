/*
 * Checks the ranking text in both directions: ReadRankingText fills the global score tables and
 * the handle name, and FormatRankingText writes them out again. Most reading tests take the
 * handmade fixture, change one part of it and compare the result code with what is left in the
 * globals. There are two levels of rejection: numbers that disagree with the integrity numbers
 * clear the scores only, while text that cannot be read clears the handle as well. The writing
 * tests use a fixed time and path, so the output can be compared with a stored file.
 */
#include "records/RankingText.h"

#include <gtest/gtest.h>

#include "RecordsTestSupport.h"
#include "records/ShiftJis.h"

namespace quill {
namespace {

using quill::testing::FixtureDir;
using quill::testing::ReadBytes;
using quill::testing::ResetRecordTables;

// A fixed time, because the written text is compared byte for byte with the fresh fixture.
const LocalDateTime kNow{2026, 12, 18, 9, 5, 7};

class RankingText : public ::testing::Test {
 protected:
  void SetUp() override { ResetRecordTables(); }
  static std::string Handmade() { return ReadBytes(FixtureDir("handmade") / "QuillRC.txt"); }
  // Replaces the token at a given line (1-based) and position in that line.
  static std::string EditToken(const std::string& text, int line, int token, const std::string& v) {
    size_t start = 0;
    for (int l = 1; l < line; ++l) start = text.find('\n', start) + 1;
    size_t i = start;
    for (int t = 0;; ++t) {
      while (text[i] == ' ') ++i;
      size_t end = i;
      while (text[end] != ' ' && text[end] != '\r') ++end;
      // Tokens count from 0. Past the last one the scan stays at the '\r', so a number that is too
      // large would insert v at the end of the line.
      if (t == token) return std::string(text).replace(i, end - i, v);
      i = end;
    }
  }
};

TEST_F(RankingText, ChecksumsOfTheClearedTableMatchTheWrittenFreshFile) {
  ClearStageTable();
  // The total slot is worked out from the stages, so this has to follow the clearing.
  ComputeTotals();
  // Line 6 of the fresh fixture, computed outside the program.
  EXPECT_EQ(RecordChecksum(ScoreField::Exact), 315350000);
  EXPECT_EQ(RecordChecksum(ScoreField::Speed), 320054505);
}

TEST_F(RankingText, EditedNumbersClearTheScoresButKeepTheHandle) {
  struct Case {
    const char* what;
    int line, token;
    const char* value;
    // WORK and the totals are not covered by the integrity numbers, so an edit there leaves the
    // scores loaded.
    bool cleared;
  } cases[] = {
      {"unchanged", 2, 0, "9000", false},
      {"stage 0 EXACT + 1", 2, 0, "9001", true},
      {"stage 2 SPEED + 1", 2, 7, "335", true},
      {"stage 14 EXACT - 1", 5, 6, "9853", true},
      {"stage 5 SPEED - 1", 3, 4, "384", true},
      {"WORK of stage 1", 2, 5, "999", false},
      {"total EXACT", 5, 9, "1", false},
      {"total SPEED", 5, 10, "77", false},
      {"first integrity number", 6, 0, "360895466", true},
      {"second integrity number", 6, 1, "1", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetRecordTables();
    const std::string text = EditToken(Handmade(), c.line, c.token, c.value);
    const RankingLoad r = ReadRankingText(&text);
    EXPECT_EQ(HandleName, "ふぇんにか☆ファン");
    // The best table is a copy of the stage table after either result.
    EXPECT_EQ(BestTable, StageTable);
    if (c.cleared) {
      EXPECT_EQ(r, RankingLoad::ChecksumMismatch);
      EXPECT_EQ(StageTable[0], (StageRecord{0, 9999, 0}));
      EXPECT_EQ(StageTable[14], (StageRecord{0, 9999, 0}));
      // The cleared total SPEED is ten times the 9999 of one cleared stage.
      EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{0, 99990, 0}));
    } else {
      EXPECT_EQ(r, RankingLoad::Loaded);
      EXPECT_EQ(StageTable[0].Exact, 9000);
      EXPECT_EQ(StageTable[14], (StageRecord{9854, 538, 1419}));
      // The total is always recomputed from the stages.
      EXPECT_EQ(StageTable[kTotalSlot].Exact, 94270);
    }
  }
}

TEST_F(RankingText, DamagedOrMissingTextClearsScoresAndHandle) {
  const std::string handmade = Handmade();
  const std::string cases[] = {
      EditToken(handmade, 3, 2, "1O5"),                // a letter O inside a number
      EditToken(handmade, 6, 1, "--3"),                // not a number
      handmade.substr(0, handmade.find("360895465")),  // ends before the integrity numbers
      "",
  };
  for (const std::string& text : cases) {
    ResetRecordTables();
    // Values unlike the defaults, so that a read that changed nothing would be noticed.
    HandleName = "old";
    StageTable[3].Exact = 5555;
    EXPECT_EQ(ReadRankingText(&text), RankingLoad::Failed);
    EXPECT_EQ(HandleName, kDefaultHandleName);
    EXPECT_EQ(StageTable[3], (StageRecord{0, 9999, 0}));
    EXPECT_EQ(StageTable[kTotalSlot], (StageRecord{0, 99990, 0}));
    EXPECT_EQ(BestTable, StageTable);
  }
  HandleName = "old";
  // A null pointer stands for a text that does not exist and ends like a damaged one.
  EXPECT_EQ(ReadRankingText(nullptr), RankingLoad::Failed);
  EXPECT_EQ(HandleName, kDefaultHandleName);
}

TEST_F(RankingText, HandleNameLosesSixteenBytesAndKeepsAtMost238) {
  const std::string prefix = Utf8ToSjis("掲載ハンドル名＝");
  // The eight full-width characters take two bytes each in Shift_JIS. The tests below rely on this
  // 16.
  ASSERT_EQ(prefix.size(), 16u);
  const std::string a = "\x82\xa0";  // "あ"
  // The input strings are Shift_JIS and the expected ones UTF-8. 119 characters take exactly the
  // 238 bytes allowed. After a leading "a", 118 characters end at byte 237 and one more would need
  // 239.
  std::string a120, a119, a118;
  for (int i = 0; i < 120; ++i) a120 += a;
  for (int i = 0; i < 119; ++i) a119 += "あ";
  for (int i = 0; i < 118; ++i) a118 += "あ";
  struct Case {
    std::string line, handle;
  } cases[] = {
      {prefix + "\x82\xbd\x82\xeb\x82\xa4", "たろう"},
      {"", kDefaultHandleName},
      {"short", kDefaultHandleName},
      {prefix, kDefaultHandleName},
      {"ABCDEFGHIJKLMNOPqrs", "qrs"},  // no prefix: still 16 bytes go
      {prefix + std::string(240, 'a'), std::string(238, 'a')},
      {prefix + a120, a119},              // 240 bytes: the last character does not fit
      {prefix + "a" + a120, "a" + a118},  // never half a character
      // Control characters and NULs mean a damaged text, not a name.
      {prefix + std::string("ab\0cd", 5), kDefaultHandleName},
      {prefix + "tab\there", kDefaultHandleName},
      {prefix + "esc\x1b", kDefaultHandleName},
      {prefix + "del\x7f", kDefaultHandleName},
  };
  for (const Case& c : cases) EXPECT_EQ(HandleNameFromLine(c.line), c.handle) << c.line;

  // Line 8 is read up to 255 bytes.
  std::string text = Handmade();
  const size_t at = text.find(prefix) + 16;
  // The line is now 316 bytes long. Reading stops at 255, which leaves 239 after the prefix, and
  // the limit of the name then cuts one more.
  text.replace(at, text.find('\r', at) - at, std::string(300, 'b'));
  ASSERT_EQ(ReadRankingText(&text), RankingLoad::Loaded);
  EXPECT_EQ(HandleName, std::string(238, 'b'));
}

TEST_F(RankingText, TextInAnotherEncodingGivesTheDefaultHandle) {
  // With and without the byte order mark, since either form has to be refused.
  for (bool mark : {false, true}) {
    ResetRecordTables();
    HandleName = "old";
    const std::string text = quill::testing::Utf16Le(Handmade(), mark);
    EXPECT_EQ(ReadRankingText(&text), RankingLoad::Failed) << mark;
    EXPECT_EQ(HandleName, kDefaultHandleName) << mark;
  }
}

TEST_F(RankingText, WrittenTextHasNineteenLinesAndNoFinalLineEnd) {
  ClearStageTable();
  ComputeTotals();
  Settings addresses;
  const std::string text =
      FormatRankingText(StageTable, kDefaultHandleName, "/opt/quill/quill", kNow, addresses);
  EXPECT_EQ(text, ReadBytes(FixtureDir("fresh") / "QuillRC.txt"));
  size_t lineEnds = 0;
  // Stepping by 2 moves past the pair just found. Eighteen pairs separate nineteen lines.
  for (size_t i = 0; (i = text.find("\r\n", i)) != std::string::npos; i += 2) ++lineEnds;
  EXPECT_EQ(lineEnds, 18u);
  EXPECT_EQ(text.find('\n', text.rfind("\r\n") + 2), std::string::npos);
  EXPECT_EQ(text.substr(text.size() - 32), "  https://quill.example/ranking/");
}

TEST_F(RankingText, LongOrMultiLineHandleIsWrittenOnOneLineWithinItsLimit) {
  std::string longName;
  // One ☆ is two bytes in Shift_JIS, so 130 of them are 260 bytes and 119 fit into 238.
  for (int i = 0; i < 130; ++i) longName += "☆";
  const std::string text =
      FormatRankingText(StageTable, longName + "\r\nX", "/opt/quill/quill", kNow, Settings{});
  ASSERT_EQ(ReadRankingText(&text), RankingLoad::Loaded);
  std::string expected;
  for (int i = 0; i < 119; ++i) expected += "☆";
  EXPECT_EQ(HandleName, expected);
}

}  // namespace
}  // namespace quill
