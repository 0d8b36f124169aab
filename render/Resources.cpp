/*
 * Finds an embedded resource by scanning the table in order, so among duplicates the first entry
 * matching both kind and name wins.
 */
#include "render/Resources.h"

#include <cctype>

namespace quill {

namespace {
bool SameNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    // toupper is undefined for negative char values, hence the casts.
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  }
  return true;
}
}  // namespace

const EmbeddedResource* FindResource(std::string_view kind, std::string_view name) {
  for (const EmbeddedResource& r : AllResources()) {
    if (SameNoCase(r.Kind, kind) && SameNoCase(r.Name, name)) return &r;
  }
  return nullptr;
}

}  // namespace quill
