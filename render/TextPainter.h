// Text in an installed font drawn into a surface: the program's own text box
// and its captions. Each character is rendered once and kept; without a usable
// font nothing is drawn and every character is 0 pixels wide.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Platform.h"
#include "render/Surface.h"
#include "typing/Text.h"

namespace quill {

class TTextPainter {
 public:
  TTextPainter(Platform& platform, int pixelHeight);

  void SetFamily(std::string family);
  const std::string& Family() const { return family_; }
  int PixelHeight() const { return height_; }

  // The pixels the character moves the pen.
  int Advance(char16_t c);
  int Width(TextView text);
  // Draws the text with its top at y, its coverage blended over what the
  // surface holds, inside `clip` only. Returns the x after the text.
  int Draw(Surface& target, TextView text, int x, int y, Pixel colour, const Rect& clip);
  // The same centred on x.
  void DrawCentred(Surface& target, TextView text, int centreX, int y, Pixel colour,
                   const Rect& clip);

 private:
  const TextBitmap& Rendered(char16_t c);

  Platform& platform_;
  int height_;
  std::string family_;
  std::unordered_map<char16_t, TextBitmap> cache_;
};

// The face for the program's own text from the listed ones: a proportional
// Japanese gothic when there is one (the program's texts were set in one),
// else the first face; empty for none.
std::string ChooseTextFace(const std::vector<std::string>& faces);

}  // namespace quill
