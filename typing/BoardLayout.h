// Where the cells of the problem board go. A problem's units are laid out on the
// problem line, each whole, wrapping when it would pass the right limit; the typed
// line below follows the same lines, so that every typed unit sits under its
// problem unit. The typing screen draws at these positions, and the content
// checks lay out every text with the same rule.
#pragma once

#include <cstddef>
#include <vector>

#include "typing/UnitList.h"

namespace quill {

inline constexpr int kBoardLeft = 51;
inline constexpr int kBoardRight = 759;
inline constexpr int kProblemLineTop = 237;
// The typed line runs 29 pixels below the problem line it belongs to.
inline constexpr int kTypedLineTop = 266;
inline constexpr int kBoardLineHeight = 83;
// A line that would start below this is off the board.
inline constexpr int kBoardBottom = 566;
// The lines a board holds: 237, 320, 403, 486 (266 … 515 typed).
inline constexpr int kBoardLines = 4;

// The cell routine's cursor. A cell has r romaji glyphs and k characters (0, 1 or 2).
class BoardCursor {
 public:
  explicit BoardCursor(int top = kProblemLineTop) : Y(top), top_(top) {}

  // The wrap test: a cell that would pass the right limit starts the next line.
  // False when the board is full then (nothing may be drawn).
  bool Fit(int romaji, int kana);
  // Moves down to `line` (0 the first); nothing when the cursor is there or below.
  void MoveToLine(int line);
  void NewLine();
  bool Full() const { return Y > kBoardBottom; }
  int Line() const { return (Y - top_) / kBoardLineHeight; }
  // Past a cell that was drawn: the separating strokes after a kana cell, the
  // glyphs, and the kana with its frame.
  void Advance(int romaji, int kana);

  int X = kBoardLeft;
  int Y;
  bool PrevHadKana = false;

 private:
  int top_;
};

// The guide a cell of the problem line shows: none over the closing 空.
Text ProblemCellGuide(const std::vector<UnitCell>& cells, std::size_t index);

// The problem line's layout: the line of every entry of the unit list, kBoardLines
// for an entry that does not fit on the board. The EndMark takes the line of the 空
// drawn after it.
std::vector<int> ProblemLines(const std::vector<UnitCell>& cells);

// Whether the whole problem fits: every unit and the closing 空 on the problem line,
// and on the typed line below them the END or Retry mark's two cells after the last unit.
bool ProblemFitsBoard(const std::vector<UnitCell>& cells);

}  // namespace quill
