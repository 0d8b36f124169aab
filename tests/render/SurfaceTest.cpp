/*
 * Checks pixel copies, fills and row stretching on surfaces of a few pixels, where each result can
 * be worked out by hand, and then the lookup of embedded resources.
 */
#include "render/Surface.h"

#include <gtest/gtest.h>

#include "render/Resources.h"

namespace quill {
namespace {

TEST(Surface, CopyIsClippedOnBothSides) {
  Surface src(4, 4, Rgb(1, 2, 3));
  Surface dst(3, 3, 0);
  dst.Copy(src, Rect{-1, -1, 4, 4}, 1, 1);  // the source's (-1,-1) column/row is off the sheet
  // Source (0,0) lands at (2,2), so only the bottom-right pixel changes.
  EXPECT_EQ(dst.Get(2, 2), Rgb(1, 2, 3));
  EXPECT_EQ(dst.Get(1, 1), 0u);
  EXPECT_EQ(dst.Get(0, 2), 0u);
}

// The cases are a negative width, a zero width, right of the surface, left of it (-4 + 2 = -2) and
// a negative height.
TEST(Surface, FillOfAnEmptyOrOutsideRectangleChangesNothing) {
  const Surface before(4, 3, Rgb(1, 2, 3));
  for (const Rect& r : {Rect{2, 0, -3, 2}, Rect{3, 1, 0, 1}, Rect{5, 0, 2, 2}, Rect{-4, 0, 2, 3},
                        Rect{0, 2, 2, -1}}) {
    Surface s = before;
    s.Fill(r, Rgb(9, 9, 9));
    EXPECT_EQ(s, before) << r.X << "," << r.Y << " " << r.W << "x" << r.H;
  }
  Surface s = before;
  s.Fill(Rect{3, 2, 5, 5}, Rgb(9, 9, 9));  // clipped to the one corner pixel
  EXPECT_EQ(s.Get(3, 2), Rgb(9, 9, 9));
  EXPECT_EQ(s.Get(2, 2), Rgb(1, 2, 3));
}

// Copying left to right in place would smear the first pixel into 1 1 1 1; the expected 1 1 2 3
// needs the source read before it is overwritten.
TEST(Surface, OverlappingCopyWithinOneSurface) {
  Surface s(4, 1);
  for (int x = 0; x < 4; ++x) s.Set(x, 0, static_cast<Pixel>(x + 1));
  s.Copy(s, Rect{0, 0, 3, 1}, 1, 0);
  EXPECT_EQ(s.Get(0, 0), 1u);
  EXPECT_EQ(s.Get(1, 0), 1u);
  EXPECT_EQ(s.Get(2, 0), 2u);
  EXPECT_EQ(s.Get(3, 0), 3u);
}

// Rows 1 and 2 (3 is excluded) spread over rows 0 to 3, two rows each.
TEST(Surface, StretchRowsSpreadsTheBand) {
  Surface s(1, 4);
  s.Set(0, 1, 7);
  s.Set(0, 2, 9);
  s.StretchRows(Rect{0, 0, 1, 4}, 1, 3, 0, 4);
  EXPECT_EQ(s.Get(0, 0), 7u);
  EXPECT_EQ(s.Get(0, 1), 7u);
  EXPECT_EQ(s.Get(0, 2), 9u);
  EXPECT_EQ(s.Get(0, 3), 9u);
}

TEST(Resources, FoundWithoutRegardToCase) {
  const EmbeddedResource* lower = FindResource("jpg", "button");
  const EmbeddedResource* upper = FindResource("JPG", "BUTTON");
  ASSERT_NE(lower, nullptr);
  EXPECT_EQ(lower, upper);
  EXPECT_EQ(FindResource("BMP", "BUTTON"), nullptr);
}

}  // namespace
}  // namespace quill
