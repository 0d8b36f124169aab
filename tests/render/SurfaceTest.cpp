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

TEST(Surface, OverlappingCopyWithinOneSurface) {
  Surface s(4, 1);
  for (int x = 0; x < 4; ++x) s.Set(x, 0, static_cast<Pixel>(x + 1));
  s.Copy(s, Rect{0, 0, 3, 1}, 1, 0);
  EXPECT_EQ(s.Get(0, 0), 1u);
  EXPECT_EQ(s.Get(1, 0), 1u);
  EXPECT_EQ(s.Get(2, 0), 2u);
  EXPECT_EQ(s.Get(3, 0), 3u);
}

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
