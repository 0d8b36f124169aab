/*
 * Finds content files in the generated table and cuts them into lines. The string views point into
 * the embedded bytes without copying them; EmbeddedContentLines then decodes each line from UTF-8.
 * A name that is not in the table gives empty bytes, and so an empty list of lines rather than an
 * error.
 */
#include "lessons/ContentFiles.h"

#include <string>

namespace quill {

std::string_view EmbeddedContent(std::string_view name) {
  for (int i = 0; i < kEmbeddedContentRowCount; ++i) {
    const EmbeddedContentRow& row = kEmbeddedContentRows[i];
    if (name == row.Name) return std::string_view(row.Begin, row.End - row.Begin);
  }
  return {};
}

std::vector<std::string_view> EmbeddedContentNames() {
  std::vector<std::string_view> names;
  for (int i = 0; i < kEmbeddedContentRowCount; ++i)
    names.emplace_back(kEmbeddedContentRows[i].Name);
  return names;
}

// A last line without LF is kept, and a closing LF adds no empty line after it: "a\r\n\nb" gives
// a, an empty line and b.
std::vector<std::string_view> SplitContentLines(std::string_view bytes) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

std::vector<Text> EmbeddedContentLines(std::string_view name) {
  std::vector<Text> lines;
  for (std::string_view line : SplitContentLines(EmbeddedContent(name)))
    if (!line.empty()) lines.push_back(Utf8ToText(line));
  return lines;
}

std::array<std::vector<Text>, 4> DefaultKeySentencesFromContent() {
  std::array<std::vector<Text>, 4> set;
  for (size_t i = 0; i < set.size(); ++i)
    set[i] = EmbeddedContentLines("keysentences" + std::to_string(i) + ".txt");
  return set;
}

}  // namespace quill
