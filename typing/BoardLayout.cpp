/*
 * Walks a pixel cursor over the board to decide where cells go. Each cell is tested with Fit,
 * which may wrap to the next line, and then passed with Advance. ProblemLines records the line
 * each cell lands on, and ProblemFitsBoard replays those lines for the typed row.
 */
#include "typing/BoardLayout.h"

namespace quill {

bool BoardCursor::Fit(int romaji, int kana) {
  // The width is Advance's step without the separating strokes, plus one pixel: three glyphs and
  // one kana need 45 + 38 = 83 and still fit at X = 676.
  const int w = kana == 0 ? 15 * romaji + 1 : (kana == 1 ? 15 * romaji + 38 : 15 * romaji + 58);
  if (X + w > kBoardRight) NewLine();
  return !Full();
}

void BoardCursor::NewLine() {
  X = kBoardLeft;
  Y += kBoardLineHeight;
  PrevHadKana = false;
}

void BoardCursor::MoveToLine(int line) {
  while (Line() < line) NewLine();
}

void BoardCursor::Advance(int romaji, int kana) {
  if (X != kBoardLeft && PrevHadKana) X += 2;
  X += 15 * romaji;
  if (kana > 0) X += 2 + 32 + (kana > 1 ? 20 : 0) + 3;
  PrevHadKana = kana > 0;
}

Text ProblemCellGuide(const std::vector<UnitCell>& cells, std::size_t index) {
  return index + 1 == cells.size() ? Text() : ShownGuide(cells, index);
}

std::vector<int> ProblemLines(const std::vector<UnitCell>& cells) {
  // Entries after the break keep kBoardLines, which ProblemFitsBoard reads as not fitting.
  std::vector<int> lines(cells.size(), kBoardLines);
  BoardCursor board(kProblemLineTop);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].entry == kEndMark) continue;
    const int r = static_cast<int>(ProblemCellGuide(cells, i).size());
    const int k = static_cast<int>(cells[i].kana.size());
    if (!board.Fit(r, k)) break;
    lines[i] = board.Line();
    if (i > 0 && cells[i - 1].entry == kEndMark) lines[i - 1] = lines[i];
    board.Advance(r, k);
  }
  return lines;
}

bool ProblemFitsBoard(const std::vector<UnitCell>& cells) {
  const std::vector<int> lines = ProblemLines(cells);
  for (int line : lines)
    if (line >= kBoardLines) return false;
  // The typed line repeats the problem's geometry unit by unit up to the EndMark;
  // there the mark takes a glyph cell and a kana cell where the 空 took one.
  BoardCursor typed(kTypedLineTop);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    // Moving before the EndMark test puts the cursor on the closing 空's line even when that 空
    // wrapped.
    typed.MoveToLine(lines[i]);
    if (cells[i].entry == kEndMark) break;
    typed.Advance(static_cast<int>(ShownGuide(cells, i).size()),
                  static_cast<int>(cells[i].kana.size()));
  }
  if (!typed.Fit(1, 0)) return false;
  typed.Advance(1, 0);
  return typed.Fit(0, 1);
}

}  // namespace quill
