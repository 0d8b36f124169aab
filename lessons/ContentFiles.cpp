#include "lessons/ContentFiles.h"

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

}  // namespace quill
