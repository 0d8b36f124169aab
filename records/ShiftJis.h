// Conversion between the program's UTF-8 text and the Shift_JIS (code page 932)
// bytes of its files. Used at the file boundary only.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quill {

// A character that code page 932 cannot hold becomes "?".
std::string Utf8ToSjis(std::string_view utf8);
// A byte sequence that is not valid code page 932 becomes "?" per bad byte.
std::string SjisToUtf8(std::string_view sjis);

// The text as a Shift_JIS file gives it back (some characters share a code:
// "〜" is saved as the code of "～" and read back as that), or nothing when a
// character of it has no code at all.
std::optional<std::string> SjisHeldForm(std::string_view utf8);

// Byte length of the code page 932 character starting at text[i] (1 or 2).
int SjisCharLength(std::string_view text, size_t i);
// The longest prefix of at most maxBytes bytes that does not split a character.
std::string_view SjisPrefix(std::string_view text, size_t maxBytes);

}  // namespace quill
