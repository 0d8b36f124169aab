#include "platform/sdl/XPicture.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <algorithm>
#include <bit>

#include "render/Surface.h"

namespace quill {

namespace {

// What Xlib copies for one put of a narrow rectangle, at most.
constexpr int kBandBytes = 16 * 1024;

}  // namespace

XPicture::~XPicture() {
  Release();
}

bool XPicture::Create(void* display, unsigned long window) {
  Release();
  auto* d = static_cast<Display*>(display);
  if (d == nullptr || window == 0) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d, window, &attributes) == 0 || attributes.visual == nullptr)
    return false;
  // An image of the window's kind tells how the server lays out its pixels.
  XImage* probe = XCreateImage(d, attributes.visual, static_cast<unsigned>(attributes.depth),
                               ZPixmap, 0, nullptr, 1, 1, 32, 0);
  const bool same = probe != nullptr && probe->bits_per_pixel == 32 &&
                    probe->red_mask == 0xFF0000 && probe->green_mask == 0x00FF00 &&
                    probe->blue_mask == 0x0000FF;
  if (probe != nullptr) XDestroyImage(probe);
  if (!same) return false;
  display_ = d;
  window_ = window;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  gc_ = XCreateGC(d, window, 0, nullptr);
  return gc_ != nullptr;
}

void XPicture::Put(const Surface& front, const SDL_Rect* rects, int count) {
  if (gc_ == nullptr || front.Empty()) return;
  auto* d = static_cast<Display*>(display_);
  const int width = front.Width(), height = front.Height();
  // A header over the core's pixels; Xlib reads them while it sends.
  XImage* image =
      XCreateImage(d, static_cast<Visual*>(visual_), static_cast<unsigned>(depth_), ZPixmap, 0,
                   reinterpret_cast<char*>(const_cast<Pixel*>(front.Row(0))),
                   static_cast<unsigned>(width), static_cast<unsigned>(height), 32, width * 4);
  if (image == nullptr) return;
  // The pixels are in this machine's byte order; Xlib swaps them for a server
  // of the other order.
  image->byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
  for (int i = 0; i < count; ++i) {
    const int x0 = std::max(rects[i].x, 0), y0 = std::max(rects[i].y, 0);
    const int x1 = std::min(rects[i].x + rects[i].w, width);
    const int y1 = std::min(rects[i].y + rects[i].h, height);
    if (x1 <= x0 || y1 <= y0) continue;
    // Xlib sends whole rows straight from the pixels but copies a narrower
    // rectangle into a buffer of its own first, one it keeps at its largest for
    // the rest of the run: narrow rectangles go in bands that fit a small one.
    const int rowBytes = (x1 - x0) * 4;
    const int band = x1 - x0 == width ? y1 - y0 : std::max(kBandBytes / rowBytes, 1);
    for (int y = y0; y < y1; y += band)
      XPutImage(d, window_, static_cast<GC>(gc_), image, x0, y, x0, y,
                static_cast<unsigned>(x1 - x0), static_cast<unsigned>(std::min(band, y1 - y)));
  }
  image->data = nullptr;  // the core's pixels are not the image's to free
  XDestroyImage(image);
  XFlush(d);
}

void XPicture::Release() {
  if (gc_ != nullptr) XFreeGC(static_cast<Display*>(display_), static_cast<GC>(gc_));
  gc_ = nullptr;
  display_ = nullptr;
  visual_ = nullptr;
  window_ = 0;
}

}  // namespace quill
