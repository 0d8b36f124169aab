/*
 * Keeps one 32-bit picture in a System V shared memory segment that the X server also maps, and
 * wraps the same bytes in an SDL surface. Create builds image, segment, server attachment, GC and
 * surface in that order; drawing then goes into Surface() and Put tells the server which
 * rectangles to copy. Release takes down whatever exists, so it serves the destructor, a repeated
 * Create and the later failure paths of Create alike.
 */
#include "platform/sdl/XShmImage.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace quill {
namespace {

bool g_attach_failed = false;

// Xlib's default handler would end the program on a refused attach; this one only notes the error.
int NoteAttachError(Display*, XErrorEvent*) {
  g_attach_failed = true;
  return 0;
}

}  // namespace

XShmImage::~XShmImage() {
  Release();
}

bool XShmImage::Create(void* display, unsigned long window, int width, int height) {
  Release();
  auto* d = static_cast<Display*>(display);
  if (d == nullptr || window == 0 || !XShmQueryExtension(d)) return false;
  XWindowAttributes attributes{};
  if (XGetWindowAttributes(d, window, &attributes) == 0) return false;
  auto* shm = new XShmSegmentInfo{};
  XImage* image =
      XShmCreateImage(d, attributes.visual, static_cast<unsigned>(attributes.depth), ZPixmap,
                      nullptr, shm, static_cast<unsigned>(width), static_cast<unsigned>(height));
  // The masks must match SDL_PIXELFORMAT_RGB888 below, since both views share the bytes without
  // conversion.
  if (image == nullptr || image->bits_per_pixel != 32 || image->red_mask != 0xFF0000 ||
      image->green_mask != 0x00FF00 || image->blue_mask != 0x0000FF) {
    if (image != nullptr) XDestroyImage(image);
    delete shm;
    return false;
  }
  shm->shmid =
      shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height, IPC_CREAT | 0600);
  void* memory = shm->shmid >= 0 ? shmat(shm->shmid, nullptr, 0) : reinterpret_cast<void*>(-1);
  if (memory == reinterpret_cast<void*>(-1)) {
    if (shm->shmid >= 0) shmctl(shm->shmid, IPC_RMID, nullptr);
    XDestroyImage(image);
    delete shm;
    return false;
  }
  shm->shmaddr = image->data = static_cast<char*>(memory);
  shm->readOnly = False;
  // A server that cannot attach says so in an error, not in the return value.
  XSync(d, False);
  // The sync before this hands errors of earlier requests to the old handler, so they are not
  // mistaken for a failed attach.
  g_attach_failed = false;
  auto* previous = XSetErrorHandler(NoteAttachError);
  const bool attached = XShmAttach(d, shm) != 0;
  // Waits for the server's verdict while NoteAttachError is still installed.
  XSync(d, False);
  XSetErrorHandler(previous);
  // Marked for removal now: the segment goes when both sides have let go.
  shmctl(shm->shmid, IPC_RMID, nullptr);
  // The members are set before the outcome is tested because Release works from them; with
  // attached_ false it skips the detach.
  display_ = d;
  window_ = window;
  image_ = image;
  shm_ = shm;
  attached_ = attached && !g_attach_failed;
  if (!attached_) {
    Release();
    return false;
  }
  gc_ = XCreateGC(d, window, 0, nullptr);
  surface_ = SDL_CreateRGBSurfaceWithFormatFrom(image->data, width, height, 32,
                                                image->bytes_per_line, SDL_PIXELFORMAT_RGB888);
  if (surface_ == nullptr) {
    Release();
    return false;
  }
  SDL_FillRect(surface_, nullptr, 0);
  return true;
}

// Source and target positions are equal, and rectangles are not clipped here. The final False asks
// for no completion event.
void XShmImage::Put(const SDL_Rect* rects, int count) {
  if (surface_ == nullptr) return;
  auto* d = static_cast<Display*>(display_);
  for (int i = 0; i < count; ++i) {
    const SDL_Rect& r = rects[i];
    XShmPutImage(d, window_, static_cast<GC>(gc_), static_cast<XImage*>(image_), r.x, r.y, r.x, r.y,
                 static_cast<unsigned>(r.w), static_cast<unsigned>(r.h), False);
  }
  XFlush(d);
}

void XShmImage::Release() {
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  surface_ = nullptr;
  auto* d = static_cast<Display*>(display_);
  if (gc_ != nullptr) XFreeGC(d, static_cast<GC>(gc_));
  gc_ = nullptr;
  auto* shm = static_cast<XShmSegmentInfo*>(shm_);
  auto* image = static_cast<XImage*>(image_);
  if (shm != nullptr) {
    if (attached_) {
      XShmDetach(d, shm);
      // The server must have handled the detach and earlier puts before the memory is unmapped
      // here.
      XSync(d, False);
    }
    attached_ = false;
    shmdt(shm->shmaddr);
    delete shm;
  }
  if (image != nullptr) {
    image->data = nullptr;  // the shared memory is not the image's to free
    XDestroyImage(image);
  }
  // Cleared pointers make a second Release harmless.
  shm_ = image_ = nullptr;
  display_ = nullptr;
  window_ = 0;
}

}  // namespace quill
