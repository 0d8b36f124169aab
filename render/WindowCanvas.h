// What a window shows: its front surface and the rectangles changed since the
// platform last presented it.
#pragma once

#include <vector>

#include "render/Surface.h"

namespace quill {

class WindowCanvas {
 public:
  WindowCanvas() = default;
  WindowCanvas(int width, int height) : front_(width, height) {}

  const Surface& Front() const { return front_; }
  // A window hidden most of the time gives its pixels back meanwhile; the front
  // surface stays the same object, empty, so nothing is shown from it.
  void Allocate(int width, int height) {
    if (front_.Empty()) front_ = Surface(width, height);
  }
  void Release() {
    front_ = Surface();
    changed_.clear();
  }
  // Copies a rectangle of `src` onto the window at (dx, dy).
  void Show(const Surface& src, const Rect& from, int dx, int dy);
  void ShowWhole(const Surface& src) { Show(src, Rect{0, 0, src.Width(), src.Height()}, 0, 0); }
  // Draws straight onto the window (markers that exist only on screen).
  Surface& DrawDirect(const Rect& changed) {
    MarkChanged(changed);
    return front_;
  }
  void MarkChanged(const Rect& r);
  const std::vector<Rect>& Changed() const { return changed_; }
  void ClearChanged() { changed_.clear(); }

 private:
  Surface front_;
  std::vector<Rect> changed_;
};

}  // namespace quill
