// The practice content files embedded in the executable, by file name.
#pragma once

#include <array>
#include <string_view>
#include <vector>

#include "typing/Text.h"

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

// The lines of a content file without their LF or CR LF ends.
std::vector<std::string_view> SplitContentLines(std::string_view bytes);
// The non-empty lines of an embedded content file as text (LF or CR LF ends).
std::vector<Text> EmbeddedContentLines(std::string_view name);
// The default key sentences of the four dialogue modes ("keysentences0.txt" ...).
std::array<std::vector<Text>, 4> DefaultKeySentencesFromContent();

}  // namespace quill
