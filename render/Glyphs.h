// Bitmap text of the main screen: coloured digits for numbers and times, and five
// glyph surfaces (two sizes, several colourings) for the problem characters and
// the romaji guide. The surfaces come from embedded one-bit masks and textures, or
// are redrawn with an installed Japanese font the player picked.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "render/Compositor.h"

namespace quill {

// The 153 characters that have glyph cells (the typing alphabet's units 0..152):
// 0..71 the key glyphs, 72..152 the kana.
std::u16string_view GlyphCharacters();
inline constexpr int kGlyphCount = 153;
inline constexpr int kKeyGlyphCount = 72;
// Position in the list, or -1.
int FindGlyph(char16_t c);
// Position in the list; a character outside it draws as glyph 0.
inline int GlyphIndexOf(char16_t c) {
  const int i = FindGlyph(c);
  return i < 0 ? 0 : i;
}

// The digit sheet's glyphs, in cell order.
inline constexpr std::string_view kDigitGlyphs = "0123456789:.`+-|";

// The installed faces tried first, in this order.
inline constexpr int kPreferredFontCount = 9;
extern const char* const kPreferredFonts[kPreferredFontCount];
inline constexpr int kMaxFontStyles = 9;

// A one-bit sheet: set pixels take the glyph colour, clear ones become black.
struct MaskSheet {
  int Width = 0;
  int Height = 0;
  std::vector<bool> Bits;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < Width && y < Height && Bits[static_cast<size_t>(y) * Width + x];
  }
};
// Decodes an embedded one-bit picture; empty when missing or damaged.
MaskSheet LoadMaskResource(std::string_view name);

inline constexpr Rect kStyleNumberArea{173, 532, 31, 10};

struct GlyphPoint {
  int X = 0;
  int Y = 0;
};

// Fields of the main window that the glyph code reads and clamps.
struct GlyphFields {
  int& MiniFont;   // small style: 0 embedded design, 1..FontCount a listed face
  int& GreatFont;  // big style
  const bool& SpellSupportOn;
  // The guide band shows even with spell support off (the help screen's list).
  std::function<bool()> GuideAlwaysShown;
};

class Glyphs {
 public:
  Glyphs(Compositor& screen, Platform& platform, GlyphFields fields);

  // Lists the usable faces (preferred names first, then other installed Japanese
  // faces, at most nine) and clamps both style numbers to the list.
  void BuildFontList();
  int FontCount() const { return static_cast<int>(fontNames_.size()); }
  const std::vector<std::string>& FontNames() const { return fontNames_; }

  // Builds or rebuilds the three small or the two big surfaces with the current style.
  void BuildSmallFonts();
  void BuildBigFonts();
  // Both at once (start-up).
  void BuildAllFonts();
  // One surface from named embedded sheets (texture name empty: a plain surface).
  void BuildGlyphSurface(std::string_view textureName, const Rect& textureRect,
                         std::string_view maskName, const Rect& maskRect, Surface& surface,
                         Pixel colour);
  // The same from decoded sheets; texture null for a plain surface.
  void BuildGlyphSurface(const Surface* texture, const Rect& textureRect, const MaskSheet& mask,
                         const Rect& maskRect, Surface& surface, Pixel colour);

  // Digits from the digit sheet. Style -2/-1: white with a flash per glyph, shown;
  // 100..115: row style - 100, shown; any other: row = style, BackBuffer only.
  // Returns the x after the text.
  int DrawNumber(std::string_view text, int x, int y, int style);
  // One small cell into BackBuffer at (x, y); x advances by 15.
  void DrawSmallGlyph(char16_t c, int style, int& x, int y, bool highlight);
  // One big cell at (GlyphCursor.X, GlyphCursor.Y - 6); the cursor advances by 32,
  // or by 20 for the narrow form, which copies only the left 20 columns.
  void DrawBigGlyph(char16_t c, int style, bool highlight) { DrawBig(c, style, highlight, 32); }
  void DrawNarrowGlyph(char16_t c, int style, bool highlight) { DrawBig(c, style, highlight, 20); }

  // The F (small) and G (big) controls: step the style (down with Shift), wrapping
  // through 0..FontCount, draw the new number, rebuild the surfaces. Returns the
  // frames screen mode 31 waits before the problem is presented again; the caller
  // plays SE0 and enters mode 31.
  int StepFontStyle(bool big, bool shift);
  // The two style numbers at (173, 532) and (197, 532) in `style`; kStyleNumberArea
  // holds both.
  void DrawStyleNumbers(int style);

  GlyphPoint GlyphCursor;
  // Big glyphs in style 0 report where they were laid out (the problem display keeps it).
  std::function<void(int x, int y)> OnUnitPlaced;

  Surface MiniFontA;
  Surface MiniFontB;
  Surface MiniFontPlain;
  Surface BigFontA;
  Surface BigFontPlain;

 private:
  void BuildSmall(const Surface* texture);
  void BuildBig(const Surface* texture);
  void DrawBig(char16_t c, int style, bool highlight, int width);
  void FontPass(Surface& surface, const std::string& family, bool big, int bandOffset, int inset,
                Pixel colour);
  const TextBitmap& RenderedGlyph(const std::string& family, int height, char16_t c);
  void AddFlash(Surface& source, const Rect& from, const Rect& to, const char* script,
                int group = 0);

  Compositor& screen_;
  Platform& platform_;
  GlyphFields fields_;
  std::vector<std::string> fontNames_;
  // Rendered characters, kept for the passes of one build.
  std::map<std::pair<std::string, std::pair<int, int>>, TextBitmap> rendered_;
};

}  // namespace quill
