// The help screen's romaji check list: every character and two-character kana
// in 21 rows (rows 0–9 single characters in 12-pixel cells, rows 10–20 the
// pairs in 22-pixel cells), and the selection that walks through it.
#pragma once

#include <optional>
#include <utility>

#include "render/Surface.h"

namespace quill {

inline constexpr int kVoiceRows = 21;
inline constexpr int kLastVoiceRow = kVoiceRows - 1;
inline constexpr int kFirstPairRow = 10;
inline constexpr int kVoiceListX = 248;
inline constexpr int kVoiceListY = 286;
inline constexpr int kVoiceRowHeight = 13;
inline constexpr Rect kVoiceListArea{kVoiceListX, kVoiceListY, 308, 272};

struct VoiceCell {
  int Row = 0;
  int Column = 0;
  friend bool operator==(const VoiceCell&, const VoiceCell&) = default;
};

// Cells in the row.
int VoiceRowLength(int row);
// The unit in the cell; -1 outside the list.
int VoiceUnitAt(VoiceCell cell);
// Where the unit sits in the list (the lower yen key, the space bar, Shift with
// 0 and Enter have no cell).
std::optional<VoiceCell> VoiceCellOf(int unit);
Rect VoiceCellRect(VoiceCell cell);

// Moves of the selection: the arrows (with Shift a row at a time, the column
// kept as far as the new row reaches) and a pick at a point of the list.
VoiceCell VoiceLeft(VoiceCell from, bool shift);
VoiceCell VoiceRight(VoiceCell from, bool shift);
VoiceCell VoiceCellAt(int x, int y);

}  // namespace quill
