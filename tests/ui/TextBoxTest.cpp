// The editor's text box on its own: editing, selection, wrapping, moving,
// scrolling, pointer placement and what it draws. The headless platform's
// stand-in font makes every character 11 pixels wide at 12 pixels high.
#include "ui/TextBox.h"

#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"

namespace quill {
namespace {

using Move = TTextBox::Move;
using Place = TTextBox::Place;

constexpr Rect kBox{249, 54, 300, 493};  // 26 characters a row, 37 rows

class TextBoxTest : public ::testing::Test {
 protected:
  TextBoxTest() : painter(plat, 12), box(kBox, painter) {
    plat.Fonts = {"Stand-in"};
    painter.SetFamily("Stand-in");
  }
  std::vector<Text> Lines() const { return box.Lines(); }
  HeadlessPlatform plat;
  TTextPainter painter;
  TTextBox box;
};

TEST_F(TextBoxTest, EditingKeepsLinesCursorAndSelectionTogether) {
  struct Case {
    const char* name;
    std::vector<Text> start;
    std::function<void(TTextBox&)> edit;
    std::vector<Text> lines;
    Place cursor;
  } cases[] = {
      {"insert with line breaks",
       {u"あい"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Right, false);
         b.Insert(u"x\ny\n");
       },
       {u"あx", u"y", u"い"},
       {2, 0}},
      {"backspace at a line start joins the lines",
       {u"ab", u"cd"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Down, false);
         b.Backspace();
       },
       {u"abcd"},
       {0, 2}},
      {"delete at a line end joins the next line",
       {u"ab", u"cd"},
       [](TTextBox& b) {
         b.MoveCursor(Move::LineEnd, false);
         b.DeleteForward();
       },
       {u"abcd"},
       {0, 2}},
      {"backspace at the very start does nothing",
       {u"ab"},
       [](TTextBox& b) { EXPECT_FALSE(b.Backspace()); },
       {u"ab"},
       {0, 0}},
      {"typing replaces a selection across lines",
       {u"abc", u"def", u"ghi"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Right, false);
         b.MoveCursor(Move::Down, true);
         b.MoveCursor(Move::Down, true);
         b.Insert(u"Z");
       },
       {u"aZhi"},
       {0, 2}},
      {"delete takes the selection only",
       {u"abc", u"def"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Right, false);
         b.MoveCursor(Move::Right, true);
         b.DeleteForward();
       },
       {u"ac", u"def"},
       {0, 1}},
      {"an arrow without shift drops the selection at its end",
       {u"abcd"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Right, true);
         b.MoveCursor(Move::Right, true);
         b.MoveCursor(Move::Left, false);
         b.Insert(u"-");
       },
       {u"-abcd"},
       {0, 1}},
      {"right at a line end goes to the next line",
       {u"a", u"b"},
       [](TTextBox& b) {
         b.MoveCursor(Move::Right, false);
         b.MoveCursor(Move::Right, false);
         b.Insert(u"+");
       },
       {u"a", u"+b"},
       {1, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    box.SetLines(c.start);
    c.edit(box);
    EXPECT_EQ(Lines(), c.lines);
    EXPECT_EQ(box.Cursor(), c.cursor);
    EXPECT_FALSE(box.HasSelection());
  }
}

TEST_F(TextBoxTest, SelectionTextAndSelectAll) {
  box.SetLines({u"かわいいね", u"ＧＯＯＤ", u""});
  box.MoveCursor(Move::Right, false);
  box.MoveCursor(Move::Down, true);
  EXPECT_EQ(box.Selection(u"\n"), u"わいいね\nＧ");
  box.SelectAll();
  EXPECT_EQ(box.Selection(u"\r\n"), u"かわいいね\r\nＧＯＯＤ\r\n");
  EXPECT_EQ(box.Cursor(), (Place{2, 0}));
  box.DeleteSelection();
  EXPECT_EQ(Lines(), std::vector<Text>{Text()});  // never less than one line
}

TEST_F(TextBoxTest, LongLinesWrapAndTheCursorMovesByShownRows) {
  // 30 characters: 26 on the first row, 4 on the second.
  box.SetLines({Text(30, u'あ'), u"いう"});
  EXPECT_EQ(box.WrappedRowCount(), 3);
  box.MoveCursor(Move::LineEnd, false);
  EXPECT_EQ(box.Cursor(), (Place{0, 25}));  // before the wrap, still on the first row
  int x = 0, y = 0;
  ASSERT_TRUE(box.CursorPoint(x, y));
  EXPECT_EQ(y, kBox.Y + TTextBox::kMargin);
  box.MoveCursor(Move::Right, false);  // the wrap point starts the next row
  ASSERT_TRUE(box.CursorPoint(x, y));
  EXPECT_EQ(x, kBox.X + TTextBox::kMargin);
  EXPECT_EQ(y, kBox.Y + TTextBox::kMargin + box.LineHeight());
  // Up and Down keep the column's pixel place, through a shorter row.
  box.MoveCursor(Move::TextStart, false);
  for (int i = 0; i < 10; ++i) box.MoveCursor(Move::Right, false);
  box.MoveCursor(Move::Down, false);
  EXPECT_EQ(box.Cursor(), (Place{0, 30}));  // the short second row, at its end
  box.MoveCursor(Move::Down, false);
  EXPECT_EQ(box.Cursor(), (Place{1, 2}));
  box.MoveCursor(Move::Up, false);
  box.MoveCursor(Move::Up, false);
  EXPECT_EQ(box.Cursor(), (Place{0, 10}));
  box.MoveCursor(Move::Up, false);  // nothing above
  EXPECT_EQ(box.Cursor(), (Place{0, 10}));
}

TEST_F(TextBoxTest, TheViewFollowsTheCursorThroughALongText) {
  std::vector<Text> lines;
  for (int i = 0; i < 60; ++i) lines.push_back(u"あ");
  box.SetLines(lines);
  ASSERT_EQ(box.VisibleRows(), 37);
  box.MoveCursor(Move::TextEnd, false);
  EXPECT_EQ(box.TopRow(), 60 - 37);
  box.MoveCursor(Move::PageUp, false);
  EXPECT_EQ(box.Cursor().Row, 59 - 37);
  EXPECT_EQ(box.TopRow(), 0);  // a page up from row 59 leaves the top as far as it goes
  box.Scroll(-100);
  EXPECT_EQ(box.TopRow(), 0);
  box.Scroll(+100);
  EXPECT_EQ(box.TopRow(), 60 - 37);  // no further than the last row at the bottom
  // A press places the cursor on the row shown there.
  box.PlaceAt(kBox.X + 5, kBox.Y + TTextBox::kMargin + 2 * box.LineHeight() + 3, false);
  EXPECT_EQ(box.Cursor(), (Place{60 - 37 + 2, 0}));
}

TEST_F(TextBoxTest, APressTakesTheNearestCharacterBoundary) {
  box.SetLines({u"あいうえ", u"お"});
  const int left = kBox.X + TTextBox::kMargin;
  const int row0 = kBox.Y + TTextBox::kMargin + 1;
  const struct {
    int x, y;
    Place at;
  } cases[] = {
      {left + 5, row0, {0, 0}},    // the left half of あ
      {left + 6, row0, {0, 1}},    // its right half
      {left + 200, row0, {0, 4}},  // past the end of the row
      {left - 30, row0, {0, 0}},       {left + 30, row0 + 13, {1, 1}},
      {left + 30, 546, {1, 1}},         // below the text: the last row
      {left + 17, kBox.Y - 9, {0, 2}},  // above the box: the first row shown
  };
  for (const auto& c : cases) {
    box.PlaceAt(c.x, c.y, false);
    EXPECT_EQ(box.Cursor(), c.at) << c.x << "," << c.y;
  }
  box.PlaceAt(left + 6, row0, false);
  box.PlaceAt(left + 30, row0 + 13, true);  // with Shift or while dragging: a selection
  EXPECT_EQ(box.Selection(u"|"), u"いうえ|お");
}

TEST_F(TextBoxTest, DrawsTextSelectionCursorAndTheScrollMark) {
  const TTextBox::Colours colours{Rgb(0, 0, 0), Rgb(171, 199, 219), Rgb(46, 98, 168),
                                  Rgb(255, 255, 255), Rgb(200, 0, 0)};
  Surface s(798, 567, Rgb(9, 9, 9));
  box.SetLines({u"あい"});
  box.MoveCursor(Move::Right, true);
  box.Draw(s, colours, true);
  const int left = kBox.X + TTextBox::kMargin;
  const int top = kBox.Y + TTextBox::kMargin;
  EXPECT_EQ(s.Get(kBox.X, kBox.Y), colours.Background);
  EXPECT_EQ(s.Get(kBox.X - 1, kBox.Y), Rgb(9, 9, 9));  // nothing outside the box
  EXPECT_EQ(s.Get(left, top), colours.SelectionBack);  // あ selected, its cell's edge
  EXPECT_EQ(s.Get(left + 5, top + 5), colours.SelectionInk);
  EXPECT_EQ(s.Get(left + 11, top + 1), colours.Cursor);                 // the cursor after あ
  EXPECT_EQ(s.Get(left + 16, top + 5), colours.Ink);                    // い, not selected
  EXPECT_EQ(s.Get(kBox.Right() - 1, kBox.Y + 10), colours.Background);  // no scroll mark yet
  box.SetLines(std::vector<Text>(80, u"う"));
  box.Draw(s, colours, false);
  EXPECT_EQ(s.Get(kBox.Right() - 1, kBox.Y + 10), colours.Ink);
  EXPECT_EQ(s.Get(kBox.Right() - 1, kBox.Bottom() - 10), colours.Background);
  EXPECT_EQ(s.Get(left, top + 1), colours.Background);  // no cursor while it is off
}

}  // namespace
}  // namespace quill
