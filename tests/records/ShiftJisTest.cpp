#include "records/ShiftJis.h"

#include <gtest/gtest.h>

namespace quill {
namespace {

TEST(ShiftJis, ConvertsTheProgramsCharactersBothWays) {
  struct Case {
    const char* utf8;
    const char* sjis;
  } cases[] = {
      {"ABC 123", "ABC 123"}, {"あ", "\x82\xa0"}, {"☆", "\x81\x99"},
      {"～", "\x81\x60"},  // full-width tilde, as code page 932 has it
      {"￥", "\x81\x8f"},     {"ヴ", "\x83\x94"}, {"ｱ", "\xb1"},  // half-width kana are one byte
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis) << c.utf8;
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8) << c.utf8;
  }
}

TEST(ShiftJis, BadInputBecomesQuestionMarksWithoutLosingTheRest) {
  EXPECT_EQ(Utf8ToSjis("a😀b"), "a?b");         // no such character in code page 932
  EXPECT_EQ(Utf8ToSjis("a\xe3\x81z"), "a?z");  // a cut-off sequence keeps the next byte
  EXPECT_EQ(SjisToUtf8("a\x82"), "a?");        // a lead byte at the end
  EXPECT_EQ(SjisToUtf8("\xa0x"), "?x");        // not a character
}

TEST(ShiftJis, HeldFormIsWhatTheFileGivesBackOrNothing) {
  struct Case {
    const char* utf8;
    std::optional<std::string> held;
  } cases[] = {
      {"ありがとう￥円", "ありがとう￥円"},
      {"ねこ〜", "ねこ～"},  // the wave dash is saved as the full-width tilde's code
      {"‖", "∥"},
      {"", ""},
      {"ab😀", std::nullopt},        // no code at all
      {"a\xe3\x81", std::nullopt},  // not even a whole character
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SjisHeldForm(c.utf8), c.held) << c.utf8;
    if (c.held) {
      EXPECT_EQ(SjisToUtf8(Utf8ToSjis(*c.held)), *c.held) << c.utf8;
    }
  }
}

TEST(ShiftJis, PrefixNeverSplitsACharacter) {
  const std::string text = "a\x82\xa0\x82\xa2";  // "aあい"
  EXPECT_EQ(SjisPrefix(text, 5), text);
  EXPECT_EQ(SjisPrefix(text, 4), "a\x82\xa0");
  EXPECT_EQ(SjisPrefix(text, 2), "a");
  EXPECT_EQ(SjisPrefix(text, 0), "");
}

}  // namespace
}  // namespace quill
