/*
 * Both directions of conversion go through one iconv loop, which puts "?" in place of what it
 * cannot convert and carries on behind it. The callers differ in the order of the encodings and in
 * how many input bytes one bad character costs. SjisHeldForm converts there and back to show what
 * a file would return. The last two functions walk code page 932 bytes by lead byte alone, without
 * iconv.
 */
#include "records/ShiftJis.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <vector>

namespace quill {

namespace {

bool IsSjisLead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the UTF-8 character at p, so that a bad sequence never swallows the
// good bytes after it.
size_t Utf8Length(const char* p, size_t left) {
  const auto c = static_cast<unsigned char>(p[0]);
  size_t want = 1;
  if (c >= 0xF0 && c <= 0xF4)
    want = 4;
  else if (c >= 0xE0 && c <= 0xEF)
    want = 3;
  else if (c >= 0xC2 && c <= 0xDF)
    want = 2;
  // Counts only continuation bytes that are really there: E3 81 41 gives 2, so the letter 41 is
  // still converted. At least one byte must be left, because p[0] is read unconditionally.
  size_t n = 1;
  while (n < want && n < left && (static_cast<unsigned char>(p[n]) & 0xC0) == 0x80) ++n;
  return n;
}

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~Converter() {
    // A failed iconv_open yields -1, which is no descriptor and must not reach iconv_close.
    if (Ok()) iconv_close(cd_);
  }
  // A copy would close the same descriptor a second time.
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool Ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // skipBad gives how many input bytes an unconvertible character takes.
  template <typename SkipBad>
  std::string Run(std::string_view in, SkipBad skipBad) {
    std::string out;
    if (!Ok()) return out;
    out.reserve(in.size() * 2);
    std::vector<char> buf(4096);
    char* src = const_cast<char*>(in.data());
    size_t srcLeft = in.size();
    while (srcLeft > 0) {
      char* dst = buf.data();
      size_t dstLeft = buf.size();
      const size_t r = iconv(cd_, &src, &srcLeft, &dst, &dstLeft);
      // Keeps what was converted before iconv stopped, on an error too; dst starts at the front of
      // buf each round, so nothing is appended twice.
      out.append(buf.data(), buf.size() - dstLeft);
      if (r != static_cast<size_t>(-1)) continue;
      // The output buffer was full. src and srcLeft have already moved past the converted part, so
      // the next round continues there.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (cut off at the end): replace and move on.
      const size_t skip = std::min(srcLeft, skipBad(src, srcLeft));
      src += skip;
      srcLeft -= skip;
      out.push_back('?');
      // Returns the descriptor to its initial state before the next character.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

 private:
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToSjis(std::string_view utf8) {
  Converter c("CP932", "UTF-8");
  return c.Run(utf8, [](const char* p, size_t left) { return Utf8Length(p, left); });
}

std::string SjisToUtf8(std::string_view sjis) {
  Converter c("UTF-8", "CP932");
  // Only one byte is given up, so the byte after a bad lead byte is tried again as a character of
  // its own.
  return c.Run(sjis, [](const char*, size_t) { return size_t{1}; });
}

std::optional<std::string> SjisHeldForm(std::string_view utf8) {
  Converter c("CP932", "UTF-8");
  if (!c.Ok()) return std::nullopt;
  bool lost = false;
  const std::string sjis = c.Run(utf8, [&lost](const char* p, size_t left) {
    // Called only for characters iconv refuses, so a "?" typed in the text itself does not count
    // as a loss.
    lost = true;
    return Utf8Length(p, left);
  });
  if (lost) return std::nullopt;
  return SjisToUtf8(sjis);
}

int SjisCharLength(std::string_view text, size_t i) {
  // A lead byte at the very end counts as one byte, so stepping by the result never passes the end
  // of the text.
  if (i + 1 < text.size() && IsSjisLead(static_cast<unsigned char>(text[i]))) return 2;
  return 1;
}

std::string_view SjisPrefix(std::string_view text, size_t maxBytes) {
  size_t i = 0;
  while (i < text.size()) {
    const size_t n = static_cast<size_t>(SjisCharLength(text, i));
    // With three two-byte characters and maxBytes 5 the walk stops at 4, since 4 + 2 exceeds 5.
    if (i + n > maxBytes) break;
    i += n;
  }
  return text.substr(0, i);
}

}  // namespace quill
