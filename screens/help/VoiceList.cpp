/*
 * Lays the alphabet's units out in rows of cells and finds the cell for a unit, a point or a move.
 * One table, built on first use, supplies the row lengths that the lookups, wrapping moves and hit
 * tests depend on, so a change to a row's ranges carries through to them.
 */
#include "screens/help/VoiceList.h"

#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

#include "typing/Alphabet.h"

namespace quill {

namespace {

// Each row as unit ranges of the alphabet: letters, digits with the unshifted
// symbols, the shifted symbols (without Shift with 0, which types nothing),
// the five kana columns, the small kana, then the pair list line by line.
const std::array<std::vector<int>, kVoiceRows>& Rows() {
  static const std::array<std::vector<int>, kVoiceRows> rows = [] {
    std::array<std::vector<int>, kVoiceRows> r;
    auto fill = [](std::vector<int>& row, std::initializer_list<std::pair<int, int>> ranges) {
      for (auto [first, last] : ranges)
        for (int u = first; u <= last; ++u) row.push_back(u);
    };
    fill(r[0], {{0, 12}});
    fill(r[1], {{13, 25}});
    fill(r[2], {{26, 46}});
    fill(r[3], {{49, 57}, {59, 70}});
    fill(r[4], {{72, 86}});
    fill(r[5], {{87, 99}});
    fill(r[6], {{100, 114}});
    fill(r[7], {{115, 127}});
    fill(r[8], {{128, 143}});
    fill(r[9], {{144, 152}});
    // Each pair row runs from its number to one before the next, so eleven rows need twelve
    // entries; 272 is just the end mark, and row 20 holds 262 to 271.
    constexpr int kPairLines[] = {153, 162, 175, 185, 199, 209, 222, 232, 242, 252, 262, 272};
    for (int i = 0; i < 11; ++i)
      fill(r[kFirstPairRow + i], {{kPairLines[i], kPairLines[i + 1] - 1}});
    return r;
  }();
  return rows;
}

int Wrap(int row) {
  // Adding kVoiceRows keeps the remainder from going negative: row -1 gives 20, and row 21 gives
  // 0.
  return (row + kVoiceRows) % kVoiceRows;
}

int LastColumn(int row) {
  return VoiceRowLength(row) - 1;
}

int CellWidth(int row) {
  return row < kFirstPairRow ? 12 : 22;
}

}  // namespace

int VoiceRowLength(int row) {
  if (row < 0 || row >= kVoiceRows) return 0;
  return static_cast<int>(Rows()[static_cast<size_t>(row)].size());
}

int VoiceUnitAt(VoiceCell c) {
  // VoiceRowLength gives 0 for a row outside the list, so this test rejects bad rows too before
  // the table is indexed.
  if (c.Column < 0 || c.Column >= VoiceRowLength(c.Row)) return -1;
  return Rows()[static_cast<size_t>(c.Row)][static_cast<size_t>(c.Column)];
}

std::optional<VoiceCell> VoiceCellOf(int unit) {
  for (int row = 0; row < kVoiceRows; ++row) {
    const std::vector<int>& r = Rows()[static_cast<size_t>(row)];
    const auto it = std::find(r.begin(), r.end(), unit);
    if (it != r.end()) return VoiceCell{row, static_cast<int>(it - r.begin())};
  }
  return std::nullopt;
}

Rect VoiceCellRect(VoiceCell c) {
  const int w = CellWidth(c.Row);
  return Rect{kVoiceListX + w * c.Column, kVoiceListY + kVoiceRowHeight * c.Row, w,
              kVoiceRowHeight};
}

VoiceCell VoiceLeft(VoiceCell from, bool shift) {
  if (shift) {
    const int row = Wrap(from.Row - 1);
    return VoiceCell{row, std::min(from.Column, LastColumn(row))};
  }
  if (from.Column > 0) return VoiceCell{from.Row, from.Column - 1};
  const int row = Wrap(from.Row - 1);
  return VoiceCell{row, LastColumn(row)};
}

VoiceCell VoiceRight(VoiceCell from, bool shift) {
  if (shift) {
    const int row = Wrap(from.Row + 1);
    // The earlier column is not remembered: from row 3, column 20, a step to row 4 with its 15
    // cells gives column 14, and stepping back up stays at 14.
    return VoiceCell{row, std::min(from.Column, LastColumn(row))};
  }
  if (from.Column < LastColumn(from.Row)) return VoiceCell{from.Row, from.Column + 1};
  return VoiceCell{Wrap(from.Row + 1), 0};
}

VoiceCell VoiceCellAt(int x, int y) {
  // The row comes first because the cell width depends on it. Point (300, 420) gives row 134 / 13
  // = 10, then column 52 / 22 = 2; a point past the end of a row picks its last cell.
  const int row = std::clamp((y - kVoiceListY) / kVoiceRowHeight, 0, kLastVoiceRow);
  const int column = std::clamp((x - kVoiceListX) / CellWidth(row), 0, LastColumn(row));
  return VoiceCell{row, column};
}

}  // namespace quill
