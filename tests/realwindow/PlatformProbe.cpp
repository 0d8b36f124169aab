// A small program on the SDL platform alone, for the real-window test: it opens
// one shaped window, prints every event it receives as a line on stdout and
// takes commands on stdin ("minimise", "raise", "cursor N", "clip-set TEXT",
// "clip-get", "quit").
#include <SDL2/SDL_syswm.h>
#include <X11/extensions/Xfixes.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/sdl/SdlPlatform.h"
#include "render/Surface.h"

namespace {

using quill::PlatformEvent;
using T = PlatformEvent::Type;

const char* ButtonName(quill::MouseButton b) {
  switch (b) {
    case quill::MouseButton::Left:
      return "left";
    case quill::MouseButton::Right:
      return "right";
    case quill::MouseButton::Middle:
      return "middle";
  }
  return "?";
}

// Receives every event from RunMessageLoop and is also the command reader. Commands have no event
// of their own: ReadCommands runs on Timer events, so stdin goes unread unless main has started
// the platform's timer.
class Probe : public quill::PlatformEventSink {
 public:
  explicit Probe(quill::SdlPlatform& p) : p_(p), front_(300, 200, quill::Rgb(230, 40, 40)) {
    front_.Fill(quill::Rect{0, 0, 300, 20}, quill::Rgb(40, 40, 230));
    // A blocking read on an empty stdin would stop the message loop, and with it every event,
    // until a command came. OR-ing into the current flags leaves the other flags of the descriptor
    // as they were.
    fcntl(0, F_SETFL, fcntl(0, F_GETFL) | O_NONBLOCK);
  }

  void OnPlatformEvent(const PlatformEvent& e) override {
    switch (e.Kind) {
      case T::KeyDown:
      case T::KeyUp:
        Print("key %s 0x%02X shift %u repeat %d", e.Kind == T::KeyDown ? "down" : "up", e.Vk,
              e.Shift, e.Repeat ? 1 : 0);
        break;
      case T::MouseDown:
      case T::MouseUp:
        Print("mouse %s %s %d %d shift %u", e.Kind == T::MouseDown ? "down" : "up",
              ButtonName(e.Button), e.X, e.Y, e.Shift);
        // The blue band drags the window, the way the program's main window is dragged.
        if (e.Kind == T::MouseDown && e.Button == quill::MouseButton::Left && e.Y < 20) {
          // The press point stays fixed for the whole drag. It is the point of the window that has
          // to stay under the pointer.
          dragging_ = true;
          pressX_ = e.X;
          pressY_ = e.Y;
        } else if (e.Kind == T::MouseUp && dragging_) {
          dragging_ = false;
          int left = 0, top = 0;
          p_.WindowPosition(quill::WindowId::Main, left, top);
          // A release that ends a drag prints this second line after its mouse line, with the
          // position the platform reports at that moment.
          Print("dragged to %d %d", left, top);
        }
        break;
      case T::MouseMove:
        // A move event that still lies on the press point asks for no window move.
        if (dragging_ && (e.X != pressX_ || e.Y != pressY_)) {
          int left = 0, top = 0;
          p_.WindowPosition(quill::WindowId::Main, left, top);
          // Event coordinates count from the window's corner, so the distance from the press point
          // is how far the window lags behind. With the window at 100, 80, a press at 10, 5 and
          // the pointer now at 14, 5, it goes to 104, 80.
          p_.MoveWindow(quill::WindowId::Main, left + e.X - pressX_, top + e.Y - pressY_);
        }
        break;
      case T::Wheel:
        Print("wheel %d %d %d", e.WheelSteps, e.X, e.Y);
        break;
      case T::TextInput:
        Print("text %s", e.Text.c_str());
        break;
      case T::Paint:
        // The picture is drawn once, in the constructor, so a paint only presents the whole
        // surface again.
        p_.Present(quill::WindowId::Main, front_, {{0, 0, 300, 200}});
        break;
      case T::Close:
        Print("close");
        p_.Quit();
        break;
      case T::Minimised:
        Print("minimised");
        break;
      case T::Restored:
        Print("restored");
        break;
      case T::Timer:
        ReadCommands();
        break;
      default:
        break;
    }
  }

 private:
  // The attribute counts the hidden this as argument 1, which makes the format argument 2 and its
  // values start at 3.
  void Print(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    va_list args;
    va_start(args, format);
    std::vprintf(format, args);
    va_end(args);
    std::printf("\n");
    // Output to a pipe is buffered in blocks, so without the flush a waiting reader would not see
    // the line yet.
    std::fflush(stdout);
  }

  void ReadCommands() {
    char buf[256];
    const ssize_t n = read(0, buf, sizeof(buf));
    // The result is 0 at the end of input and -1 when nothing is waiting. Both leave a
    // half-received command in pending_ for the next tick.
    if (n <= 0) return;
    pending_.append(buf, static_cast<size_t>(n));
    size_t end;
    // One read may hold several commands or part of one. After "raise\ncur" the raise runs and
    // "cur" stays until the rest of its line arrives.
    while ((end = pending_.find('\n')) != std::string::npos) {
      const std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      if (line == "minimise") p_.MinimiseApplication();
      if (line == "raise") p_.RaiseWindow(quill::WindowId::Main);
      if (line == "quit") p_.Quit();
      // The space is part of the prefix, which keeps "cursorinfo" out of this branch. 7 is the
      // length of that prefix.
      if (line.rfind("cursor ", 0) == 0) p_.SetCursor(std::atoi(line.c_str() + 7));
      if (line == "cursorinfo") PrintCursor();
      if (line.rfind("clip-set ", 0) == 0) p_.SetClipboardText(line.substr(9));
      if (line == "clip-get") Print("clip %s", p_.ClipboardText().c_str());
      // Printed for every line, known or not, and after the command's own output, so a reader can
      // take it as the end of the answer.
      Print("did %s", line.c_str());
    }
  }

  // What the X server shows as the pointer now, by the colours of its pixels.
  void PrintCursor() {
    SDL_SysWMinfo info;
    // SDL reads the version from the structure to know which layout the caller was built with, so
    // it has to be filled in before the call.
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(p_.SdlWindow(quill::WindowId::Main), &info)) return;
    XFixesCursorImage* image = XFixesGetCursorImage(info.info.x11.display);
    if (image == nullptr) return;
    int black = 0, white = 0, clear = 0, other = 0, blackRows = 0;
    for (int y = 0; y < image->height; ++y) {
      int rowBlack = 0;
      for (int x = 0; x < image->width; ++x) {
        // Xfixes gives each pixel as an unsigned long, which has 64 bits on many systems, while
        // the colour takes the low 32: alpha on top, then red, green and blue.
        const unsigned long px = image->pixels[y * image->width + x] & 0xFFFFFFFFul;
        if (px == 0xFF000000ul)
          ++black, ++rowBlack;
        else if (px == 0xFFFFFFFFul)
          ++white;
        else if ((px >> 24) == 0)
          ++clear;
        else
          ++other;
      }
      if (rowBlack > 0) ++blackRows;
    }
    Print("cursor %dx%d hot %d %d black %d white %d clear %d other %d black-rows %d", image->width,
          image->height, image->xhot, image->yhot, black, white, clear, other, blackRows);
    // The image belongs to the caller once Xfixes has returned it.
    XFree(image);
  }

  quill::SdlPlatform& p_;
  quill::Surface front_;
  std::string pending_;
  bool dragging_ = false;
  // The press point has a meaning only while dragging_ is true.
  int pressX_ = 0;
  int pressY_ = 0;
};

}  // namespace

int main() {
  quill::SdlPlatform platform;
  if (!platform.Init()) return 1;
  using quill::WindowId;
  if (!platform.CreateWindow(WindowId::Main, 300, 200, false, "QuillProbe")) return 1;
  // An L: the top band and the left half below it.
  platform.SetWindowShape(WindowId::Main, {{0, 0, 300, 100}, {0, 100, 150, 100}});
  platform.MoveWindow(WindowId::Main, 100, 80);
  // Cursor 1: the top 16 rows black on the left half and white on the right,
  // the rest transparent. Cursor 2: everything black.
  uint8_t data[128] = {}, mask[128] = {}, full[128];
  for (int row = 0; row < 16; ++row) {
    // A row is 4 bytes, 32 pixels at one bit each. Data bytes 0 and 1 are the left 16 pixels of
    // the row, and all four mask bytes make the whole row visible.
    data[row * 4] = data[row * 4 + 1] = 0xFF;
    for (int b = 0; b < 4; ++b) mask[row * 4 + b] = 0xFF;
  }
  std::memset(full, 0xFF, sizeof(full));
  platform.InstallCursor(1, data, mask, 15, 2);
  platform.InstallCursor(2, full, full, 0, 0);
  platform.SetCursor(1);
  Probe probe(platform);
  platform.ShowWindow(WindowId::Main, true);
  platform.SetTimerRunning(true);
  // The probe gets its events only through RunMessageLoop, so this line comes before every event
  // line and tells the reader that the window is set up.
  std::printf("ready shaped %d\n", platform.Shaped(WindowId::Main) ? 1 : 0);
  std::fflush(stdout);
  return quill::RunMessageLoop(platform, probe);
}
