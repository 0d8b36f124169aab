/*
 * Checks picture decoding from resources embedded in the program, from byte arrays built in the
 * tests and from a JPEG file on disk. Decoded pixels land in a Surface, which the tests read back
 * by size and by single pixels. Refusal matters as much as success: damaged input has to give
 * false, and a failed JPEG decode must keep the target's pixels. The costume test first writes an
 * embedded JPEG into a temporary directory, because the drawing call reads it back through the
 * platform by name.
 */
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/headless/HeadlessPlatform.h"
#include "render/Pictures.h"
#include "render/Resources.h"

namespace quill {
namespace {

TEST(Pictures, EmbeddedSheetsDecodeAtTheirSizes) {
  struct Case {
    const char* name;
    bool jpeg;
    int w, h;
  } cases[] = {{"base", false, 798, 567},
               {"mininum", false, 129, 89},
               {"minifon", false, 1081, 22},
               {"button", true, 369, 481},
               {"char0", true, 700, 1008}};
  for (const Case& c : cases) {
    auto s = c.jpeg ? LoadJpegResource(c.name) : LoadBitmapResource(c.name);
    EXPECT_EQ(s->Width(), c.w) << c.name;
    EXPECT_EQ(s->Height(), c.h) << c.name;
  }
}

// The first columns alone decode to the same pixels as the whole picture's.
TEST(Pictures, JpegColumnsDecodeAsTheWholePictures) {
  const EmbeddedResource* r = FindResource("JPG", "CHAR0");
  ASSERT_NE(r, nullptr);
  Surface whole;
  ASSERT_TRUE(DecodeJpeg(r->Begin, r->Size(), whole));
  // The sheet is 700 wide, so 699, 700 and 701 straddle its edge, and 15, 16 and 17 straddle a
  // 16-pixel JPEG block edge. Both 701 and 0 mean the full width.
  for (const int columns : {1, 15, 16, 17, 602, 699, 700, 701, 0}) {
    SCOPED_TRACE(columns);
    Surface part;
    ASSERT_TRUE(DecodeJpeg(r->Begin, r->Size(), part, size_t{4096} * 4096, columns));
    const int kept = columns > 0 && columns < whole.Width() ? columns : whole.Width();
    ASSERT_EQ(part.Width(), kept);
    ASSERT_EQ(part.Height(), whole.Height());
    // Every seventh row is enough: 7 shares no factor with 8 or 16, so the sampled rows still fall
    // on every row offset within a block.
    for (int y = 0; y < whole.Height(); y += 7)
      for (int x = 0; x < kept; ++x) ASSERT_EQ(part.Get(x, y), whole.Get(x, y)) << x << "," << y;
  }
}

TEST(Pictures, CopySurfaceTakesTheRectangle) {
  auto button = LoadJpegResource("button");
  // The rectangle is x, y, width, height. Its rows run to 256 + 255 = 511, past the sheet's 481,
  // yet the copy keeps the full 255 rows asked for.
  auto strip = CopySurface(*button, Rect{5, 256, 153, 255});
  EXPECT_EQ(strip->Width(), 153);
  EXPECT_EQ(strip->Height(), 255);
  EXPECT_EQ(strip->Get(0, 0), button->Get(5, 256));
}

// A damaged or hostile file is refused and leaves the target as it was.
TEST(Pictures, BrokenJpegFilesAreRefused) {
  const EmbeddedResource* r = FindResource("JPG", "CHAR0T");
  ASSERT_NE(r, nullptr);
  const std::string good(reinterpret_cast<const char*>(r->Begin), r->Size());
  std::string corrupt = good;
  for (size_t i = corrupt.size() / 2; i < corrupt.size() / 2 + 64; ++i) corrupt[i] = '\x00';
  // A header that claims a huge picture.
  std::string huge = good;
  const size_t sof = huge.find("\xFF\xC0", 2);
  // Without this stop, npos + 5 would wrap round to index 4 and the writes below would damage
  // other header bytes.
  ASSERT_NE(sof, std::string::npos);
  // After the two marker bytes come a two-byte length and one precision byte, so height starts at
  // offset 5 and width at 7, high byte first. Both become 0x7FFF, 32767.
  huge[sof + 5] = '\x7F';
  huge[sof + 6] = '\xFF';
  huge[sof + 7] = '\x7F';
  huge[sof + 8] = '\xFF';
  const struct {
    const char* label;
    std::string bytes;
  } cases[] = {{"empty", ""},
               {"text", "not a picture at all"},
               {"truncated", good.substr(0, good.size() / 3)},
               {"huge", huge}};
  for (const auto& c : cases) {
    Surface target(10, 10, 0x123456);
    EXPECT_FALSE(
        DecodeJpeg(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size(), target))
        << c.label;
    EXPECT_EQ(target.Get(5, 5), 0x123456u) << c.label;
  }
  // Corrupt entropy data may decode to garbage but must never crash.
  Surface any;
  DecodeJpeg(reinterpret_cast<const unsigned char*>(corrupt.data()), corrupt.size(), any);
}

TEST(Pictures, CostumeFileDrawnWithoutScalingAndClipped) {
  const std::string dir = testing::TempDir() + "pictures_costume/";
  std::filesystem::create_directories(dir);
  HeadlessPlatform platform(dir);
  const EmbeddedResource* patch = FindResource("JPG", "CHAR0T");  // 118 × 237
  ASSERT_TRUE(platform.WriteFileAtomic(
      dir + "Quill07.jpg",
      std::string_view(reinterpret_cast<const char*>(patch->Begin), patch->Size())));
  Surface costume(700, 1008, 0x010203);
  EXPECT_TRUE(DrawJpegFile(platform, "Quill07", costume, 0, 0));
  EXPECT_NE(costume.Get(10, 10), 0x010203u);
  // The picture covers columns 0 to 117 and rows 0 to 236, so 118 and 237 are the first ones
  // outside it.
  EXPECT_EQ(costume.Get(118, 0), 0x010203u);  // beyond the picture: kept
  EXPECT_EQ(costume.Get(0, 237), 0x010203u);
  // Drawn at 30, 30, only 20 × 20 pixels of the picture fit.
  Surface small(50, 50, 0);
  EXPECT_TRUE(DrawJpegFile(platform, "Quill07", small, 30, 30));  // clipped, no overflow
  EXPECT_FALSE(DrawJpegFile(platform, "Quill08", costume, 0, 0));
}

TEST(Pictures, BitmapDepthsDecode) {
  // 2 × 2 at 1 bit: palette black/white, rows bottom-up.
  const unsigned char bmp1[] = {
      'B',  'M', 70, 0, 0, 0, 0, 0, 0, 0, 62, 0, 0,   0,            // file header
      40,   0,   0,  0, 2, 0, 0, 0, 2, 0, 0,  0, 1,   0,   1,   0,  // info: 2 × 2, 1 bit
      0,    0,   0,  0, 8, 0, 0, 0, 0, 0, 0,  0, 0,   0,   0,   0,
      2,    0,   0,  0, 0, 0, 0, 0, 0, 0, 0,  0, 255, 255, 255, 0,  // palette
      0x40, 0,   0,  0,                                             // bottom row: 0 1
      0x80, 0,   0,  0};                                            // top row: 1 0
  Surface s;
  // Pixel data starts at 14 + 40 + 8 = 62, and each row is padded to 4 bytes, giving 70 in all.
  // The top row is stored last: 0x80 sets its leftmost bit, so pixel 0, 0 takes palette entry 1,
  // white.
  ASSERT_TRUE(DecodeBitmap(bmp1, sizeof bmp1, s));
  EXPECT_EQ(s.Get(0, 0), 0xFFFFFFu);
  EXPECT_EQ(s.Get(1, 0), 0u);
  EXPECT_EQ(s.Get(0, 1), 0u);
  EXPECT_EQ(s.Get(1, 1), 0xFFFFFFu);
  // The same file cut short, or claiming compression, is refused.
  EXPECT_FALSE(DecodeBitmap(bmp1, sizeof bmp1 - 1, s));
  unsigned char rle[sizeof bmp1];
  std::copy(std::begin(bmp1), std::end(bmp1), rle);
  // Byte 30 is the compression field, 16 bytes into the info header that follows the 14-byte file
  // header.
  rle[30] = 1;
  EXPECT_FALSE(DecodeBitmap(rle, sizeof rle, s));
}

}  // namespace
}  // namespace quill
