// The practice content files embedded in the executable, by file name.
#pragma once

#include <string_view>
#include <vector>

namespace quill {

struct EmbeddedContentRow {
  const char* Name;
  const char* Begin;
  const char* End;
};
// Defined by the table the build generates.
extern const EmbeddedContentRow kEmbeddedContentRows[];
extern const int kEmbeddedContentRowCount;

// The bytes of an embedded content file ("words.txt", "keysentences0.txt", ...); empty when
// the build holds no such file.
std::string_view EmbeddedContent(std::string_view name);
std::vector<std::string_view> EmbeddedContentNames();

}  // namespace quill
