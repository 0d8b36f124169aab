// Puts rectangles of a core surface straight into an X window. The surface's
// pixels (0x00RRGGBB in 32 bits) are the window's pixel format, so nothing is
// converted or kept a second time: the server copies what it is sent, and the
// program only flushes, never waits for an answer.
#pragma once

#include <SDL2/SDL.h>

namespace quill {

class Surface;

class XPicture {
 public:
  XPicture() = default;
  ~XPicture();  // needs the display still open
  void Release();
  XPicture(const XPicture&) = delete;
  XPicture& operator=(const XPicture&) = delete;

  // False when the window's pixels are not 32-bit 0x00RRGGBB: SDL's surface is
  // used then.
  bool Create(void* display, unsigned long window);
  bool Ready() const { return gc_ != nullptr; }
  // The rectangles are clipped to the surface.
  void Put(const Surface& front, const SDL_Rect* rects, int count);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* visual_ = nullptr;  // Visual
  int depth_ = 0;
  void* gc_ = nullptr;  // GC
};

}  // namespace quill
