/*
 * Draws text by copying ready-made cells from surfaces that are prepared in advance. BuildFontList
 * fills fontNames_, whose positions plus one are the style numbers, so it has to run before a
 * build that is meant to use an installed face; otherwise the embedded design is taken. A build
 * lays an embedded texture above a one-bit mask and, for a nonzero style, redraws cells through
 * FontPass with characters from the platform. The drawing calls then turn a character into a cell
 * rectangle, copy it to the back buffer and, for highlights, hand a flashing pattern to the
 * compositor.
 */
#include "render/Glyphs.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>

#include "render/Pictures.h"
#include "render/Resources.h"
#include "typing/Alphabet.h"

namespace quill {

namespace {

// FontPass skips this glyph and the two below, so their cells keep whatever the embedded sheets
// put there.
constexpr char16_t kSpaceBarGlyph = u'空';
constexpr char16_t kShiftZeroGlyph = u'　';
constexpr char16_t kEnterGlyph = u'実';
constexpr char16_t kLowerYenGlyph = u'円';
constexpr char16_t kYenGlyph = u'￥';
constexpr int kFirstSmallKana = 144;

// Digit sheet rows.
constexpr int kWhiteRow = 6;

// Glyph cell geometry on the surfaces.
constexpr int kSmallPitch = 15;
constexpr int kSmallLine = 21;
constexpr int kSmallCellW = 16;
constexpr int kSmallCellH = 20;
constexpr int kBigPitch = 33;
constexpr int kBigLine = 32;
constexpr int kBigCellH = 31;

// Flash scripts.
constexpr const char* kNumberFlashAnimated = " {0  -440{0  -110";
constexpr const char* kNumberFlash = " {0  -440{0  11 0";
constexpr const char* kSmallFlash = " {0  21 0{0  21 0";
constexpr const char* kBigFlash = " {0  64 0{0  64 0";
constexpr const char* kBigScreenFlash = "!  3  0{0  64 0{0  -6400{0  64 0!  4  00";

std::string Utf8Of(char16_t c) {
  std::string s;
  const unsigned v = c;
  if (v < 0x80) {
    s += static_cast<char>(v);
  } else if (v < 0x800) {
    s += static_cast<char>(0xC0 | (v >> 6));
    s += static_cast<char>(0x80 | (v & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (v >> 12));
    s += static_cast<char>(0x80 | ((v >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (v & 0x3F));
  }
  return s;
}

Pixel Scaled(Pixel colour, int coverage) {
  return Rgb(RedOf(colour) * coverage / 255, GreenOf(colour) * coverage / 255,
             BlueOf(colour) * coverage / 255);
}

}  // namespace

const char* const kPreferredFonts[kPreferredFontCount] = {
    "ＭＳ Ｐゴシック", "ＭＳ Ｐ明朝", "魚石行書", "江戸勘亭流", "祥南行書体",
    "富士ポップ",      "有澤太楷書",  "麗流隷書", "恋文ペン字"};

std::u16string_view GlyphCharacters() {
  return CharacterList();
}

int FindGlyph(char16_t c) {
  const std::optional<int> unit = UnitOfCharacter(c);
  return unit && *unit < kGlyphCount ? *unit : -1;
}

MaskSheet LoadMaskResource(std::string_view name) {
  MaskSheet m;
  if (const EmbeddedResource* r = FindResource("BMP", name)) {
    if (!DecodeBitmapMask(r->Begin, r->Size(), m.Width, m.Height, m.Bits)) m = MaskSheet{};
  }
  return m;
}

Glyphs::Glyphs(Compositor& screen, Platform& platform, GlyphFields fields)
    : screen_(screen), platform_(platform), fields_(fields) {}

void Glyphs::BuildFontList() {
  const std::vector<std::string> installed = platform_.InstalledJapaneseFonts();
  fontNames_.clear();
  for (const char* name : kPreferredFonts) {
    if (std::find(installed.rbegin(), installed.rend(), name) != installed.rend())
      fontNames_.push_back(name);
  }
  // The preferred faces are rare on Linux: fill up with the other installed
  // Japanese faces, sorted so a stored style number keeps meaning the same face.
  std::set<std::string> others(installed.begin(), installed.end());
  for (const std::string& name : others) {
    if (static_cast<int>(fontNames_.size()) >= kMaxFontStyles) break;
    if (name.empty()) continue;
    if (std::find(fontNames_.begin(), fontNames_.end(), name) != fontNames_.end()) continue;
    fontNames_.push_back(name);
  }
  const int count = FontCount();
  // Style 0 is the embedded design and faces count from 1, so count itself is valid. With three
  // faces, 0 to 3 pass and a stored 4 falls back to 0.
  if (fields_.MiniFont < 0 || fields_.MiniFont > count) fields_.MiniFont = 0;
  if (fields_.GreatFont < 0 || fields_.GreatFont > count) fields_.GreatFont = 0;
}

void Glyphs::BuildSmallFonts() {
  const std::unique_ptr<Surface> texture = LoadBitmapResource("anifon");
  BuildSmall(texture.get());
}

void Glyphs::BuildBigFonts() {
  const std::unique_ptr<Surface> texture = LoadBitmapResource("anifon");
  BuildBig(texture.get());
}

void Glyphs::BuildAllFonts() {
  // Both sizes share the texture sheet, the slowest picture to decode.
  const std::unique_ptr<Surface> texture = LoadBitmapResource("anifon");
  BuildSmall(texture.get());
  BuildBig(texture.get());
}

void Glyphs::BuildSmall(const Surface* texture) {
  rendered_.clear();
  const MaskSheet mask = LoadMaskResource("minifon");
  const Rect maskRect{0, 0, 1081, 22};
  BuildGlyphSurface(texture, Rect{0, 0, 1081, 42}, mask, maskRect, MiniFontA, Rgb(109, 120, 254));
  BuildGlyphSurface(texture, Rect{1080, 0, 1081, 42}, mask, maskRect, MiniFontB,
                    Rgb(254, 109, 145));
  BuildGlyphSurface(nullptr, Rect{}, mask, maskRect, MiniFontPlain, Rgb(129, 100, 154));
  rendered_.clear();
}

void Glyphs::BuildBig(const Surface* texture) {
  rendered_.clear();
  const MaskSheet mask = LoadMaskResource("bigfon");
  const Rect maskRect{0, 0, 2707, 65};
  BuildGlyphSurface(texture, Rect{0, 43, 2707, 128}, mask, maskRect, BigFontA, Rgb(51, 66, 255));
  BuildGlyphSurface(nullptr, Rect{}, mask, maskRect, BigFontPlain, Rgb(255, 88, 246));
  rendered_.clear();
}

void Glyphs::BuildGlyphSurface(std::string_view textureName, const Rect& textureRect,
                               std::string_view maskName, const Rect& maskRect, Surface& surface,
                               Pixel colour) {
  const MaskSheet mask = LoadMaskResource(maskName);
  std::unique_ptr<Surface> texture;
  if (!textureName.empty()) texture = LoadBitmapResource(textureName);
  BuildGlyphSurface(texture.get(), textureName.empty() ? Rect{} : textureRect, mask, maskRect,
                    surface, colour);
}

void Glyphs::BuildGlyphSurface(const Surface* texture, const Rect& textureRectIn,
                               const MaskSheet& mask, const Rect& maskRect, Surface& surface,
                               Pixel colour) {
  const Rect textureRect = texture != nullptr ? textureRectIn : Rect{};
  const int w = maskRect.W;
  const int h = maskRect.H;
  const int th = std::max(textureRect.H, 0);
  const bool big = h > 60;
  int style = big ? fields_.GreatFont : fields_.MiniFont;
  // A number the list cannot serve means the embedded design.
  if (style < 0 || style > FontCount()) style = 0;

  // With an installed face, an existing surface is not reset, since FontPass clears each cell it
  // redraws. A new one gets the embedded design first, because FontPass leaves some cells alone
  // and those would otherwise be black.
  const bool created = surface.Empty();
  if (created || style == 0) {
    // Start from black so the result does not depend on what a system font drew
    // before: columns beyond the sheets stay black on every build.
    surface = Surface(w, h + th, 0);
    if (texture != nullptr && th > 0)
      surface.Copy(*texture, Rect{textureRect.X, textureRect.Y, std::min(textureRect.W, w), th}, 0,
                   0);
    for (int y = 0; y < h; ++y) {
      Pixel* row = surface.Row(th + y);
      for (int x = 0; x < w; ++x) row[x] = mask.At(maskRect.X + x, maskRect.Y + y) ? colour : 0;
    }
  }
  if (style > 0) {
    const std::string& family = fontNames_[static_cast<size_t>(style - 1)];
    if (th > 0) {
      // The upper half of the texture area gets white characters, the lower half grey ones, and
      // the mask area below gets the plain colour. Different insets give the three bands different
      // vertical stretching.
      FontPass(surface, family, big, 0, 4, Rgb(255, 255, 255));
      FontPass(surface, family, big, th / 2, 2, Rgb(192, 192, 192));
    }
    FontPass(surface, family, big, th, 0, colour);
  }
}

// Failures are cached as empty bitmaps, so a character that cannot be rendered is tried once per
// build. The returned reference stays valid while other entries are added, since std::map does not
// move its nodes, but ends with rendered_.clear().
const TextBitmap& Glyphs::RenderedGlyph(const std::string& family, int height, char16_t c) {
  auto key = std::make_pair(family, std::make_pair(height, static_cast<int>(c)));
  auto it = rendered_.find(key);
  if (it == rendered_.end()) {
    TextBitmap bmp;
    if (!platform_.RenderText(family, height, true, Utf8Of(c), bmp)) bmp = TextBitmap{};
    // FontPass indexes Coverage by Width and Height without checks of its own, so a bitmap whose
    // size disagrees is dropped.
    if (bmp.Coverage.size() !=
        static_cast<size_t>(std::max(bmp.Width, 0)) * static_cast<size_t>(std::max(bmp.Height, 0)))
      bmp = TextBitmap{};
    it = rendered_.emplace(std::move(key), std::move(bmp)).first;
  }
  return it->second;
}

void Glyphs::FontPass(Surface& surface, const std::string& family, bool big, int bandOffset,
                      int inset, Pixel colour) {
  const int cellW = big ? 32 : 14;
  const int cellH = big ? 31 : 20;
  const int fontH = big ? 29 : 12;
  const int count = big ? kGlyphCount : 71;
  const std::u16string_view characters = GlyphCharacters();
  for (int i = 0; i < count; ++i) {
    char16_t c = characters[static_cast<size_t>(i)];
    // The embedded design keeps the key names.
    if (c == kSpaceBarGlyph || c == kShiftZeroGlyph || c == kEnterGlyph) continue;
    if (c == kLowerYenGlyph) c = kYenGlyph;
    const bool kana = i >= kKeyGlyphCount;
    const int column = kana ? i - kKeyGlyphCount : i;
    const int x = (cellW + 1) * column + 1;
    const int y = bandOffset + 1 + (kana ? cellH + 1 : 0);
    int width = cellW;
    int height = fontH;
    int shift = 0;
    // The whole cell is cleared here because the narrowed one, 32 - 13 = 19 columns, would leave
    // old pixels at its right. The face shrinks from 29 to 27 and sits two pixels lower.
    if (i >= kFirstSmallKana) {
      surface.Fill(Rect{x, y, cellW, cellH}, 0);
      height -= 2;
      shift = 2;
      width -= 13;
    }
    const Rect cell{x, y, width, cellH};
    surface.Fill(cell, 0);
    const TextBitmap& bmp = RenderedGlyph(family, height, c);
    const int tx = x + (width - bmp.Width) / 2;
    // Centres the nominal height in the cell, then the bitmap in that height. A 25-row bitmap in
    // an ordinary big cell starts 1 + 0 + 2 = 3 rows below y.
    const int ty = y + (cellH - height) / 2 + shift + (height - bmp.Height) / 2;
    for (int by = 0; by < bmp.Height; ++by) {
      const int py = ty + by;
      if (py < cell.Y || py >= cell.Bottom()) continue;
      for (int bx = 0; bx < bmp.Width; ++bx) {
        const int px = tx + bx;
        if (px < cell.X || px >= cell.Right()) continue;
        const int cov = bmp.Coverage[static_cast<size_t>(by) * bmp.Width + bx];
        if (cov != 0) surface.Set(px, py, Scaled(colour, cov));
      }
    }
    // Enlarges the middle rows to the full cell height: with inset 4 in a small cell, rows 4 to 15
    // spread over all 20.
    if (inset > 0)
      surface.StretchRows(Rect{x, 0, cellW, 0}, y + inset, y + cellH - inset, y, y + cellH);
  }
}

// The compositor's pattern list owns the flash once it is moved in, so Group has to be set first.
// The pattern is given the address of the source sheet, which must therefore outlive it.
void Glyphs::AddFlash(Surface& source, const Rect& from, const Rect& to, const char* script,
                      int group) {
  auto p =
      std::make_unique<TPtn>(&screen_.MainScreen, script, from, to, &source, &screen_.BackBuffer);
  p->Group = group;
  screen_.Patterns.Add(std::move(p));
}

int Glyphs::DrawNumber(std::string_view text, int x, int y, int style) {
  int row = style;
  bool show = false;
  const char* flash = nullptr;
  if (style == -2 || style == -1) {
    row = kWhiteRow;
    show = true;
    flash = style == -2 ? kNumberFlashAnimated : kNumberFlash;
  } else if (style >= 100 && style <= 115) {
    row = style - 100;
    show = true;
  }
  const int startX = x;
  char before = '\0';
  // Narrow signs advance less than a digit. From x = 100, "12:30" puts the digits 1 and 2 at 100
  // and 108, the colon at 115 and the rest at 119 and 127, and returns 135.
  for (const char ch : text) {
    const size_t found = kDigitGlyphs.find(ch);
    int w = 7;
    int correction = 0;
    int drawShift = 0;
    if (ch == ':') {
      drawShift = -1;
      w = 4;
      correction = -2;
    } else if (ch == '.') {
      drawShift = -1;
      w = 2;
    } else if (ch == '`') {
      w = 2;
      correction = -1;
      if (before == '-') drawShift = -1;
    }
    // A character without a glyph leaves its slot as it was.
    if (found != std::string_view::npos) {
      const int i = static_cast<int>(found);
      const Rect from{8 * i + 1, 11 * row + 1, w, 10};
      const Rect to{x + drawShift, y, w, 10};
      screen_.CopyToBack(screen_.DigitSheet, from, to);
      if (flash != nullptr) AddFlash(screen_.DigitSheet, from, to, flash);
    }
    x += 1 + w + correction;
    before = ch;
  }
  if (show && x > startX) screen_.ShowBack(Rect{startX, y, x - startX, 10});
  return x;
}

// Styles 0 and 99 both use the plain sheet, but 99 ignores the spell support switch; 1 takes
// MiniFontA and other values MiniFontB.
void Glyphs::DrawSmallGlyph(char16_t c, int style, int& x, int y, bool highlight) {
  Surface* sheet = &MiniFontB;
  bool textured = true;
  if (style == 0) {
    sheet = &MiniFontPlain;
    textured = false;
    // The guide band disappears when spell support is off, except on the help screen.
    if (!fields_.SpellSupportOn && !(fields_.GuideAlwaysShown && fields_.GuideAlwaysShown()))
      c = kShiftZeroGlyph;
  } else if (style == 1) {
    sheet = &MiniFontA;
  } else if (style == 99) {
    sheet = &MiniFontPlain;
    textured = false;
  }
  int k = GlyphIndexOf(c);
  // The small sheets hold only key glyphs.
  if (k >= kKeyGlyphCount) k = 0;
  const int line = textured && !highlight ? 2 : 0;
  const Rect from{kSmallPitch * k, kSmallLine * line + 1, kSmallCellW, kSmallCellH};
  const Rect to{x, y, kSmallCellW, kSmallCellH};
  screen_.CopyToBack(*sheet, from, to);
  if (highlight && textured) AddFlash(*sheet, from, to, kSmallFlash);
  x += kSmallPitch;
}

void Glyphs::DrawBig(char16_t c, int style, bool highlight, int width) {
  const int k = GlyphIndexOf(c);
  const bool kana = k >= kKeyGlyphCount;
  const int column = kana ? k - kKeyGlyphCount : k;
  const bool plain = style == 0 || style == 100;
  Surface& sheet = plain ? BigFontPlain : BigFontA;
  const int line = (plain || highlight ? 0 : 4) + (kana ? 1 : 0);
  const Rect from{kBigPitch * column + 1, kBigLine * line + 1, width, kBigCellH};
  const Rect to{GlyphCursor.X, GlyphCursor.Y - 6, width, kBigCellH};
  if (style == -1) {
    // Drawn by the pattern on the window only, so the heroine's speech can cancel it.
    AddFlash(sheet, from, to, kBigScreenFlash, 1);
  } else {
    if (style == 0 && OnUnitPlaced) OnUnitPlaced(GlyphCursor.X, GlyphCursor.Y);
    screen_.CopyToBack(sheet, from, to);
    if (highlight && !plain) AddFlash(sheet, from, to, kBigFlash);
  }
  GlyphCursor.X += width == 20 ? 20 : 32;
}

void Glyphs::DrawStyleNumbers(int style) {
  DrawNumber(std::to_string(fields_.MiniFont), 173, 532, style);
  DrawNumber(std::to_string(fields_.GreatFont), 197, 532, style);
}

// The field is changed through the reference before the build reads it. With three faces, stepping
// up from 3 gives 0 and down from 0 gives 3; with none, the style stays 0.
int Glyphs::StepFontStyle(bool big, bool shift) {
  int& value = big ? fields_.GreatFont : fields_.MiniFont;
  const int count = FontCount();
  value += shift ? -1 : 1;
  if (value < 0) value = count;
  if (value > count) value = 0;
  DrawNumber(std::to_string(value), big ? 197 : 173, 532, -2);
  if (big) {
    BuildBigFonts();
  } else {
    BuildSmallFonts();
  }
  return big ? 7 : 3;
}

}  // namespace quill
