/*
 * Converts between UTF-8 and the program's UTF-16 text through iconv, and holds two small text
 * helpers. Both conversions run through Convert, which works on raw bytes and differs only in
 * encodings, replacement and skip width.
 */
#include "typing/Text.h"

#include <iconv.h>

#include <bit>
#include <cerrno>
#include <cstring>
#include <vector>

namespace quill {

namespace {

constexpr const char* kUtf16Native =
    std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE";

// One iconv pass; on a malformed or truncated sequence the offending input byte is
// skipped and `replacement` is emitted instead.
std::vector<char> Convert(const char* to, const char* from, const char* in, std::size_t inLen,
                          std::string_view replacement, std::size_t inStep) {
  std::vector<char> out;
  iconv_t cd = iconv_open(to, from);
  // If iconv offers no such conversion, the caller gets an empty result.
  if (cd == reinterpret_cast<iconv_t>(-1)) return out;
  std::vector<char> chunk(256);
  char* src = const_cast<char*>(in);
  std::size_t left = inLen;
  while (left > 0) {
    char* dst = chunk.data();
    std::size_t room = chunk.size();
    std::size_t rc = iconv(cd, &src, &left, &dst, &room);
    out.insert(out.end(), chunk.data(), dst);
    if (rc == static_cast<std::size_t>(-1)) {
      // The chunk was full: its bytes are already saved and src and left have advanced, so the
      // next pass continues from there.
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL: drop one input step and mark the loss.
      std::size_t skip = left < inStep ? left : inStep;
      src += skip;
      left -= skip;
      out.insert(out.end(), replacement.begin(), replacement.end());
      // Puts the converter back in its initial state before it reads on after the skipped input.
      iconv(cd, nullptr, nullptr, nullptr, nullptr);
    }
  }
  iconv_close(cd);
  return out;
}

}  // namespace

std::size_t ShiftJisByteLength(TextView text) {
  std::size_t bytes = 0;
  // "Aっ" counts 1 + 2 = 3 bytes.
  for (char16_t c : text) bytes += (c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F)) ? 1 : 2;
  return bytes;
}

Text Utf8ToText(std::string_view utf8) {
  static constexpr char16_t kReplacement = 0xFFFD;
  // The replacement is inserted into the output as raw bytes, so it must have the output's
  // encoding: native UTF-16 here, UTF-8 in TextToUtf8.
  const std::string_view rep(reinterpret_cast<const char*>(&kReplacement), sizeof kReplacement);
  std::vector<char> bytes = Convert(kUtf16Native, "UTF-8", utf8.data(), utf8.size(), rep, 1);
  Text text(bytes.size() / 2, u'\0');
  for (std::size_t i = 0; i < text.size(); ++i) {
    char16_t c;
    std::memcpy(&c, bytes.data() + 2 * i, 2);
    text[i] = c;
  }
  return text;
}

std::string TextToUtf8(TextView text) {
  std::vector<char> bytes =
      Convert("UTF-8", kUtf16Native, reinterpret_cast<const char*>(text.data()), text.size() * 2,
              "\xEF\xBF\xBD", 2);
  return std::string(bytes.begin(), bytes.end());
}

Text YenAsOne(TextView text) {
  Text out(text);
  for (char16_t& c : out)
    if (c == u'円') c = u'￥';
  return out;
}

}  // namespace quill
