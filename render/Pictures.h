// Decoding the embedded pictures and the player's costume files into surfaces.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "render/Surface.h"

namespace quill {

class Platform;

// Decodes a Windows bitmap file (uncompressed; 1, 4, 8, 24 or 32 bits). False on
// anything malformed; `out` is untouched then.
bool DecodeBitmap(const unsigned char* data, size_t size, Surface& out);
// Decodes a JPEG file; never aborts the process, whatever the bytes. Pictures
// larger than maxPixels are refused so a hostile file cannot exhaust memory.
// With `columns` > 0 only the picture's first columns, as many, are decoded
// and kept.
bool DecodeJpeg(const unsigned char* data, size_t size, Surface& out,
                size_t maxPixels = size_t{4096} * 4096, int columns = 0);
// The mask sheets: bit set → true. Same failure rules as DecodeBitmap.
bool DecodeBitmapMask(const unsigned char* data, size_t size, int& width, int& height,
                      std::vector<bool>& bits);

// Embedded resources by name (any case). An empty surface when missing or damaged.
std::unique_ptr<Surface> LoadJpegResource(std::string_view name, int columns = 0);
std::unique_ptr<Surface> LoadBitmapResource(std::string_view name);
// Draws the embedded JPEG into `target` with its top-left corner at (x, y), clipped.
bool DrawJpegResource(std::string_view name, Surface& target, int x, int y);
// Draws ProgramDir + name + ".jpg" into `target` at (x, y), clipped. False when the
// file cannot be read or decoded or is larger than any costume picture could be;
// the target is left as it was.
constexpr size_t kMaxCostumeFileBytes = 16u << 20;
bool DrawJpegFile(Platform& platform, const std::string& name, Surface& target, int x, int y);
// A new surface of the rectangle's size holding that part of `source`.
std::unique_ptr<Surface> CopySurface(const Surface& source, const Rect& rect);

}  // namespace quill
