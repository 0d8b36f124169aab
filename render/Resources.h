// Resources embedded in the executable, found by kind and name without regard to case.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace quill {

struct EmbeddedResource {
  const char* Kind;  // "BMP", "JPG", "WAV", "CUR"
  const char* Name;  // upper case, e.g. "BASE"
  const unsigned char* Begin;
  const unsigned char* End;
  size_t Size() const { return static_cast<size_t>(End - Begin); }
};

// Defined by the generated resource table.
std::span<const EmbeddedResource> AllResources();

// nullptr when there is no such resource.
const EmbeddedResource* FindResource(std::string_view kind, std::string_view name);

}  // namespace quill
