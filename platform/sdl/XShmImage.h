// A window's picture in memory shared with the X server. Presenting puts the
// changed rectangles and only flushes: SDL's own window surface waits for the
// server's answer (a round trip) on every update. A write that overtakes the
// server's reading of an earlier put is put again right after it, so what the
// window ends up showing is always the latest picture.
#pragma once

#include <SDL2/SDL.h>

namespace quill {

class XShmImage {
 public:
  XShmImage() = default;
  ~XShmImage();  // needs the display still open
  void Release();
  XShmImage(const XShmImage&) = delete;
  XShmImage& operator=(const XShmImage&) = delete;

  // False when the server cannot share memory with us (a remote display) or the
  // window's pixels are not 32-bit: SDL's surface is used then.
  bool Create(void* display, unsigned long window, int width, int height);
  SDL_Surface* Surface() const { return surface_; }
  void Put(const SDL_Rect* rects, int count);

 private:
  void* display_ = nullptr;
  unsigned long window_ = 0;
  void* image_ = nullptr;  // XImage
  void* shm_ = nullptr;    // XShmSegmentInfo
  void* gc_ = nullptr;     // GC
  bool attached_ = false;
  SDL_Surface* surface_ = nullptr;
};

}  // namespace quill
