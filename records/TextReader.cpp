#include "records/TextReader.h"

namespace quill {

namespace {
// Only the white space of a text file separates numbers: a NUL or another
// control character belongs to its token, so a file in another encoding (UTF-16
// has a NUL beside every digit) is no stream of numbers.
bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}
}  // namespace

bool TextReader::ReadInt(int32_t& value) {
  while (pos_ < text_.size() && IsBlank(text_[pos_])) ++pos_;
  const size_t start = pos_;
  while (pos_ < text_.size() && !IsBlank(text_[pos_])) ++pos_;
  std::string_view token = text_.substr(start, pos_ - start);
  if (token.empty()) return false;
  bool negative = false;
  if (token[0] == '+' || token[0] == '-') {
    negative = token[0] == '-';
    token.remove_prefix(1);
  }
  // Leading zeros do not count against the ten digits of a 32-bit value.
  while (token.size() > 1 && token[0] == '0') token.remove_prefix(1);
  if (token.empty() || token.size() > 10) return false;
  int64_t v = 0;
  for (char c : token) {
    if (c < '0' || c > '9') return false;
    v = v * 10 + (c - '0');
  }
  if (negative) v = -v;
  if (v < INT32_MIN || v > INT32_MAX) return false;
  value = static_cast<int32_t>(v);
  return true;
}

bool TextReader::ReadInt(int32_t& value, int32_t lo, int32_t hi) {
  return ReadInt(value) && value >= lo && value <= hi;
}

void TextReader::SkipLine() {
  ReadLine();
}

std::string TextReader::ReadLine() {
  const size_t start = pos_;
  while (pos_ < text_.size() && text_[pos_] != '\n' && text_[pos_] != '\r') ++pos_;
  std::string line(text_.substr(start, pos_ - start));
  if (pos_ < text_.size() && text_[pos_] == '\r') ++pos_;
  if (pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return line;
}

}  // namespace quill
