#include "render/Pictures.h"

#include <bit>

#include <jpeglib.h>

#include <csetjmp>
#include <cstdio>
#include <cstring>

#include "platform/Platform.h"
#include "render/Resources.h"

namespace quill {

namespace {

uint32_t Le32(const unsigned char* p) {
  return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
         (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
uint16_t Le16(const unsigned char* p) {
  return static_cast<uint16_t>(p[0] | (p[1] << 8));
}

// Meaningful only after ParseBitmap has returned true. Palette stays empty at 24 and 32 bits.
struct BitmapLayout {
  int Width = 0;
  int Height = 0;  // positive
  bool BottomUp = true;
  int Bits = 0;
  size_t PixelOffset = 0;
  size_t RowBytes = 0;
  std::vector<Pixel> Palette;
};

bool ParseBitmap(const unsigned char* data, size_t size, BitmapLayout& b) {
  // The 14-byte file header and the smallest accepted info header, 40 bytes, must be present
  // before any field is read.
  if (data == nullptr || size < 14 + 40) return false;
  if (data[0] != 'B' || data[1] != 'M') return false;
  const uint32_t offset = Le32(data + 10);
  const uint32_t infoSize = Le32(data + 14);
  if (infoSize < 40 || 14 + static_cast<size_t>(infoSize) > size) return false;
  const int32_t w = static_cast<int32_t>(Le32(data + 18));
  const int32_t h = static_cast<int32_t>(Le32(data + 22));
  const uint16_t planes = Le16(data + 26);
  const uint16_t bits = Le16(data + 28);
  const uint32_t compression = Le32(data + 30);
  uint32_t colours = Le32(data + 46);
  if (planes != 1 || compression != 0) return false;
  if (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32) return false;
  // Must come before h is negated below: the most negative 32-bit height has no positive
  // counterpart.
  if (w <= 0 || w > 16384 || h == 0 || h < -16384 || h > 16384) return false;
  b.Width = w;
  b.Height = h < 0 ? -h : h;
  b.BottomUp = h > 0;
  b.Bits = bits;
  // Rows are padded to whole 4-byte units: 5 pixels of 24 bits make 120 bits, and (120 + 31) / 32
  // * 4 gives 16 bytes for 15 bytes of colour.
  b.RowBytes = ((static_cast<size_t>(w) * bits + 31) / 32) * 4;
  b.PixelOffset = offset;
  // offset is tested first, since size - offset would wrap round for a larger one.
  if (offset > size || b.RowBytes * b.Height > size - offset) return false;
  if (bits <= 8) {
    const uint32_t maxColours = 1u << bits;
    // A count of 0 means a full palette in this format.
    if (colours == 0 || colours > maxColours) colours = maxColours;
    const size_t palStart = 14 + infoSize;
    if (palStart + static_cast<size_t>(colours) * 4 > offset) return false;
    // Sized for every index the depth can express, not just the stored colours, so a pixel naming
    // an absent entry reads black instead of running past the end.
    b.Palette.resize(maxColours, 0);
    for (uint32_t i = 0; i < colours; ++i) {
      const unsigned char* q = data + palStart + static_cast<size_t>(i) * 4;
      b.Palette[i] = Rgb(q[2], q[1], q[0]);
    }
  }
  return true;
}

// Index or colour of pixel x of a row.
uint32_t RawPixel(const BitmapLayout& b, const unsigned char* row, int x) {
  // The leftmost pixel sits in the highest bits: at 1 bit, x = 10 reads byte 1 shifted right by 5;
  // at 4 bits, x = 3 reads the low half of byte 1. Full colours are stored blue first.
  switch (b.Bits) {
    case 1:
      return (row[x >> 3] >> (7 - (x & 7))) & 1;
    case 4:
      return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0xF;
    case 8:
      return row[x];
    case 24:
      return Rgb(row[3 * static_cast<ptrdiff_t>(x) + 2], row[3 * static_cast<ptrdiff_t>(x) + 1],
                 row[3 * static_cast<ptrdiff_t>(x)]);
    default:
      return Rgb(row[4 * static_cast<ptrdiff_t>(x) + 2], row[4 * static_cast<ptrdiff_t>(x) + 1],
                 row[4 * static_cast<ptrdiff_t>(x)]);
  }
}

const unsigned char* RowOf(const BitmapLayout& b, const unsigned char* data, int y) {
  // A bottom-up file stores the lowest row first: with Height 10, y = 0 is file row 9.
  const int fileRow = b.BottomUp ? b.Height - 1 - y : y;
  return data + b.PixelOffset + b.RowBytes * static_cast<size_t>(fileRow);
}

// Mgr must stay the first member: libjpeg holds only its address, and JpegErrorExit casts that
// back to the whole struct to reach Jump.
struct JpegError {
  jpeg_error_mgr Mgr;
  std::jmp_buf Jump;
};

// libjpeg requires that this handler does not return, so it jumps to the setjmp in DecodeJpegInto,
// where the decoder is freed.
void JpegErrorExit(j_common_ptr info) {
  auto* err = reinterpret_cast<JpegError*>(info->err);
  std::longjmp(err->Jump, 1);
}

// Warnings are counted, never printed: a stream that ended early is one.
void JpegSilence(j_common_ptr info, int level) {
  if (level < 0) ++info->err->num_warnings;
}

}  // namespace

bool DecodeBitmap(const unsigned char* data, size_t size, Surface& out) {
  BitmapLayout b;
  if (!ParseBitmap(data, size, b)) return false;
  Surface s(b.Width, b.Height);
  const Pixel* pal = b.Palette.data();
  for (int y = 0; y < b.Height; ++y) {
    const unsigned char* row = RowOf(b, data, y);
    Pixel* dst = s.Row(y);
    const int w = b.Width;
    // One loop per depth: this runs over every pixel of every sheet at start-up.
    switch (b.Bits) {
      case 1:
        for (int x = 0; x < w; ++x) dst[x] = pal[(row[x >> 3] >> (7 - (x & 7))) & 1];
        break;
      case 4:
        // The high half of a byte is the left pixel. With w = 5 the loop writes pixels 0 to 3, and
        // the line after it takes pixel 4 from the high half of byte 2.
        for (int x = 0; x + 1 < w; x += 2) {
          dst[x] = pal[row[x >> 1] >> 4];
          dst[x + 1] = pal[row[x >> 1] & 0xF];
        }
        if (w & 1) dst[w - 1] = pal[row[(w - 1) >> 1] >> 4];
        break;
      case 8:
        for (int x = 0; x < w; ++x) dst[x] = pal[row[x]];
        break;
      default:
        for (int x = 0; x < w; ++x) dst[x] = RawPixel(b, row, x);
        break;
    }
  }
  out = std::move(s);
  return true;
}

bool DecodeBitmapMask(const unsigned char* data, size_t size, int& width, int& height,
                      std::vector<bool>& bits) {
  BitmapLayout b;
  if (!ParseBitmap(data, size, b)) return false;
  std::vector<bool> result(static_cast<size_t>(b.Width) * b.Height);
  for (int y = 0; y < b.Height; ++y) {
    const unsigned char* row = RowOf(b, data, y);
    for (int x = 0; x < b.Width; ++x) {
      const uint32_t v = RawPixel(b, row, x);
      // The colour decides, not the index: index 0 still gives true when its palette entry is not
      // black.
      const Pixel p = b.Bits <= 8 ? b.Palette[v] : v;
      result[static_cast<size_t>(y) * b.Width + x] = (p & 0xFFFFFF) != 0;
    }
  }
  width = b.Width;
  height = b.Height;
  bits.swap(result);
  return true;
}

namespace {

// The decoder proper. The buffers live with the caller: objects changed between
// setjmp and a longjmp out of the library must not be locals of this function.
bool DecodeJpegInto(const unsigned char* data, size_t size, size_t maxPixels, int columns,
                    Surface* out, std::vector<unsigned char>* line) {
  jpeg_decompress_struct info;
  JpegError err;
  info.err = jpeg_std_error(&err.Mgr);
  err.Mgr.error_exit = JpegErrorExit;
  err.Mgr.emit_message = JpegSilence;
  if (setjmp(err.Jump) != 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK ||
      static_cast<size_t>(info.image_width) * info.image_height > maxPixels ||
      info.image_width == 0 || info.image_height == 0) {
    jpeg_destroy_decompress(&info);
    return false;
  }
#ifdef JCS_EXTENSIONS
  // Straight into the surface's rows: B, G, R and a padding byte are a pixel
  // in memory on a little-endian machine.
  constexpr bool kDirect = std::endian::native == std::endian::little;
  info.out_color_space = kDirect ? JCS_EXT_BGRX : JCS_RGB;
#else
  constexpr bool kDirect = false;
  info.out_color_space = JCS_RGB;
#endif
  jpeg_start_decompress(&info);
  size_t w = info.output_width;
  // The decoder cuts rows at its blocks' edges: it delivers the columns asked
  // for and a few more, which are decoded into a line of their own.
  bool cut = false;
  if (columns > 0 && static_cast<size_t>(columns) < w) {
    JDIMENSION x = 0, width = static_cast<JDIMENSION>(columns);
    jpeg_crop_scanline(&info, &x, &width);
    cut = true;
    w = static_cast<size_t>(columns);
  }
  const bool direct = kDirect && !cut;
  out->Resize(static_cast<int>(w), static_cast<int>(info.output_height));
  if (!direct) line->resize(static_cast<size_t>(info.output_width) * (kDirect ? 4 : 3));
  while (info.output_scanline < info.output_height) {
    const int y = static_cast<int>(info.output_scanline);
    Pixel* dst = out->Row(y);
    JSAMPROW rows[1] = {direct ? reinterpret_cast<JSAMPROW>(dst) : line->data()};
    if (jpeg_read_scanlines(&info, rows, 1) != 1) break;
    if (direct) {
      for (size_t x = 0; x < w; ++x) dst[x] &= 0x00FFFFFF;  // the padding byte is 0xFF
    } else if (kDirect) {
      std::memcpy(dst, line->data(), w * sizeof(Pixel));
      for (size_t x = 0; x < w; ++x) dst[x] &= 0x00FFFFFF;
    } else {
      const unsigned char* src = line->data();
      for (size_t x = 0; x < w; ++x) dst[x] = Rgb(src[3 * x], src[3 * x + 1], src[3 * x + 2]);
    }
  }
  // A stream that ends early has raised a warning only; its pictures are still
  // refused, since a half-drawn costume is worse than none.
  const bool complete = info.output_scanline == info.output_height && err.Mgr.num_warnings == 0;
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return complete;
}

}  // namespace

bool DecodeJpeg(const unsigned char* data, size_t size, Surface& out, size_t maxPixels,
                int columns) {
  if (data == nullptr || size < 4) return false;
  Surface s;
  std::vector<unsigned char> line;
  if (!DecodeJpegInto(data, size, maxPixels, columns, &s, &line)) return false;
  out = std::move(s);
  return true;
}

std::unique_ptr<Surface> LoadJpegResource(std::string_view name, int columns) {
  auto s = std::make_unique<Surface>();
  if (const EmbeddedResource* r = FindResource("JPG", name))
    DecodeJpeg(r->Begin, r->Size(), *s, size_t{4096} * 4096, columns);
  return s;
}

std::unique_ptr<Surface> LoadBitmapResource(std::string_view name) {
  auto s = std::make_unique<Surface>();
  if (const EmbeddedResource* r = FindResource("BMP", name)) DecodeBitmap(r->Begin, r->Size(), *s);
  return s;
}

bool DrawJpegResource(std::string_view name, Surface& target, int x, int y) {
  const EmbeddedResource* r = FindResource("JPG", name);
  if (r == nullptr) return false;
  // Decoded aside first, so a damaged picture leaves the target unchanged.
  Surface s;
  if (!DecodeJpeg(r->Begin, r->Size(), s)) return false;
  target.CopyWhole(s, x, y);
  return true;
}

bool DrawJpegFile(Platform& platform, const std::string& name, Surface& target, int x, int y) {
  std::string bytes;
  // The limit, 16 << 20 = 16777216 bytes, concerns the file; the decoded picture is bounded
  // separately by DecodeJpeg's default maxPixels.
  if (!platform.ReadFile(platform.ProgramDir() + name + ".jpg", bytes, kMaxCostumeFileBytes))
    return false;
  Surface s;
  if (!DecodeJpeg(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), s))
    return false;
  target.CopyWhole(s, x, y);
  return true;
}

// Copy clips, so parts of rect outside the source stay black and the rest keeps its place: with
// rect.X = -2, source column 0 lands in column 2.
std::unique_ptr<Surface> CopySurface(const Surface& source, const Rect& rect) {
  auto s = std::make_unique<Surface>(rect.W, rect.H);
  s->Copy(source, rect, 0, 0);
  return s;
}

}  // namespace quill
