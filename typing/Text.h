// The program's in-memory text: UTF-16 code units. Every character of the typing
// alphabet is one code unit (all of them lie in the Basic Multilingual Plane), so a
// text's length is its length in characters. Files keep Shift_JIS; the byte limits
// of the program's texts are counted in Shift_JIS bytes with ShiftJisByteLength.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quill {

using Text = std::u16string;
using TextView = std::u16string_view;

// Longest text the program holds (a length-prefixed Shift_JIS string of 255 bytes).
inline constexpr std::size_t kMaxTextBytes = 255;

// Bytes the text takes in Shift_JIS (code page 932): one for ASCII and half-width
// katakana, two for every other character.
std::size_t ShiftJisByteLength(TextView text);

// UTF-8 conversion for tests, tools and data files. Malformed input is never fatal:
// each undecodable byte becomes U+FFFD.
Text Utf8ToText(std::string_view utf8);
std::string TextToUtf8(TextView text);

// The text with every 円 read as ￥: the two yen keys type one character as far
// as comparing texts goes.
Text YenAsOne(TextView text);

}  // namespace quill
