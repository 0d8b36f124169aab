/*
 * Keeps editable text as logical lines and derives from them the wrapped rows that moving,
 * scrolling, pointing and drawing work on. Edits change the lines and the cursor first, then pass
 * through Changed, which marks the rows stale and brings the cursor back into view. Layout
 * rebuilds the rows only when they are stale, so code that reads them has to call it first. The
 * selection is the span between cursor and anchor, which may lie in either order.
 */
#include "ui/TextBox.h"

#include <algorithm>

namespace quill {

// The painter is held by reference and must outlive the box. The extra pixel in the line height
// separates the rows.
TTextBox::TTextBox(const Rect& box, TTextPainter& painter)
    : box_(box), painter_(painter), lineHeight_(painter.PixelHeight() + 1) {}

void TTextBox::SetLines(std::vector<Text> lines) {
  lines_ = std::move(lines);
  // Other methods index the cursor's line and call lines_.back() without checking, so an empty
  // list becomes one empty line.
  if (lines_.empty()) lines_.emplace_back();
  cursor_ = anchor_ = Place{};
  top_ = 0;
  goalX_ = -1;
  dirty_ = true;
}

Text TTextBox::Selection(TextView lineEnd) const {
  const Place b = Begin();
  const Place e = End();
  Text out;
  for (int r = b.Row; r <= e.Row; ++r) {
    const Text& line = Line(r);
    const int from = r == b.Row ? b.Column : 0;
    const int to = r == e.Row ? e.Column : static_cast<int>(line.size());
    out.append(line, static_cast<size_t>(from), static_cast<size_t>(to - from));
    if (r < e.Row) out += lineEnd;
  }
  return out;
}

// Call this only once lines_ and cursor_ agree again, because bringing the cursor into view wraps
// the text at once.
void TTextBox::Changed() {
  dirty_ = true;
  goalX_ = -1;
  KeepCursorInView();
}

bool TTextBox::DeleteSelection() {
  if (!HasSelection()) return false;
  const Place b = Begin();
  const Place e = End();
  Text& first = Line(b.Row);
  // Copied before the resize below, since both ends of the selection may lie in the same line.
  const Text tail = Line(e.Row).substr(static_cast<size_t>(e.Column));
  first.resize(static_cast<size_t>(b.Column));
  first += tail;
  // Removes the lines after the first up to the last selected one; the range is empty when the
  // selection stays within one line.
  lines_.erase(lines_.begin() + b.Row + 1, lines_.begin() + e.Row + 1);
  cursor_ = anchor_ = b;
  Changed();
  return true;
}

// Splits the cursor's line, adds the pieces and puts the cut-off tail after the last one.
// Inserting "ab\ncd" at column 2 of "wxyz" gives "wxab" and "cdyz", with the cursor at row 1,
// column 2. Empty text still deletes a selection, and the result then reports that.
bool TTextBox::Insert(TextView text) {
  const bool replaced = DeleteSelection();
  if (text.empty()) return replaced;
  Text& line = Line(cursor_.Row);
  const Text tail = line.substr(static_cast<size_t>(cursor_.Column));
  line.resize(static_cast<size_t>(cursor_.Column));
  size_t start = 0;
  int row = cursor_.Row;
  for (;;) {
    const size_t nl = text.find(u'\n', start);
    const TextView piece = text.substr(start, nl == TextView::npos ? TextView::npos : nl - start);
    Line(row) += piece;
    if (nl == TextView::npos) {
      // Taken before the tail is joined on, so the cursor ends up right behind the inserted text.
      cursor_ = Place{row, static_cast<int>(Line(row).size())};
      break;
    }
    // This can move the vector's elements, so the loop looks up Line(row) afresh instead of
    // keeping the earlier reference.
    lines_.insert(lines_.begin() + row + 1, Text());
    ++row;
    start = nl + 1;
  }
  Line(row) += tail;
  anchor_ = cursor_;
  Changed();
  return true;
}

bool TTextBox::Backspace() {
  if (DeleteSelection()) return true;
  if (cursor_.Column > 0) {
    Line(cursor_.Row).erase(static_cast<size_t>(cursor_.Column - 1), 1);
    --cursor_.Column;
  } else if (cursor_.Row > 0) {
    Text& previous = Line(cursor_.Row - 1);
    // The old length is the joining point and must be read before the next line is appended.
    const int column = static_cast<int>(previous.size());
    previous += Line(cursor_.Row);
    lines_.erase(lines_.begin() + cursor_.Row);
    cursor_ = Place{cursor_.Row - 1, column};
  } else {
    return false;
  }
  anchor_ = cursor_;
  Changed();
  return true;
}

// The cursor stays put, and with no selection the anchor already equals it, so neither needs
// setting.
bool TTextBox::DeleteForward() {
  if (DeleteSelection()) return true;
  Text& line = Line(cursor_.Row);
  if (cursor_.Column < static_cast<int>(line.size())) {
    line.erase(static_cast<size_t>(cursor_.Column), 1);
  } else if (cursor_.Row + 1 < static_cast<int>(lines_.size())) {
    line += Line(cursor_.Row + 1);
    lines_.erase(lines_.begin() + cursor_.Row + 1);
  } else {
    return false;
  }
  Changed();
  return true;
}

void TTextBox::SelectAll() {
  anchor_ = Place{};
  cursor_ = Place{static_cast<int>(lines_.size()) - 1, static_cast<int>(lines_.back().size())};
  goalX_ = -1;
  KeepCursorInView();
}

// ---- wrapping ----------------------------------------------------------------

void TTextBox::Layout() {
  if (!dirty_) return;
  dirty_ = false;
  wrapped_.clear();
  const int width = box_.W - 2 * kMargin - 1;  // room for the cursor after the last character
  for (int r = 0; r < static_cast<int>(lines_.size()); ++r) {
    const Text& line = Line(r);
    int begin = 0;
    int x = 0;
    for (int c = 0; c < static_cast<int>(line.size()); ++c) {
      const int w = painter_.Advance(line[static_cast<size_t>(c)]);
      // The second condition keeps at least one character in a row, even one wider than the box.
      // With a width of 99 and characters 10 wide, the tenth would reach 100, so nine fit.
      if (x + w > width && c > begin) {
        wrapped_.push_back(Wrapped{r, begin, c});
        begin = c;
        x = 0;
      }
      x += w;
    }
    // Runs for empty lines too, so each logical line has a row and wrapped_ is not empty after a
    // layout.
    wrapped_.push_back(Wrapped{r, begin, static_cast<int>(line.size())});
  }
}

int TTextBox::WrappedRowCount() {
  Layout();
  return static_cast<int>(wrapped_.size());
}

int TTextBox::VisibleRows() const {
  // At least one row, so paging still moves in a box too low for a full line.
  return std::max(1, (box_.H - 2 * kMargin) / lineHeight_);
}

// The binary search works because Layout writes rows in line order. If a line wraps into columns 0
// to 8 and 9 to 11, column 9 belongs to the second row.
int TTextBox::WrappedRowOf(const Place& p) {
  Layout();
  // The first wrapped row of the line that holds the column; a column at a
  // wrap point starts the next row.
  const auto first = std::lower_bound(wrapped_.begin(), wrapped_.end(), p.Row,
                                      [](const Wrapped& w, int row) { return w.Row < row; });
  int i = static_cast<int>(first - wrapped_.begin());
  while (i + 1 < static_cast<int>(wrapped_.size()) && Row(i + 1).Row == p.Row &&
         Row(i + 1).Begin <= p.Column)
    ++i;
  return i;
}

int TTextBox::XInRow(const Wrapped& w, int column) {
  const Text& line = Line(w.Row);
  int x = 0;
  for (int c = w.Begin; c < column && c < w.End; ++c)
    x += painter_.Advance(line[static_cast<size_t>(c)]);
  return x;
}

int TTextBox::ColumnAtX(const Wrapped& w, int x, bool lastOfLine) {
  const Text& line = Line(w.Row);
  // A row that wraps ends before its last boundary (that one starts the next row).
  const int last = lastOfLine || w.End == w.Begin ? w.End : w.End - 1;
  int pen = 0;
  for (int c = w.Begin; c < last; ++c) {
    const int adv = painter_.Advance(line[static_cast<size_t>(c)]);
    // The middle of a character decides the side: for one 10 wide, offsets 0 to 4 give the
    // boundary before it and 5 onwards the one after.
    if (x < pen + (adv + 1) / 2) return c;
    pen += adv;
  }
  return last;
}

void TTextBox::KeepCursorInView() {
  const int row = WrappedRowOf(cursor_);
  if (row < top_) top_ = row;
  if (row >= top_ + VisibleRows()) top_ = row - VisibleRows() + 1;
  // Moves nothing by itself, but clamps top_ again after the text has become shorter.
  Scroll(0);
}

void TTextBox::Scroll(int rows) {
  Layout();
  const int count = static_cast<int>(wrapped_.size());
  // With 10 rows and 4 visible, top_ stays within 0 to 6; the inner max keeps the upper bound from
  // going negative when everything fits.
  top_ = std::clamp(top_ + rows, 0, std::max(0, count - VisibleRows()));
}

// ---- moving ------------------------------------------------------------------

void TTextBox::MoveCursor(Move move, bool extend) {
  if (!extend && HasSelection() && (move == Move::Left || move == Move::Right)) {
    // An arrow without Shift first drops the selection at its end.
    cursor_ = anchor_ = move == Move::Left ? Begin() : End();
    goalX_ = -1;
    KeepCursorInView();
    return;
  }
  Layout();
  const int count = static_cast<int>(wrapped_.size());
  Place p = cursor_;
  const int lineLength = static_cast<int>(Line(p.Row).size());
  bool vertical = false;
  int rowStep = 0;
  switch (move) {
    case Move::Left:
      if (p.Column > 0) {
        --p.Column;
      } else if (p.Row > 0) {
        --p.Row;
        p.Column = static_cast<int>(Line(p.Row).size());
      }
      break;
    case Move::Right:
      if (p.Column < lineLength) {
        ++p.Column;
      } else if (p.Row + 1 < static_cast<int>(lines_.size())) {
        ++p.Row;
        p.Column = 0;
      }
      break;
    case Move::LineStart:
      p.Column = Row(WrappedRowOf(p)).Begin;
      break;
    case Move::LineEnd: {
      const int w = WrappedRowOf(p);
      const Wrapped& row = Row(w);
      const bool lastOfLine = w + 1 >= count || Row(w + 1).Row != row.Row;
      // The end of a wrapped row counts as the start of the next, so the cursor stops one
      // character earlier: at column 8 for a row covering 0 to 8.
      p.Column = lastOfLine ? row.End : std::max(row.Begin, row.End - 1);
      break;
    }
    case Move::TextStart:
      p = Place{};
      break;
    case Move::TextEnd:
      p = Place{static_cast<int>(lines_.size()) - 1, static_cast<int>(lines_.back().size())};
      break;
    case Move::Up:
    case Move::Down:
    case Move::PageUp:
    case Move::PageDown:
      vertical = true;
      rowStep = move == Move::Up ? -1 : move == Move::Down ? 1 : 0;
      if (move == Move::PageUp) rowStep = -VisibleRows();
      if (move == Move::PageDown) rowStep = VisibleRows();
      break;
  }
  if (vertical) {
    const int from = WrappedRowOf(p);
    const Wrapped& here = Row(from);
    // Set by the first vertical move and kept for the following ones, so passing through a short
    // row does not lose the original x.
    if (goalX_ < 0) goalX_ = XInRow(here, p.Column);
    const int to = std::clamp(from + rowStep, 0, count - 1);
    if (to != from) {
      const Wrapped& there = Row(to);
      const bool lastOfLine = to + 1 >= count || Row(to + 1).Row != there.Row;
      p = Place{there.Row, ColumnAtX(there, goalX_, lastOfLine)};
    }
    // Paging shifts the view as far as the cursor, which keeps its height in the box unless the
    // clamping steps in.
    if (move == Move::PageUp || move == Move::PageDown) top_ += to - from;
  } else {
    goalX_ = -1;
  }
  cursor_ = p;
  if (!extend) anchor_ = cursor_;
  KeepCursorInView();
}

void TTextBox::PlaceAt(int x, int y, bool extend) {
  Layout();
  const int count = static_cast<int>(wrapped_.size());
  const int offset = y - (box_.Y + kMargin);
  // Integer division would round a small negative offset to 0. Using -1 picks the row above the
  // top one, so a point above the box scrolls up by one row.
  const int row = std::clamp(top_ + (offset < 0 ? -1 : offset / lineHeight_), 0, count - 1);
  const Wrapped& w = Row(row);
  const bool lastOfLine = row + 1 >= count || Row(row + 1).Row != w.Row;
  cursor_ = Place{w.Row, ColumnAtX(w, x - (box_.X + kMargin), lastOfLine)};
  if (!extend) anchor_ = cursor_;
  goalX_ = -1;
  KeepCursorInView();
}

// x and y are filled in even when the result is false.
bool TTextBox::CursorPoint(int& x, int& y) {
  const int row = WrappedRowOf(cursor_);
  x = box_.X + kMargin + XInRow(Row(row), cursor_.Column);
  y = box_.Y + kMargin + (row - top_) * lineHeight_;
  return row >= top_ && row < top_ + VisibleRows();
}

// ---- drawing -----------------------------------------------------------------

void TTextBox::Draw(Surface& target, const Colours& colours, bool cursorShown) {
  Layout();
  target.Fill(box_, colours.Background);
  const Rect inner{box_.X + kMargin, box_.Y + kMargin, box_.W - 2 * kMargin, box_.H - 2 * kMargin};
  const Place b = Begin();
  const Place e = End();
  const int count = static_cast<int>(wrapped_.size());
  const int last = std::min(count, top_ + VisibleRows());
  for (int i = top_; i < last; ++i) {
    const Wrapped& w = Row(i);
    const Text& line = Line(w.Row);
    const int y = inner.Y + (i - top_) * lineHeight_;
    int x = inner.X;
    for (int c = w.Begin; c < w.End; ++c) {
      const char16_t ch = line[static_cast<size_t>(c)];
      const int adv = painter_.Advance(ch);
      const Place here{w.Row, c};
      // The end is exclusive, so a character starting at the selection's end is not highlighted.
      const bool selected = b <= here && here < e;
      if (selected) target.Fill(Rect{x, y, adv, lineHeight_}, colours.SelectionBack);
      painter_.Draw(target, TextView(&ch, 1), x, y, selected ? colours.SelectionInk : colours.Ink,
                    inner);
      x += adv;
    }
    // A selected line end shows as a short block after the line.
    const bool lastOfLine = i + 1 >= count || Row(i + 1).Row != w.Row;
    if (lastOfLine && w.Row < e.Row && b <= Place{w.Row, w.End})
      target.Fill(Rect{x, y, std::min(4, inner.Right() - x), lineHeight_}, colours.SelectionBack);
  }
  int cx = 0, cy = 0;
  if (cursorShown && CursorPoint(cx, cy))
    target.Fill(Rect{std::min(cx, inner.Right() - 1), cy, 1, lineHeight_}, colours.Cursor);
  if (count > VisibleRows()) {
    // Where the rows shown lie in the whole text.
    const int trackH = box_.H - 2;
    const int markH = std::max(6, trackH * VisibleRows() / count);
    // Spreads the scroll range over the free track. With a track of 100, 40 rows and 10 visible,
    // the mark is 25 high and moves 0 to 75 as top_ goes from 0 to 30.
    const int markY = box_.Y + 1 + (trackH - markH) * top_ / std::max(1, count - VisibleRows());
    target.Fill(Rect{box_.Right() - 2, markY, 2, markH}, colours.Ink);
  }
}

}  // namespace quill
