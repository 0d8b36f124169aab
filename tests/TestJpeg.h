// Small JPEG pictures for the tests that need costume files.
#pragma once

#include <jpeglib.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "render/Surface.h"

namespace quill {

// A baseline JPEG of one colour, w × h.
inline std::string SolidJpeg(int w, int h, Pixel colour) {
  jpeg_compress_struct c{};
  jpeg_error_mgr err{};
  // Set before jpeg_create_compress, which may already report errors through it.
  c.err = jpeg_std_error(&err);
  jpeg_create_compress(&c);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  // Given a null buffer and size 0, libjpeg allocates the memory itself and leaves it to the
  // caller, hence the free at the end.
  jpeg_mem_dest(&c, &buffer, &size);
  c.image_width = static_cast<JDIMENSION>(w);
  c.image_height = static_cast<JDIMENSION>(h);
  c.input_components = 3;
  c.in_color_space = JCS_RGB;
  // Derives its defaults from the input colour space, so that must be set first; the quality then
  // replaces a default.
  jpeg_set_defaults(&c);
  jpeg_set_quality(&c, 95, TRUE);
  jpeg_start_compress(&c, TRUE);
  std::vector<unsigned char> row(static_cast<size_t>(w) * 3);
  for (int x = 0; x < w; ++x) {
    row[3 * x] = static_cast<unsigned char>(RedOf(colour));
    row[3 * x + 1] = static_cast<unsigned char>(GreenOf(colour));
    row[3 * x + 2] = static_cast<unsigned char>(BlueOf(colour));
  }
  while (c.next_scanline < c.image_height) {
    JSAMPROW r = row.data();
    jpeg_write_scanlines(&c, &r, 1);
  }
  jpeg_finish_compress(&c);
  // Buffer and size are final only after jpeg_finish_compress; the copy must precede the free.
  std::string bytes(reinterpret_cast<char*>(buffer), size);
  jpeg_destroy_compress(&c);
  std::free(buffer);
  return bytes;
}

}  // namespace quill
