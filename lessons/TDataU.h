// The built-in practice tables: key drills, finger cells, compound-kana drills and the
// prose tables read from the embedded content files into fixed-capacity records.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "typing/Text.h"

namespace quill {

constexpr int32_t kDrillRecords = 20;
constexpr int32_t kDrillCapacity = 255;
constexpr int32_t kFingerCount = 8;
constexpr int32_t kFingerCellBytes = 4;  // a character and "　", or a compound kana
constexpr int32_t kLongGroupSize = 5;

// A table of length-prefixed records of fixed capacity. Count is the header count the
// generator draws over; records before it (the first ending and short sentence, the five
// introductory long sentences) are shown only after every reshuffle.
struct TextTable {
  int32_t Capacity = 0;  // Shift_JIS bytes per record
  int32_t Count = 0;
  std::vector<Text> Records;

  int32_t Size() const { return static_cast<int32_t>(Records.size()); }
  // Empty for a record the table does not hold.
  const Text& Record(int32_t index) const;
};

// Size and capacity of a table, and how many leading records stay outside its count.
struct TableLayout {
  std::string_view File;
  int32_t Records;
  int32_t Capacity;
  int32_t Lead;
  int32_t Group;  // the counted records come in groups of this many
};

namespace layout {
inline constexpr TableLayout kWords{"words.txt", 7640, 16, 0, 1};
inline constexpr TableLayout kSubjects{"subjects.txt", 100, 26, 0, 1};
inline constexpr TableLayout kPlaces{"places.txt", 70, 30, 0, 1};
inline constexpr TableLayout kEndings{"endings.txt", 116, 90, 1, 1};
inline constexpr TableLayout kShort{"short.txt", 501, 80, 1, 1};
inline constexpr TableLayout kLong{"long.txt", 745, 90, 5, kLongGroupSize};
inline constexpr TableLayout kCredits{"credits.txt", 74, 90, 0, 1};
inline constexpr TableLayout kCompoundDrills{"", 20, 47, 0, 1};
inline constexpr TableLayout kLetterCells{"", 8, 24, 0, 1};
inline constexpr TableLayout kSymbolCells{"", 8, 76, 0, 1};
inline constexpr TableLayout kKanaCells{"", 8, 76, 0, 1};
}  // namespace layout

// Fills a table from records: records past the layout's size are dropped, a record longer
// than the capacity is cut at a character boundary, and the count is what the records
// hold beyond the lead, in whole groups.
TextTable MakeTable(const TableLayout& layout, std::vector<Text> records);
// The same from UTF-8 file bytes, one record per line (LF or CR LF).
TextTable ReadTable(const TableLayout& layout, std::string_view utf8);

struct ContentTables {
  std::array<std::string, kDrillRecords> LetterDrills;  // DrillCode bytes
  std::array<std::string, kDrillRecords> SymbolDrills;  // DrillCode bytes
  TextTable CompoundDrills;
  TextTable LetterCells;  // by finger
  TextTable SymbolCells;
  TextTable KanaCells;
  TextTable Words;
  TextTable Subjects;
  TextTable Places;
  TextTable Endings;
  TextTable Short;
  TextTable Long;
  TextTable Credits;
};

// The constant drill and finger tables with empty prose tables (tests add their own).
ContentTables BuiltInDrills();
// Everything, the prose read from the embedded content files; built once, on first use.
const ContentTables& BuiltInContent();

}  // namespace quill
