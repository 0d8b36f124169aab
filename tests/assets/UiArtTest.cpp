// The interface resources as the program reads them: names, kinds, sizes and
// depths; the colour rows of the digit sheet; the glyph cells of the mask sheets;
// the three states of every control; the keyboard cells against the finger codes;
// the pointer shapes; the effect sounds.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "render/Pictures.h"
#include "render/Resources.h"
#include "render/Surface.h"

namespace quill {
namespace {

uint32_t U32(const unsigned char* p) {
  return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24;
}
uint16_t U16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | p[1] << 8);
}

struct PictureCase {
  const char* Name;
  const char* Kind;
  int Width, Height;
  int Bits;  // BMP depth; 0 for JPEG
};

const PictureCase kPictures[] = {
    {"BASE", "BMP", 798, 567, 8},     {"SCORE", "BMP", 798, 567, 4},
    {"WEAK", "BMP", 798, 567, 4},     {"RIREKI", "BMP", 790, 523, 4},
    {"CHIPHINT", "BMP", 411, 113, 4}, {"FORGAN", "BMP", 132, 31, 4},
    {"ORGAN", "BMP", 727, 100, 4},    {"PARTS", "BMP", 191, 120, 8},
    {"MININUM", "BMP", 129, 89, 4},   {"MINIFON", "BMP", 1081, 22, 1},
    {"BIGFON", "BMP", 2674, 65, 1},   {"ANIFON", "BMP", 2674, 172, 4},
    {"BUTTON", "JPG", 369, 481, 0},   {"SHIP", "JPG", 845, 125, 0},
    {"GAUGE", "JPG", 128, 91, 0},     {"SCORETIT", "JPG", 137, 85, 0},
};

TEST(UiArt, EveryPictureHasItsKindSizeAndDepth) {
  for (const PictureCase& c : kPictures) {
    SCOPED_TRACE(c.Name);
    const EmbeddedResource* r = FindResource(c.Kind, c.Name);
    ASSERT_NE(r, nullptr);
    if (c.Bits) {
      ASSERT_GT(r->Size(), 54u);
      ASSERT_EQ(std::memcmp(r->Begin, "BM", 2), 0);
      EXPECT_EQ(static_cast<int>(U32(r->Begin + 18)), c.Width);
      EXPECT_EQ(static_cast<int>(U32(r->Begin + 22)), c.Height);  // bottom-up
      EXPECT_EQ(U16(r->Begin + 28), c.Bits);
      EXPECT_EQ(U32(r->Begin + 30), 0u) << "compressed";
      auto s = LoadBitmapResource(c.Name);
      ASSERT_TRUE(s && !s->Empty());
      EXPECT_EQ(s->Width(), c.Width);
      EXPECT_EQ(s->Height(), c.Height);
    } else {
      // baseline: the first frame marker is SOF0, never progressive SOF2
      bool sof0 = false;
      for (size_t i = 2; i + 1 < r->Size(); ++i) {
        if (r->Begin[i] != 0xFF) continue;
        const unsigned char m = r->Begin[i + 1];
        if (m == 0xC0 || m == 0xC2) {
          sof0 = m == 0xC0;
          break;
        }
      }
      EXPECT_TRUE(sof0);
      auto s = LoadJpegResource(c.Name);
      ASSERT_TRUE(s && !s->Empty());
      EXPECT_EQ(s->Width(), c.Width);
      EXPECT_EQ(s->Height(), c.Height);
    }
  }
}

TEST(UiArt, DigitRowsCarryTheirColoursAndRowSevenIsEmpty) {
  const Pixel kRows[7] = {0x3342FF, 0x33FF59, 0xCAFF33, 0xFF7B33, 0xFF3353, 0x33AAFF, 0xFFFFFF};
  auto sheet = LoadBitmapResource("mininum");
  ASSERT_TRUE(sheet && !sheet->Empty());
  const Pixel background = sheet->Get(0, 0);
  for (int r = 0; r < 8; ++r) {
    SCOPED_TRACE(r);
    std::map<Pixel, int> counts;
    for (int i = 0; i < 16; ++i) {
      int lit = 0;
      for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 7; ++x) {
          Pixel p = sheet->Get(8 * i + 1 + x, 11 * r + 1 + y);
          if (p != background) {
            ++counts[p];
            ++lit;
          }
        }
      if (r < 7 && i != 12) {
        EXPECT_GT(lit, 3) << "glyph " << i << " is empty";
      }
    }
    if (r == 7) {
      EXPECT_TRUE(counts.empty());
      continue;
    }
    auto most = std::max_element(counts.begin(), counts.end(),
                                 [](auto& a, auto& b) { return a.second < b.second; });
    ASSERT_NE(most, counts.end());
    EXPECT_EQ(most->first, kRows[r]);
    // the progress mark (2 x 2) and the miss bar read through its window
    for (int d = 0; d < 4; ++d) EXPECT_EQ(sheet->Get(97 + d % 2, 11 * r + 1 + d / 2), kRows[r]);
    EXPECT_EQ(sheet->Get(100, 11 * r + 3), background) << "window at offset 2 must be empty";
    EXPECT_EQ(sheet->Get(100, 11 * r + 4), background);
    EXPECT_NE(sheet->Get(100, 11 * r + 2), background) << "offset 1 shows one pixel";
  }
}

int CountBits(const std::vector<bool>& bits, int width, int x0, int y0, int w, int h) {
  int n = 0;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) n += bits[static_cast<size_t>(y) * width + x] ? 1 : 0;
  return n;
}

std::vector<bool> LoadMask(const char* name, int& w, int& h) {
  const EmbeddedResource* r = FindResource("BMP", name);
  std::vector<bool> bits;
  EXPECT_NE(r, nullptr);
  if (r) {
    EXPECT_TRUE(DecodeBitmapMask(r->Begin, r->Size(), w, h, bits));
  }
  return bits;
}

// Index 58 (the full-width space of Shift with 0) is blank in both sizes; every
// other glyph is drawn, and nothing lies outside the cells.
TEST(UiArt, GlyphMaskCellsAreDrawnExceptTheBlank) {
  int w = 0, h = 0;
  std::vector<bool> small = LoadMask("MINIFON", w, h);
  ASSERT_EQ(w, 1081);
  ASSERT_EQ(h, 22);
  std::vector<bool> covered(small.size(), false);
  for (int k = 0; k < 72; ++k) {
    SCOPED_TRACE(k);
    const int n = CountBits(small, w, 15 * k, 1, 16, 20);
    if (k == 58) {
      EXPECT_EQ(n, 0);
    } else {
      EXPECT_GT(n, 4);
    }
    for (int y = 1; y < 21; ++y)
      for (int x = 15 * k; x < std::min(15 * k + 16, w); ++x) covered[size_t(y) * w + x] = true;
  }
  for (size_t i = 0; i < small.size(); ++i)
    if (!covered[i]) {
      EXPECT_FALSE(small[i]) << "small sheet pixel outside the cells at " << i;
    }

  std::vector<bool> big = LoadMask("BIGFON", w, h);
  ASSERT_EQ(w, 2674);
  ASSERT_EQ(h, 65);
  covered.assign(big.size(), false);
  for (int i = 0; i < 153; ++i) {
    SCOPED_TRACE(i);
    const int line = i < 72 ? 0 : 1, col = i < 72 ? i : i - 72;
    const int x = 33 * col + 1, y = 32 * line + 1;
    const int n = CountBits(big, w, x, y, 32, 31);
    if (i == 58) {
      EXPECT_EQ(n, 0);
    } else {
      EXPECT_GT(n, 20);
    }
    if (i >= 144) {
      EXPECT_EQ(CountBits(big, w, x + 20, y, 12, 31), 0) << "small kana past the narrow copy";
    }
    for (int yy = y; yy < y + 31; ++yy)
      for (int xx = x; xx < x + 32; ++xx) covered[size_t(yy) * w + xx] = true;
  }
  for (size_t i = 0; i < big.size(); ++i)
    if (!covered[i]) {
      EXPECT_FALSE(big[i]) << "big sheet pixel outside the cells at " << i;
    }
}

int Luma(Pixel p) {
  return (RedOf(p) * 3 + GreenOf(p) * 6 + BlueOf(p)) / 10;
}

double MeanLuma(const Surface& s, const Rect& r) {
  double sum = 0;
  for (int y = r.Y; y < r.Bottom(); ++y)
    for (int x = r.X; x < r.Right(); ++x) sum += Luma(s.Get(x, y));
  return sum / (r.W * r.H);
}

// Each design line of the textures holds the glyphs: the letter Ａ and the kana
// あ are lit in every line, the blank stays dark.
TEST(UiArt, TextureLinesHoldTheGlyphs) {
  auto t = LoadBitmapResource("anifon");
  ASSERT_TRUE(t && !t->Empty());
  for (int x0 : {0, 1080})
    for (int line = 0; line < 2; ++line) {
      SCOPED_TRACE(x0 + line);
      EXPECT_GT(MeanLuma(*t, Rect{x0, 21 * line + 1, 15, 20}), 25.0);
      EXPECT_LT(MeanLuma(*t, Rect{x0 + 15 * 58 + 1, 21 * line + 2, 13, 18}), 2.0);
    }
  for (int line = 0; line < 4; ++line) {
    SCOPED_TRACE(line);
    EXPECT_GT(MeanLuma(*t, Rect{1, 43 + 32 * line + 1, 32, 31}), 25.0);
  }
}

struct ControlCase {
  const char* Name;
  int SheetX, SheetY, W, H;
};
const ControlCase kControls[] = {
    {"exit", 0, 0, 27, 23},        {"mini", 0, 23, 22, 14},     {"back", 0, 37, 52, 15},
    {"next", 0, 52, 52, 13},       {"down", 0, 65, 44, 22},     {"up", 0, 87, 29, 22},
    {"question", 0, 109, 69, 12},  {"answer", 0, 121, 60, 12},  {"music", 0, 133, 48, 12},
    {"reaction", 0, 145, 108, 12}, {"spell", 166, 73, 53, 12},  {"weak", 0, 157, 93, 14},
    {"score", 0, 171, 66, 13},     {"editor", 0, 184, 123, 14}, {"high", 0, 198, 45, 15},
    {"low", 0, 213, 44, 13},       {"help", 0, 226, 55, 15},    {"tea", 0, 241, 48, 14},
    {"tea cup", 224, 32, 23, 28},  {"hanger", 296, 32, 24, 28},
};

// Normal, lit and pressed side by side: lit brighter than normal, pressed darker.
TEST(UiArt, EveryControlHasThreeDistinctStates) {
  auto sheet = LoadJpegResource("button");
  ASSERT_TRUE(sheet && !sheet->Empty());
  for (const ControlCase& c : kControls) {
    SCOPED_TRACE(c.Name);
    const double normal = MeanLuma(*sheet, Rect{c.SheetX, c.SheetY, c.W, c.H});
    const double lit = MeanLuma(*sheet, Rect{c.SheetX + c.W, c.SheetY, c.W, c.H});
    const double pressed = MeanLuma(*sheet, Rect{c.SheetX + 2 * c.W, c.SheetY, c.W, c.H});
    EXPECT_GT(lit, normal + 3);
    EXPECT_LT(pressed, normal - 3);
  }
  // the switch marks: a check (on) is brighter than the empty box (off)
  for (int row : {73, 109, 121, 133, 145}) {
    SCOPED_TRACE(row);
    EXPECT_GT(MeanLuma(*sheet, Rect{325, row, 16, 12}),
              MeanLuma(*sheet, Rect{341, row, 16, 12}) + 10);
    EXPECT_GT(MeanLuma(*sheet, Rect{row == 73 ? 166 : 0, row, 16, 12}),
              MeanLuma(*sheet, Rect{341, row, 16, 12}) + 10);
  }
}

// The pressed pictures on ButtonSheet of the buttons that the other backdrops
// draw in their normal state: each is darker than the normal one it replaces.
TEST(UiArt, BackdropButtonsHaveDarkerPressedPictures) {
  auto sheet = LoadJpegResource("button");
  auto score = LoadBitmapResource("score");
  auto weak = LoadBitmapResource("weak");
  auto rireki = LoadBitmapResource("rireki");
  ASSERT_TRUE(sheet && score && weak && rireki);
  const struct {
    const char* Name;
    const Surface* Backdrop;
    Rect Normal;
    int PX, PY;
  } cases[] = {
      {"score OK", score.get(), {676, 230, 64, 26}, 160, 40},
      {"history OK", rireki.get(), {702, 303, 64, 26}, 160, 40},
      {"span left", score.get(), {69, 230, 22, 19}, 88, 88},
      {"span right", weak.get(), {399, 543, 22, 19}, 110, 88},
      {"score back", score.get(), {198, 150, 50, 15}, 246, 226},
      {"score next", score.get(), {207, 165, 50, 15}, 300, 226},
      {"web exit", score.get(), {220, 94, 20, 23}, 82, 0},
      {"cancel", weak.get(), {480, 22, 46, 17}, 103, 0},
      {"limit", weak.get(), {372, 492, 53, 12}, 298, 242},
      {"extra revenge", weak.get(), {264, 29, 136, 11}, 226, 61},
      {"training", rireki.get(), {571, 286, 90, 11}, 276, 258},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const double normal = MeanLuma(*c.Backdrop, c.Normal);
    const double pressed = MeanLuma(*sheet, Rect{c.PX, c.PY, c.Normal.W, c.Normal.H});
    EXPECT_LT(pressed, normal - 3);
    EXPECT_GT(pressed, 5.0) << "an empty area, not a picture";
  }
}

// The keyboard cells: for every key code the dot sheet has a dot where the key
// dot is cut, and the finger picture of the code rings that same key.
TEST(UiArt, KeyboardCellsMatchTheFingerCodes) {
  auto organ = LoadBitmapResource("organ");
  ASSERT_TRUE(organ && !organ->Empty());
  struct Key {
    const char* Glyph;
    int Code;
    bool Right;
  };
  const Key keys[] = {
      {"A", 53, false},  {"B", 14, false},        {"C", 34, false}, {"D", 33, false},
      {"E", 32, false},  {"F", 23, false},        {"G", 13, false}, {"Q", 52, false},
      {"R", 22, false},  {"S", 43, false},        {"T", 12, false}, {"V", 24, false},
      {"W", 42, false},  {"X", 44, false},        {"Z", 54, false}, {"1", 51, false},
      {"5", 11, false},  {"H", 13, true},         {"I", 32, true},  {"J", 23, true},
      {"K", 33, true},   {"L", 43, true},         {"M", 24, true},  {"N", 14, true},
      {"O", 42, true},   {"P", 52, true},         {"U", 22, true},  {"Y", 12, true},
      {"0", 51, true},   {"6", 11, true},         {"-", 61, true},  {"^", 71, true},
      {"yen", 81, true}, {"@", 62, true},         {"[", 72, true},  {";", 53, true},
      {":", 63, true},   {"]", 73, true},         {",", 34, true},  {".", 44, true},
      {"/", 54, true},   {"lower yen", 64, true},
  };
  for (const Key& k : keys) {
    SCOPED_TRACE(k.Glyph);
    const int d1 = k.Code / 10, r = k.Code % 10 - 1;
    const int dx = k.Right ? 5 * (d1 - 1) + 28 : 20 - 5 * (d1 - 1);
    const int x = dx + r;
    // the dot: a lit 5 x 4 block, clearly brighter than the plain keyboard there
    const Rect dot{x + 647, 5 * r + 50, 5, 4};
    EXPECT_GT(MeanLuma(*organ, dot), MeanLuma(*organ, Rect{x + 647, 5 * r + 25, 5, 4}) + 30);
    // the finger picture: the target ring right of the key, in the code's cell
    const int kx = 91 * (d1 - 1) + x + 10, ky = 25 * r + 5 * r;
    const Pixel ring = organ->Get(kx + 4, ky + 1);
    EXPECT_GT(RedOf(ring), 200);
    EXPECT_GT(GreenOf(ring), 180);
    EXPECT_LT(BlueOf(ring), 150);
  }
}

TEST(UiArt, CursorsAre32By32WithTheHotSpotAndAMask) {
  std::vector<std::string> shapes;
  for (int n = 1; n <= 36; ++n) {
    SCOPED_TRACE(n);
    const std::string name = "CR" + std::to_string(n);
    const EmbeddedResource* r = FindResource("CUR", name);
    ASSERT_NE(r, nullptr);
    ASSERT_EQ(r->Size(), 4u + 128u + 128u);
    EXPECT_EQ(U16(r->Begin), 15);
    EXPECT_EQ(U16(r->Begin + 2), 2);
    const unsigned char* data = r->Begin + 4;
    const unsigned char* mask = r->Begin + 4 + 128;
    int black = 0, white = 0, stray = 0;
    for (int i = 0; i < 128; ++i)
      for (int b = 0; b < 8; ++b) {
        const bool m = mask[i] >> b & 1, d = data[i] >> b & 1;
        black += m && d;
        white += m && !d;
        stray += !m && d;
      }
    EXPECT_GT(black, 10);
    EXPECT_GT(white, 3) << "the creature's white body";
    EXPECT_EQ(stray, 0) << "data bits where the mask is clear";
    // the hot spot lies on the shape
    EXPECT_TRUE(mask[2 * 4 + 15 / 8] >> (7 - 15 % 8) & 1);
    shapes.emplace_back(reinterpret_cast<const char*>(r->Begin + 4), 256);
  }
  // the five wing-beat frames of each heading differ from each other
  for (int h = 0; h < 6; ++h)
    for (int p = 0; p < 4; ++p) EXPECT_NE(shapes[size_t(5 * h + p)], shapes[size_t(5 * h + p + 1)]);
}

TEST(UiArt, EffectsHaveTheirLengthsAndStayBelowFullScale) {
  const struct {
    const char* Name;
    int Ms;
  } effects[] = {{"SE0", 455}, {"SE1", 197}, {"SE2", 152}, {"SE3", 279}, {"SE4", 9}};
  for (const auto& e : effects) {
    SCOPED_TRACE(e.Name);
    const EmbeddedResource* r = FindResource("WAV", e.Name);
    ASSERT_NE(r, nullptr);
    ASSERT_GE(r->Size(), 44u);
    ASSERT_EQ(std::memcmp(r->Begin, "RIFF", 4), 0);
    ASSERT_EQ(std::memcmp(r->Begin + 8, "WAVEfmt ", 8), 0);
    EXPECT_EQ(U16(r->Begin + 20), 1);  // PCM
    EXPECT_EQ(U16(r->Begin + 22), 1);  // mono
    EXPECT_EQ(U32(r->Begin + 24), 22050u);
    EXPECT_EQ(U16(r->Begin + 34), 16);
    ASSERT_EQ(std::memcmp(r->Begin + 36, "data", 4), 0);
    const uint32_t bytes = U32(r->Begin + 40);
    ASSERT_EQ(bytes + 44u, r->Size());
    const size_t n = bytes / 2;
    const double ms = n * 1000.0 / 22050.0;
    EXPECT_NEAR(ms, e.Ms, 2.0);
    int peak = 0;
    std::vector<int16_t> s(n);
    std::memcpy(s.data(), r->Begin + 44, bytes);
    for (int16_t v : s) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 200) << "silent";
    EXPECT_LT(peak, 32000) << "at full scale";
    // no click: the sound starts and ends at rest
    EXPECT_LT(std::abs(static_cast<int>(s.front())), 64);
    EXPECT_LT(std::abs(static_cast<int>(s.back())), 64);
  }
}

// The hidden sign sits outside the window outline, and the blanking colour is the
// colour of the panel around the typing controls.
TEST(UiArt, BaseKeepsTheSignAndTheBlankingColour) {
  auto base = LoadBitmapResource("base");
  ASSERT_TRUE(base && !base->Empty());
  const Pixel blank = base->Get(731, 51);
  EXPECT_GT(MeanLuma(*base, Rect{735, 51, 63, 13}), Luma(blank) + 40) << "This Button sign";
  EXPECT_GT(MeanLuma(*base, Rect{765, 64, 3, 16}), Luma(blank) + 40) << "its stem";
  // just outside the reaction editor and the help/tea group
  for (auto [x, y] : {std::pair{639, 366}, std::pair{775, 366}, std::pair{49, 530}})
    EXPECT_EQ(base->Get(x, y), blank) << x << "," << y;
}

// The tea break blanks the typing controls by filling fixed rectangles with the
// colour at (731, 51): nothing of those controls may show outside them.
TEST(UiArt, TeaBreakBlankingHidesTheTypingControlsWhole) {
  auto base = LoadBitmapResource("base");
  ASSERT_TRUE(base && !base->Empty());
  const Pixel blank = base->Get(731, 51);
  const Rect blanked[] = {{640, 351, 135, 30}, {658, 264, 106, 27}, {659, 291, 96, 10},
                          {109, 361, 52, 17},  {40, 450, 55, 24},   {77, 474, 12, 23},
                          {89, 497, 9, 18},    {50, 515, 162, 38},  {212, 522, 3, 30}};
  auto inside = [&](int x, int y) {
    for (const Rect& r : blanked)
      if (x >= r.X && x < r.Right() && y >= r.Y && y < r.Bottom()) return true;
    return false;
  };
  const struct {
    const char* Name;
    Rect R;
  } controls[] = {
      {"weak", {668, 267, 93, 14}},       {"score", {673, 282, 66, 13}},
      {"editor", {649, 357, 123, 14}},    {"spell", {44, 451, 53, 12}},
      {"help", {55, 534, 55, 15}},        {"tea", {111, 535, 48, 14}},
      {"Esc", {116, 362, 44, 14}},        {"mini font", {162, 518, 25, 31}},
      {"great font", {188, 518, 27, 31}},
  };
  for (const auto& c : controls) {
    SCOPED_TRACE(c.Name);
    int left = 0;
    for (int y = c.R.Y; y < c.R.Bottom(); ++y)
      for (int x = c.R.X; x < c.R.Right(); ++x)
        if (!inside(x, y) && base->Get(x, y) != blank) ++left;
    EXPECT_EQ(left, 0) << "pixels of the control left after blanking";
  }
}

}  // namespace
}  // namespace quill
