/*
 * Exercises the drawing of numbers, the building of the glyph surfaces and the placing of single
 * glyphs, all on a headless platform. Each test makes its own Rig, lets Glyphs draw into the
 * Compositor and compares pixels of BackBuffer and the window, stepping the patterns frame by
 * frame where something flashes. Where the source cell matters, sheets are replaced by probe
 * sheets whose pixels encode a tag and their position. Tests that use installed fonts call
 * BuildFontList before building surfaces, because the list decides which style numbers are valid.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/headless/HeadlessPlatform.h"
#include "render/Glyphs.h"
#include "render/Pictures.h"
#include "render/SheetProbe.h"

namespace quill {
namespace {

using probe::Code;
using probe::kUntouched;

// Remembers what was asked of the stand-in font.
class RecordingPlatform : public HeadlessPlatform {
 public:
  struct Request {
    std::string Family;
    int Height;
    bool Bold;
    std::string Text;
  };
  bool RenderText(const std::string& family, int pixelHeight, bool bold, std::string_view utf8,
                  TextBitmap& out) override {
    // The text is copied because a string_view does not own its characters. The base class still
    // delivers the picture, so the surfaces are built as usual while the requests pile up in
    // order.
    Requests.push_back(Request{family, pixelHeight, bold, std::string(utf8)});
    return HeadlessPlatform::RenderText(family, pixelHeight, bold, utf8, out);
  }
  std::vector<Request> Requests;
};

// Glyphs holds references to the style fields and a callback that captures this. The fields are
// therefore declared before glyphs, and a Rig has to stay where it was constructed. A test changes
// a field and the next call on Glyphs works with the new value.
struct Rig {
  RecordingPlatform platform;
  Compositor screen;
  int miniFont = 0;
  int greatFont = 0;
  bool spell = true;
  bool helpScreen = false;
  Glyphs glyphs{screen, platform,
                GlyphFields{miniFont, greatFont, spell, [this] { return helpScreen; }}};

  Rig() {
    // The order matters: the marker colour goes into BackBuffer, Repaint brings it to the window,
    // and the list of changes is emptied last. From then on a pixel other than kUntouched, or a
    // recorded change, comes from the call under test.
    screen.LoadSheets();
    screen.BackBuffer.FillAll(kUntouched);
    screen.Repaint();
    screen.MainScreen.ClearChanged();
  }
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) screen.Patterns.StepAll();
  }
};

// ---- numbers ------------------------------------------------------------

TEST(DrawNumber, GlyphWidthsSetTheAdvance) {
  struct Case {
    const char* text;
    std::vector<int> advances;
  } cases[] = {
      {"12:34", {8, 8, 3, 8, 8}}, {"0`001", {8, 2, 8, 8, 8}}, {"9.5", {8, 3, 8}},
      {"+-|", {8, 8, 8}},         {"-`1", {8, 2, 8}},
  };
  for (const Case& c : cases) {
    Rig rig;
    const std::string text = c.text;
    int previous = 100;
    // Drawing ever longer prefixes isolates the advance of each glyph: "12" ends at 116 and "12:"
    // at 119, so the colon adds 3.
    for (size_t n = 1; n <= text.size(); ++n) {
      const int end = rig.glyphs.DrawNumber(text.substr(0, n), 100, 50, 3);
      EXPECT_EQ(end - previous, c.advances[n - 1]) << text << " glyph " << n;
      previous = end;
    }
  }
}

TEST(DrawNumber, CellsLandWhereTheirWidthRulesPutThem) {
  Rig rig;
  rig.screen.DigitSheet = probe::Sheet(1, 129, 89);
  // "1:2" in row 3: "1" at 100, the colon 4 wide one pixel left of 108, "2" at 111.
  rig.glyphs.DrawNumber("1:2", 100, 50, 3);
  const Surface& back = rig.screen.BackBuffer;
  // Sheet cells repeat every 8 by 11 pixels and start one pixel in, so digit d of row r has its
  // corner at (8d + 1, 11r + 1) and row 3 begins at y 34. A digit paints 7 by 10 pixels, one
  // column less than it advances.
  const int rowTop = 11 * 3 + 1;
  EXPECT_EQ(back.Get(100, 50), Code(1, 8 * 1 + 1, rowTop));
  EXPECT_EQ(back.Get(106, 59), Code(1, 8 * 1 + 7, rowTop + 9));
  EXPECT_EQ(back.Get(107, 50), Code(1, 8 * 10 + 1, rowTop));
  EXPECT_EQ(back.Get(110, 50), Code(1, 8 * 10 + 4, rowTop));
  EXPECT_EQ(back.Get(111, 50), Code(1, 8 * 2 + 1, rowTop));
  EXPECT_EQ(back.Get(117, 50), Code(1, 8 * 2 + 7, rowTop));
  EXPECT_EQ(back.Get(118, 50), kUntouched);
  EXPECT_EQ(back.Get(100, 60), kUntouched);

  // A separator after "-" moves one pixel left, over the minus's gap.
  rig.glyphs.DrawNumber("-`", 200, 50, 0);
  // The minus advances from 200 to 208, the separator starts at 207 and is 2 wide, so 209 keeps
  // the marker colour.
  EXPECT_EQ(back.Get(207, 50), Code(1, 8 * 12 + 1, 1));
  EXPECT_EQ(back.Get(208, 50), Code(1, 8 * 12 + 2, 1));
  EXPECT_EQ(back.Get(209, 50), kUntouched);
}

TEST(DrawNumber, PlainStylesStayInBackBufferShownStylesReachTheWindow) {
  {
    Rig rig;
    rig.screen.DigitSheet = probe::Sheet(1, 129, 89);
    // Style 5 draws sheet row 5 into BackBuffer only, while style 105 further down draws the same
    // row and shows it. This copy of the window lets the test compare every pixel afterwards.
    const Surface frontBefore = rig.screen.MainScreen.Front();
    rig.glyphs.DrawNumber("42", 121, 143, 5);
    EXPECT_EQ(rig.screen.BackBuffer.Get(121, 143), Code(1, 8 * 4 + 1, 11 * 5 + 1));
    EXPECT_TRUE(rig.screen.MainScreen.Changed().empty());
    EXPECT_EQ(rig.screen.MainScreen.Front(), frontBefore);
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
  }
  {
    Rig rig;
    rig.screen.DigitSheet = probe::Sheet(1, 129, 89);
    rig.glyphs.DrawNumber("42", 121, 143, 105);
    ASSERT_EQ(rig.screen.MainScreen.Changed().size(), 1u);
    // Two advances of 8 and the cell height of 10; the rectangle includes the blank column after
    // the last digit.
    EXPECT_EQ(rig.screen.MainScreen.Changed()[0], (Rect{121, 143, 16, 10}));
    EXPECT_EQ(rig.screen.MainScreen.Front().Get(121, 143), Code(1, 8 * 4 + 1, 11 * 5 + 1));
    EXPECT_EQ(rig.screen.MainScreen.Front().Get(135, 152), Code(1, 8 * 2 + 7, 11 * 5 + 10));
    EXPECT_EQ(rig.screen.MainScreen.Front().Get(137, 152), kUntouched);
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
  }
}

TEST(DrawNumber, FlashStylesStartWhiteAndEndInTheirLastRow) {
  // Both styles pass through the white row 6 and then row 2, and differ in the row they settle on:
  // y 12 on the sheet for -2, y 34 for -1.
  struct Case {
    int style;
    int finalRow;
  } cases[] = {{-2, 1}, {-1, 3}};
  for (const Case& c : cases) {
    Rig rig;
    rig.screen.DigitSheet = probe::Sheet(1, 129, 89);
    rig.glyphs.DrawNumber("73", 173, 532, c.style);
    EXPECT_EQ(rig.screen.MainScreen.Front().Get(173, 532), Code(1, 8 * 7 + 1, 11 * 6 + 1));
    // One pattern per digit. Each is gone after the fourth step, when its final row stands in
    // BackBuffer as well as on the window.
    EXPECT_EQ(rig.screen.Patterns.Count(), 2u);
    rig.Step(1);  // a blank frame
    EXPECT_EQ(rig.screen.BackBuffer.Get(181, 532), Code(1, 8 * 3 + 1, 11 * 6 + 1));
    rig.Step(1);
    EXPECT_EQ(rig.screen.BackBuffer.Get(181, 532), Code(1, 8 * 3 + 1, 11 * 2 + 1));
    rig.Step(2);
    const Pixel last = Code(1, 8 * 3 + 1, 11 * c.finalRow + 1);
    EXPECT_EQ(rig.screen.BackBuffer.Get(181, 532), last) << c.style;
    EXPECT_EQ(rig.screen.MainScreen.Front().Get(181, 532), last) << c.style;
    EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
  }
}

// ---- font list ----------------------------------------------------------

TEST(FontList, PreferredFacesFirstThenOtherInstalledFacesUpToNine) {
  // A style outside 0 to the length of the list falls back to 0, the embedded design: 2 with one
  // face, -1, and 10 with nine faces. In the last case two preferred faces lead and A1 to A7 fill
  // the remaining seven places, so VL Gothic and IPAGothic get none, and style 9 is still valid.
  struct Case {
    std::vector<std::string> installed;
    int mini, great;
    std::vector<std::string> list;
    int miniAfter, greatAfter;
  } cases[] = {
      {{}, 1, 1, {}, 0, 0},
      {{"ＭＳ Ｐ明朝"}, 1, 2, {"ＭＳ Ｐ明朝"}, 1, 0},
      {{"IPAGothic"}, -1, 1, {"IPAGothic"}, 0, 1},
      {{"VL Gothic", "富士ポップ", "IPAGothic", "ＭＳ Ｐゴシック", "A1", "A2", "A3", "A4", "A5",
        "A6", "A7", "IPAGothic"},
       9,
       10,
       {"ＭＳ Ｐゴシック", "富士ポップ", "A1", "A2", "A3", "A4", "A5", "A6", "A7"},
       9,
       0},
  };
  for (const Case& c : cases) {
    Rig rig;
    rig.platform.Fonts = c.installed;
    rig.miniFont = c.mini;
    rig.greatFont = c.great;
    rig.glyphs.BuildFontList();
    EXPECT_EQ(rig.glyphs.FontNames(), c.list);
    EXPECT_EQ(rig.glyphs.FontCount(), static_cast<int>(c.list.size()));
    // BuildFontList writes corrected styles back through its references, which is why the fields
    // of the Rig are checked.
    EXPECT_EQ(rig.miniFont, c.miniAfter);
    EXPECT_EQ(rig.greatFont, c.greatAfter);
  }
}

TEST(FontList, StyleControlsWrapThroughTheList) {
  Rig rig;
  rig.platform.Fonts = {"ＭＳ Ｐ明朝"};
  rig.miniFont = 1;
  rig.greatFont = 0;
  rig.glyphs.BuildFontList();
  rig.glyphs.BuildSmallFonts();
  rig.glyphs.BuildBigFonts();
  // The first argument selects the big font, the second the upward direction. With one installed
  // face the styles are 0 and 1, so the small style goes from 1 to 0 and back.
  EXPECT_EQ(rig.glyphs.StepFontStyle(false, false), 3);
  EXPECT_EQ(rig.miniFont, 0);
  rig.glyphs.StepFontStyle(false, true);
  EXPECT_EQ(rig.miniFont, 1);
  EXPECT_EQ(rig.glyphs.StepFontStyle(true, true), 7);
  EXPECT_EQ(rig.greatFont, 1);
  // The new big number is drawn white at (197, 532) and flashes.
  const Surface& front = rig.screen.MainScreen.Front();
  // This test keeps the loaded digit sheet, so the expected pixel is read from that sheet: digit 1
  // in the white row 6.
  EXPECT_EQ(front.Get(197, 532), rig.screen.DigitSheet.Get(8 * 1 + 1, 11 * 6 + 1));
  EXPECT_GT(rig.screen.Patterns.Count(), 0u);
}

// ---- glyph surfaces -----------------------------------------------------

TEST(GlyphSurfaces, EmbeddedDesignHasTheTableSizesAndTextureBands) {
  Rig rig;
  rig.glyphs.BuildFontList();
  rig.glyphs.BuildAllFonts();
  const auto anifon = LoadBitmapResource("anifon");
  // The width decides what the last columns of BigFontA hold: 2707 - 2674 = 33 of them lie beyond
  // the sheet and have to read 0.
  ASSERT_EQ(anifon->Width(), 2674);
  // A textured surface stacks its band above the glyph lines, 42 + 22 = 64 or 128 + 65 = 193 high,
  // while a plain one has the lines alone. Widths are whole cells plus one closing column: 72 * 15
  // + 1 and 82 * 33 + 1.
  struct Case {
    const Surface* surface;
    int w, h;
    int textureX, textureY, bandH;
  } cases[] = {
      {&rig.glyphs.MiniFontA, 1081, 64, 0, 0, 42},
      {&rig.glyphs.MiniFontB, 1081, 64, 1080, 0, 42},
      {&rig.glyphs.MiniFontPlain, 1081, 22, 0, 0, 0},
      {&rig.glyphs.BigFontA, 2707, 193, 0, 43, 128},
      {&rig.glyphs.BigFontPlain, 2707, 65, 0, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.surface->Width(), c.w);
    EXPECT_EQ(c.surface->Height(), c.h);
    // The band is ANIFON's rectangle; what lies beyond the sheet stays black.
    bool same = true;
    for (int y = 0; y < c.bandH; ++y)
      for (int x = 0; x < c.w; ++x) {
        const Pixel want =
            c.textureX + x < anifon->Width() ? anifon->Get(c.textureX + x, c.textureY + y) : 0;
        same = same && c.surface->Get(x, y) == want;
      }
    EXPECT_TRUE(same) << c.w << "x" << c.h;
  }
}

TEST(GlyphSurfaces, MaskPixelsTakeTheGlyphColourOverTheTexture) {
  Rig rig;
  Surface texture = probe::Sheet(2, 40, 12);
  MaskSheet mask;
  mask.Width = 30;
  mask.Height = 5;
  mask.Bits.assign(30 * 5, false);
  mask.Bits[1 * 30 + 3] = true;   // (3, 1)
  mask.Bits[4 * 30 + 29] = true;  // (29, 4)
  Surface s;
  const Pixel colour = Rgb(109, 120, 254);
  // The result is as wide as the mask rectangle and as high as both rectangles together: 6 texture
  // rows, then 4 mask rows. Mask pixel (x, y) lands at (x - 2, y - 1 + 6), so (3, 1) goes to (1,
  // 6) and (29, 4) to (27, 9). Clear mask pixels give 0, not texture.
  rig.glyphs.BuildGlyphSurface(&texture, Rect{5, 2, 30, 6}, mask, Rect{2, 1, 28, 4}, s, colour);
  ASSERT_EQ(s.Width(), 28);
  ASSERT_EQ(s.Height(), 10);
  EXPECT_EQ(s.Get(0, 0), Code(2, 5, 2));
  EXPECT_EQ(s.Get(27, 5), Code(2, 32, 7));
  EXPECT_EQ(s.Get(1, 6), colour);   // mask (3, 1)
  EXPECT_EQ(s.Get(27, 9), colour);  // mask (29, 4)
  EXPECT_EQ(s.Get(0, 6), 0u);
  EXPECT_EQ(s.Get(2, 6), 0u);
  EXPECT_EQ(s.Get(1, 7), 0u);
}

TEST(GlyphSurfaces, SystemFontPassesAndTheKeptKeyNames) {
  Rig rig;
  rig.platform.Fonts = {"IPAGothic"};
  rig.miniFont = 0;
  rig.greatFont = 0;
  rig.glyphs.BuildFontList();
  rig.glyphs.BuildBigFonts();
  // A copy, since the next build overwrites BigFontA; the reference taken below shows the rebuilt
  // surface instead.
  const Surface embedded = rig.glyphs.BigFontA;
  rig.greatFont = 1;
  rig.glyphs.BuildBigFonts();
  const Surface& big = rig.glyphs.BigFontA;

  // What was asked of the font: bold, 29 px, 27 px for the small kana; "円" as
  // "￥"; never the key names that keep the embedded design.
  int yen = 0;
  for (const auto& r : rig.platform.Requests) {
    EXPECT_EQ(r.Family, "IPAGothic");
    EXPECT_TRUE(r.Bold);
    EXPECT_NE(r.Text, "空");
    EXPECT_NE(r.Text, "　");
    EXPECT_NE(r.Text, "実");
    EXPECT_NE(r.Text, "円");
    yen += r.Text == "￥";
    // The whole UTF-8 text of the request is searched for in the string of small kana; a hit means
    // the smaller height applies.
    const bool smallKana = std::string("ぁゃぃぅっゅぇぉょ").find(r.Text) != std::string::npos;
    EXPECT_EQ(r.Height, smallKana ? 27 : 29) << r.Text;
  }
  EXPECT_EQ(yen, 1);  // rendered once, used for both yen cells in all passes

  // "Ａ" (cell x 1): white in line 0, silver in line 2, the colour in line 4.
  EXPECT_EQ(big.Get(17, 1 + 15), Rgb(255, 255, 255));
  EXPECT_EQ(big.Get(17, 65 + 15), Rgb(192, 192, 192));
  EXPECT_EQ(big.Get(17, 129 + 15), Rgb(51, 66, 255));
  // Inset 4 stretches the white glyph over the cell's top row; inset 0 does not.
  EXPECT_EQ(big.Get(17, 1), Rgb(255, 255, 255));
  EXPECT_EQ(big.Get(17, 129), 0u);
  // "円" (47) carries the same picture as "￥" (38).
  for (int y = 129; y < 160; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(big.Get(33 * 47 + 1 + x, y), big.Get(33 * 38 + 1 + x, y));
  // "空" (48) keeps the embedded cell in its three key lines.
  for (int line : {0, 2, 4})
    for (int y = 32 * line + 1; y < 32 * line + 32; ++y)
      for (int x = 0; x < 32; ++x)
        ASSERT_EQ(big.Get(33 * 48 + 1 + x, y), embedded.Get(33 * 48 + 1 + x, y)) << line;
  // "ゃ" (145, kana column 73): drawn 2 px lower in the left 19 columns only.
  const int kx = 33 * 73 + 1;
  // Kana columns count from unit 72, so unit 145 is in column 145 - 72 = 73. Its coloured cell
  // starts at 128 + 33 = 161, one line below the Latin one at 129.
  const int ky = 128 + 33;
  // Column 9 lies within the 19 columns kept for a small kana; 19 is the first one outside.
  EXPECT_EQ(big.Get(kx + 9, ky + 16), Rgb(51, 66, 255));
  EXPECT_EQ(big.Get(kx + 19, ky + 16), 0u);
  EXPECT_EQ(big.Get(kx + 28, ky + 16), 0u);
  EXPECT_EQ(big.Get(kx + 9, ky + 4), 0u);  // unshifted, the box would start here
  EXPECT_EQ(big.Get(kx + 9, ky + 5), Rgb(51, 66, 255));
}

TEST(GlyphSurfaces, BackToStyleZeroRestoresTheFirstBuildPixelForPixel) {
  Rig rig;
  rig.platform.Fonts = {"IPAGothic", "VL Gothic"};
  rig.miniFont = 0;
  rig.greatFont = 0;
  rig.glyphs.BuildFontList();
  rig.glyphs.BuildSmallFonts();
  rig.glyphs.BuildBigFonts();
  // Surfaces are copied by value here, so later builds cannot alter what they are compared with.
  const std::vector<Surface> first = {rig.glyphs.MiniFontA, rig.glyphs.MiniFontB,
                                      rig.glyphs.MiniFontPlain, rig.glyphs.BigFontA,
                                      rig.glyphs.BigFontPlain};
  rig.miniFont = 2;
  rig.greatFont = 1;
  rig.glyphs.BuildSmallFonts();
  rig.glyphs.BuildBigFonts();
  // Shows that the installed faces really changed the surfaces; without this the final comparisons
  // would also pass if the style had been ignored.
  EXPECT_NE(rig.glyphs.MiniFontPlain, first[2]);
  EXPECT_NE(rig.glyphs.BigFontA, first[3]);
  rig.miniFont = 0;
  rig.greatFont = 0;
  rig.glyphs.BuildSmallFonts();
  rig.glyphs.BuildBigFonts();
  EXPECT_EQ(rig.glyphs.MiniFontA, first[0]);
  EXPECT_EQ(rig.glyphs.MiniFontB, first[1]);
  EXPECT_EQ(rig.glyphs.MiniFontPlain, first[2]);
  EXPECT_EQ(rig.glyphs.BigFontA, first[3]);
  EXPECT_EQ(rig.glyphs.BigFontPlain, first[4]);
}

// ---- glyph drawing ------------------------------------------------------

// Replaces the five surfaces by sheets of the same size whose pixels name their
// sheet (1 A, 2 B, 3 plain) and position.
void ProbeSurfaces(Glyphs& g) {
  // With the surfaces put in directly, the drawing tests need neither a font list nor a build.
  g.MiniFontA = probe::Sheet(1, 1081, 64);
  g.MiniFontB = probe::Sheet(2, 1081, 64);
  g.MiniFontPlain = probe::Sheet(3, 1081, 22);
  g.BigFontA = probe::Sheet(1, 2707, 193);
  g.BigFontPlain = probe::Sheet(3, 2707, 65);
}

TEST(DrawSmallGlyph, StyleHighlightAndSpellSupportChooseTheCell) {
  // Style 1 selects MiniFontA, 2 and -5 select MiniFontB, 0 and 99 the plain surface. Cells are 15
  // apart, so Ｂ starts at x 15, and the unknown x gets column 0. A highlighted glyph starts in the
  // texture line at y 1, a still one comes from the mask line at 42 + 1 = 43.
  struct Case {
    char16_t c;
    int style;
    bool highlight;
    bool spell;
    bool helpScreen;
    int tag, sx, sy;
  } cases[] = {
      {u'Ａ', 1, false, true, false, 1, 0, 43},       {u'Ｂ', 1, true, true, false, 1, 15, 1},
      {u'Ｂ', 2, false, true, false, 2, 15, 43},      {u'Ｂ', -5, true, true, false, 2, 15, 1},
      {u'Ｃ', 99, false, false, false, 3, 30, 1},     {u'Ｃ', 0, false, true, false, 3, 30, 1},
      {u'Ｃ', 0, false, false, false, 3, 15 * 58, 1},  // the blank: guide band hidden
      {u'Ｃ', 0, false, false, true, 3, 30, 1},        // the help screen still shows it
      {u'＿', 1, false, true, false, 1, 15 * 70, 43}, {u'x', 1, false, true, false, 1, 0, 43},
  };
  for (const Case& c : cases) {
    Rig rig;
    ProbeSurfaces(rig.glyphs);
    // With spell off, style 0 draws the blank column 58 unless the help screen is up; style 99
    // ignores the switch. Both fields are set after construction and take effect at the draw call.
    rig.spell = c.spell;
    rig.helpScreen = c.helpScreen;
    // Passed by reference and moved on by 15, although 16 columns are painted: neighbouring glyphs
    // share one column.
    int x = 300;
    rig.glyphs.DrawSmallGlyph(c.c, c.style, x, 200, c.highlight);
    EXPECT_EQ(x, 315);
    EXPECT_EQ(rig.screen.BackBuffer.Get(300, 200), Code(c.tag, c.sx, c.sy)) << c.style;
    EXPECT_EQ(rig.screen.BackBuffer.Get(315, 219), Code(c.tag, c.sx + 15, c.sy + 19));
    EXPECT_EQ(rig.screen.BackBuffer.Get(316, 200), kUntouched);
    EXPECT_TRUE(rig.screen.MainScreen.Changed().empty());
    EXPECT_EQ(rig.screen.Patterns.Count(), c.highlight ? 1u : 0u);
  }
}

TEST(DrawSmallGlyph, HighlightFlashRunsThroughTheTextureLinesToTheMaskLine) {
  Rig rig;
  ProbeSurfaces(rig.glyphs);
  int x = 300;
  rig.glyphs.DrawSmallGlyph(u'Ｄ', 1, x, 200, true);
  rig.Step(2);
  // Ｄ is column 3, so x is 45. The lines are 21 apart: the flash starts at y 1, shows 22 after two
  // steps and ends at 43, the line of an unhighlighted glyph.
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(300, 200), Code(1, 45, 22));
  rig.Step(1);
  EXPECT_EQ(rig.screen.BackBuffer.Get(300, 200), Code(1, 45, 43));
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(300, 200), Code(1, 45, 43));
}

TEST(DrawBigGlyph, StyleHighlightAndKanaChooseTheCell) {
  // Styles 0 and 100 draw from BigFontPlain, and the highlight of あ starts no pattern there. The
  // other styles use BigFontA, at y 129 or, when highlighted, at y 1 with one pattern running.
  // Kana sit one line lower, at 33 or 161, and the unknown x falls back to the first cell.
  struct Case {
    char16_t c;
    int style;
    bool highlight;
    bool narrow;
    int tag, sx, sy;
    size_t patterns;
  } cases[] = {
      {u'Ａ', 0, false, false, 3, 1, 1, 0},
      {u'あ', 0, true, false, 3, 1, 33, 0},
      {u'か', 100, false, false, 3, 34, 33, 0},
      {u'Ｂ', 2, false, false, 1, 34, 129, 0},
      {u'Ｂ', 2, true, false, 1, 34, 1, 1},
      {u'い', 3, false, false, 1, 33 * 15 + 1, 161, 0},
      {u'ゃ', 2, false, true, 1, 33 * 73 + 1, 161, 0},
      {u'x', 5, false, false, 1, 1, 129, 0},
  };
  for (const Case& c : cases) {
    Rig rig;
    ProbeSurfaces(rig.glyphs);
    std::vector<std::pair<int, int>> placed;
    // The callback fires for style 0 only and receives the cursor as it was before the advance,
    // (100, 300) and not (132, 300).
    rig.glyphs.OnUnitPlaced = [&](int x, int y) { placed.emplace_back(x, y); };
    rig.glyphs.GlyphCursor = GlyphPoint{100, 300};
    if (c.narrow) {
      rig.glyphs.DrawNarrowGlyph(c.c, c.style, c.highlight);
    } else {
      rig.glyphs.DrawBigGlyph(c.c, c.style, c.highlight);
    }
    const int w = c.narrow ? 20 : 32;
    EXPECT_EQ(rig.glyphs.GlyphCursor.X, 100 + w);
    EXPECT_EQ(rig.glyphs.GlyphCursor.Y, 300);
    const Surface& back = rig.screen.BackBuffer;
    // The cell is drawn 6 pixels above the cursor and is 31 high, so it covers y 294 to 324. A
    // narrow glyph paints and advances 20 columns instead of 32.
    EXPECT_EQ(back.Get(100, 294), Code(c.tag, c.sx, c.sy)) << c.style;
    EXPECT_EQ(back.Get(100 + w - 1, 324), Code(c.tag, c.sx + w - 1, c.sy + 30));
    EXPECT_EQ(back.Get(100 + w, 294), kUntouched);
    EXPECT_EQ(back.Get(100, 325), kUntouched);
    EXPECT_EQ(rig.screen.Patterns.Count(), c.patterns);
    EXPECT_EQ(placed.size(), c.style == 0 ? 1u : 0u);
    if (!placed.empty()) {
      EXPECT_EQ(placed[0], std::make_pair(100, 300));
    }
  }
}

TEST(DrawBigGlyph, StyleMinusOneFlashesOnTheWindowOnlyAndCanBeCancelled) {
  Rig rig;
  ProbeSurfaces(rig.glyphs);
  rig.glyphs.GlyphCursor = GlyphPoint{100, 300};
  // Nothing reaches BackBuffer with this style, though the cursor still advances. That is what
  // lets the pattern wipe the flash by copying BackBuffer to the window at the end.
  rig.glyphs.DrawBigGlyph(u'Ｃ', -1, true);
  EXPECT_EQ(rig.glyphs.GlyphCursor.X, 132);
  EXPECT_EQ(rig.screen.BackBuffer.Get(100, 294), kUntouched);
  ASSERT_EQ(rig.screen.Patterns.Count(), 1u);
  EXPECT_EQ(rig.screen.Patterns.At(0).Group, 1);
  // Lines 2, 0, 0, 2 of the sheet, then the window is restored from BackBuffer.
  rig.Step(1);
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(100, 294), Code(1, 67, 65));
  rig.Step(1);
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(100, 294), Code(1, 67, 1));
  rig.Step(2);
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(131, 324), Code(1, 98, 95));
  rig.Step(1);
  EXPECT_EQ(rig.screen.MainScreen.Front().Get(100, 294), kUntouched);
  EXPECT_EQ(rig.screen.BackBuffer.Get(100, 294), kUntouched);

  rig.glyphs.DrawBigGlyph(u'Ｃ', -1, true);
  // Cancelled by its group number before the first frame, the pattern is gone after one step,
  // although its script still had all its lines to show.
  rig.screen.Patterns.CancelPatterns(1);
  rig.Step(1);
  EXPECT_EQ(rig.screen.Patterns.Count(), 0u);
}

}  // namespace
}  // namespace quill
