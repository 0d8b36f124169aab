// A multi-line text box drawn into a surface of the window: its own text,
// cursor and selection, lines wrapped at the box's width and scrolled so that
// the cursor stays in view. Editing arrives as calls; what may be entered is
// the owner's business.
#pragma once

#include <vector>

#include "render/Surface.h"
#include "render/TextPainter.h"
#include "typing/Text.h"

namespace quill {

class TTextBox {
 public:
  // A position between characters: logical line and column.
  struct Place {
    int Row = 0;
    int Column = 0;
    friend bool operator==(const Place&, const Place&) = default;
    friend auto operator<=>(const Place&, const Place&) = default;
  };
  enum class Move {
    Left,
    Right,
    Up,
    Down,
    LineStart,
    LineEnd,
    PageUp,
    PageDown,
    TextStart,
    TextEnd
  };
  struct Colours {
    Pixel Background;
    Pixel Ink;
    Pixel SelectionBack;
    Pixel SelectionInk;
    Pixel Cursor;
  };

  static constexpr int kMargin = 2;

  TTextBox(const Rect& box, TTextPainter& painter);

  // The text as its lines; there is always at least one (perhaps empty) line.
  void SetLines(std::vector<Text> lines);
  const std::vector<Text>& Lines() const { return lines_; }
  // The selected text with `lineEnd` between its lines.
  Text Selection(TextView lineEnd) const;
  bool HasSelection() const { return cursor_ != anchor_; }

  // Editing; each replaces the selection first. True when the text changed.
  // Insert takes '\n' as a line break.
  bool Insert(TextView text);
  bool Backspace();
  bool DeleteForward();
  bool DeleteSelection();
  void SelectAll();

  // Moves the cursor; with `extend` the selection grows from where it was.
  void MoveCursor(Move move, bool extend);
  // The cursor to the character boundary nearest to a point of the window.
  void PlaceAt(int x, int y, bool extend);
  // Scrolls by whole wrapped rows (the cursor stays where it is).
  void Scroll(int rows);

  Place Cursor() const { return cursor_; }
  Place Anchor() const { return anchor_; }
  const Rect& Box() const { return box_; }
  int LineHeight() const { return lineHeight_; }
  int VisibleRows() const;
  // Rows after wrapping, and the first one shown.
  int WrappedRowCount();
  int TopRow() const { return top_; }
  // The cursor's spot on the window: left edge and top of its row; false
  // when it is scrolled out of view.
  bool CursorPoint(int& x, int& y);

  // Draws the box: background, text, selection, the cursor when shown, and a
  // thin scroll mark at the right edge when the text is longer than the box.
  void Draw(Surface& target, const Colours& colours, bool cursorShown);
  // The font changed: the wrapping is computed again.
  void Relayout() { dirty_ = true; }

 private:
  struct Wrapped {
    int Row;
    int Begin;
    int End;  // exclusive
  };

  Text& Line(int r) { return lines_[static_cast<size_t>(r)]; }
  const Text& Line(int r) const { return lines_[static_cast<size_t>(r)]; }
  const Wrapped& Row(int i) const { return wrapped_[static_cast<size_t>(i)]; }
  void Layout();
  int WrappedRowOf(const Place& p);
  int XInRow(const Wrapped& w, int column);
  int ColumnAtX(const Wrapped& w, int x, bool lastOfLine);
  void KeepCursorInView();
  void Changed();
  Place Begin() const { return std::min(cursor_, anchor_); }
  Place End() const { return std::max(cursor_, anchor_); }

  Rect box_;
  TTextPainter& painter_;
  int lineHeight_;
  std::vector<Text> lines_{Text()};
  Place cursor_;
  Place anchor_;
  int top_ = 0;
  int goalX_ = -1;  // kept across Up and Down
  bool dirty_ = true;
  std::vector<Wrapped> wrapped_;
};

}  // namespace quill
