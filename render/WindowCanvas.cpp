#include "render/WindowCanvas.h"

#include <algorithm>

namespace quill {

void WindowCanvas::Show(const Surface& src, const Rect& from, int dx, int dy) {
  Rect f = from;
  int x = dx;
  int y = dy;
  if (!ClipCopy(src.Width(), src.Height(), front_.Width(), front_.Height(), f, x, y)) return;
  front_.Copy(src, f, x, y);
  MarkChanged(Rect{x, y, f.W, f.H});
}

void WindowCanvas::MarkChanged(const Rect& rIn) {
  Rect r = rIn;
  const int x0 = std::max(r.X, 0);
  const int y0 = std::max(r.Y, 0);
  const int x1 = std::min(r.X + r.W, front_.Width());
  const int y1 = std::min(r.Y + r.H, front_.Height());
  if (x0 >= x1 || y0 >= y1) return;
  r = Rect{x0, y0, x1 - x0, y1 - y0};
  // Many small copies per frame are usual; once the list grows, one covering
  // rectangle is cheaper to present than dozens of tiny ones.
  if (changed_.size() >= 32) {
    Rect all = r;
    for (const Rect& c : changed_) {
      const int ax0 = std::min(all.X, c.X);
      const int ay0 = std::min(all.Y, c.Y);
      const int ax1 = std::max(all.X + all.W, c.X + c.W);
      const int ay1 = std::max(all.Y + all.H, c.Y + c.H);
      all = Rect{ax0, ay0, ax1 - ax0, ay1 - ay0};
    }
    changed_.clear();
    changed_.push_back(all);
    return;
  }
  changed_.push_back(r);
}

}  // namespace quill
