// Reads a record file the way the files are laid out: a stream of
// whitespace-separated decimal integers, with skips to the next line at fixed
// points, and whole lines for the text parts.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

class TextReader {
 public:
  explicit TextReader(std::string_view bytes) : text_(bytes) {}

  // Skips blanks and line ends, then reads one token. False when the token is
  // not an optionally signed decimal integer that fits 32 bits, or when the
  // text ended before it (a file cut short is damaged).
  bool ReadInt(int32_t& value);
  // Reads an integer and checks it lies in lo..hi.
  bool ReadInt(int32_t& value, int32_t lo, int32_t hi);
  // Moves past the rest of the current line and its line end.
  void SkipLine();
  // The rest of the current line without its line end (empty at the end).
  std::string ReadLine();
  bool AtEnd() const { return pos_ >= text_.size(); }

 private:
  std::string_view text_;
  size_t pos_ = 0;
};

}  // namespace quill
