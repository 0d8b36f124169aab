/*
 * Checks the conversion between UTF-8 and the typing text, and the count of Shift-JIS bytes that
 * text would take.
 */
#include <gtest/gtest.h>

#include "typing/Text.h"

namespace quill {
namespace {

TEST(Text, Utf8RoundTrip) {
  const Text t = u"きゃＡ￥円空　’～Ab";
  EXPECT_EQ(Utf8ToText(TextToUtf8(t)), t);
  EXPECT_EQ(TextToUtf8(u"かな"), "\xE3\x81\x8B\xE3\x81\xAA");
  EXPECT_EQ(Utf8ToText(""), Text());
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
  // The literal is split so that the b is not read as another hex digit after \xFF.
  EXPECT_EQ(Utf8ToText("a\xFF"
                       "b"),
            Text(u"a\uFFFDb"));
  EXPECT_EQ(Utf8ToText("\xE3\x81"), Text(u"\uFFFD\uFFFD"));  // truncated sequence
}

TEST(Text, ShiftJisByteLength) {
  EXPECT_EQ(ShiftJisByteLength(u"きゃ空"), 6u);
  EXPECT_EQ(ShiftJisByteLength(u"ab"), 2u);
  EXPECT_EQ(ShiftJisByteLength(u"ｱ"), 1u);  // half-width katakana is one byte
  EXPECT_EQ(ShiftJisByteLength(u"￥"), 2u);
}

}  // namespace
}  // namespace quill
