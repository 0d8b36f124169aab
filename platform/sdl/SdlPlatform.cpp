#include "platform/sdl/SdlPlatform.h"

#include <SDL2/SDL_shape.h>
#include <SDL2/SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/extensions/shape.h>
#include <fcntl.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include <malloc.h>
#include <poll.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <set>

#include "platform/posix/PosixFiles.h"
#include "platform/sdl/SdlKeys.h"
#include "platform/sdl/SingleInstance.h"
#include "platform/sdl/SynthMusic.h"
#include "platform/sdl/XPicture.h"
#include "render/Resources.h"
#include "render/Surface.h"
#include "typing/Text.h"

extern char** environ;

namespace quill {
namespace {

// The core steps its frames every 50 ms and ignores the ticks between; ticking
// only at that pace saves four wake-ups in five.
constexpr uint32_t kTimerIntervalMs = 50;
// Without a window manager nothing answers an iconify request; after this long
// the platform minimises the window itself.
constexpr uint32_t kMinimiseAnswerMs = 500;
constexpr int kIdleWaitMs = 100;
constexpr int kInstancePollMs = 50;

// The music-finished hook runs on the audio thread: it may only push an event.
std::atomic<uint32_t> g_music_event{0};
std::atomic<int> g_music_generation{0};

void OnMusicFinished() {
  SDL_Event e{};
  e.type = g_music_event.load();
  e.user.code = g_music_generation.load();
  SDL_PushEvent(&e);
}

bool LooksLikeWav(const uint8_t* data, size_t size) {
  return data != nullptr && size >= 12 && std::memcmp(data, "RIFF", 4) == 0 &&
         std::memcmp(data + 8, "WAVE", 4) == 0;
}

std::string FindSoundfont() {
  std::error_code ec;
  const std::filesystem::path dir = "/usr/share/sounds/sf2";
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(dir, ec)) {
    std::string name = entry.path().filename().string();
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (lower.find("timgm6mb") != std::string::npos && lower.ends_with(".sf2"))
      found.push_back(entry.path().string());
  }
  std::sort(found.begin(), found.end());
  return found.empty() ? std::string() : found.front();
}

std::vector<std::string> FamiliesOf(FcPattern* pattern) {
  std::vector<std::string> names;
  FcChar8* s = nullptr;
  for (int i = 0; FcPatternGetString(pattern, FC_FAMILY, i, &s) == FcResultMatch; ++i)
    names.emplace_back(reinterpret_cast<const char*>(s));
  return names;
}

// 26.6 fixed point rounded up to whole pixels.
int CeilPixels(FT_Pos value) {
  return static_cast<int>((value + 63) >> 6);
}

// A font file read in the parts FreeType asks for. FreeType would map the
// whole file, and the pages it touches of a large Japanese face count as
// resident.
unsigned long ReadFontFile(FT_Stream stream, unsigned long offset, unsigned char* buffer,
                           unsigned long count) {
  if (count == 0) return offset <= stream->size ? 0 : 1;  // a seek: non-zero fails it
  const ssize_t got =
      pread(static_cast<int>(stream->descriptor.value), buffer, count, static_cast<off_t>(offset));
  return got > 0 ? static_cast<unsigned long>(got) : 0;
}

FT_Stream OpenFontFile(const char* path) {
  const int fd = open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return nullptr;
  struct stat st {};
  if (fstat(fd, &st) != 0 || st.st_size <= 0) {
    close(fd);
    return nullptr;
  }
  auto* stream = new FT_StreamRec{};
  stream->descriptor.value = fd;
  stream->size = static_cast<unsigned long>(st.st_size);
  stream->read = ReadFontFile;
  return stream;
}

void CloseFontFile(FT_Stream stream) {
  close(static_cast<int>(stream->descriptor.value));
  delete stream;
}

// The face first: it reads from the stream until it is done. Either may be missing.
void CloseFace(FT_Face face, FT_Stream stream) {
  if (face != nullptr) FT_Done_Face(face);
  if (stream != nullptr) CloseFontFile(stream);
}

// The code points of UTF-8 text; each undecodable byte reads as U+FFFD.
std::u32string CodePoints(std::string_view utf8) {
  const Text units = Utf8ToText(utf8);
  std::u32string out;
  out.reserve(units.size());
  for (size_t i = 0; i < units.size(); ++i) {
    const char32_t unit = units[i];
    const bool high = unit >= 0xD800 && unit < 0xDC00;
    if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
      out.push_back(0x10000 + ((unit - 0xD800) << 10) + (units[i + 1] - 0xDC00));
      ++i;
    } else {
      out.push_back(unit >= 0xD800 && unit < 0xE000 ? 0xFFFD : unit);
    }
  }
  return out;
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() {
  CloseAudio();
  fonts_.clear();  // their sizes go with their faces
  for (auto& [key, face] : faces_) CloseFace(face.Face, face.Stream);
  faces_.clear();
  if (freetype_ != nullptr) FT_Done_FreeType(freetype_);
  if (fontconfig_) FcFini();  // its configuration is freed only here
  for (auto& [n, c] : cursors_) SDL_FreeCursor(c);
  cursors_.clear();
  for (WindowState& w : windows_) {
    if (w.Picture != nullptr) w.Picture->Release();  // while the display is open
    if (w.Handle != nullptr) SDL_DestroyWindow(w.Handle);
  }
  if (video_) SDL_Quit();
}

bool SdlPlatform::Init() {
  // The window-surface path: an SDL renderer would rebuild a shaped window
  // and drop its shape, and costs far more memory and threads.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
  SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
  SDL_SetHint(SDL_HINT_VIDEO_X11_NET_WM_BYPASS_COMPOSITOR, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    initError_ = SDL_GetError();
    return false;
  }
  video_ = true;
  // SDL drops a motion event whose client position equals the last one; while
  // the window follows the pointer (dragging) that is nearly every event. The
  // X events themselves carry the root position, so motion is taken from them.
  const char* driver = SDL_GetCurrentVideoDriver();
  if (driver != nullptr && std::strcmp(driver, "x11") == 0) {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    rawMotion_ = true;
  }
  if (g_music_event.load() == 0) {
    const uint32_t type = SDL_RegisterEvents(1);
    if (type != static_cast<uint32_t>(-1)) g_music_event = type;
  }
  OpenAudio();
  return true;
}

// --- windows ------------------------------------------------------------

bool SdlPlatform::IdOfSdlWindow(uint32_t sdlId, WindowId& id) const {
  for (int i = 0; i < kWindowCount; ++i) {
    if (windows_[i].Handle != nullptr && SDL_GetWindowID(windows_[i].Handle) == sdlId) {
      id = static_cast<WindowId>(i);
      return true;
    }
  }
  return false;
}

bool SdlPlatform::CreateWindow(WindowId id, int width, int height, bool stayOnTop,
                               std::string_view title) {
  if (!video_ || width <= 0 || height <= 0) return false;
  WindowState& w = W(id);
  if (w.Picture != nullptr) w.Picture->Release();
  if (w.Handle != nullptr) SDL_DestroyWindow(w.Handle);
  w = WindowState{};
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (stayOnTop) flags |= SDL_WINDOW_ALWAYS_ON_TOP;
  if (id != WindowId::Main) flags |= SDL_WINDOW_SKIP_TASKBAR;
  const std::string name(title);
  // Every window is made shaped, so a shape given later needs no new window
  // (a rebuilt X window would lose it). Drivers without shapes get a plain one.
  w.Handle = SDL_CreateShapedWindow(name.c_str(), 0, 0, static_cast<unsigned>(width),
                                    static_cast<unsigned>(height), flags);
  w.Shaped = w.Handle != nullptr;
  if (w.Handle == nullptr) w.Handle = SDL_CreateWindow(name.c_str(), 0, 0, width, height, flags);
  if (w.Handle == nullptr) return false;
  w.Width = width;
  w.Height = height;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWindowWMInfo(w.Handle, &info) && info.subsystem == SDL_SYSWM_X11) {
    w.XWindow = info.info.x11.window;
    w.XDisplay = info.info.x11.display;
  }
  // On X the core's own surface is put into the window; elsewhere SDL's window
  // surface is taken, before any shape is set: asking for it later could
  // recreate the window.
  auto picture = std::make_shared<XPicture>();
  if (w.XDisplay != nullptr && picture->Create(w.XDisplay, w.XWindow)) {
    w.Picture = picture;
  } else {
    w.Screen = SDL_GetWindowSurface(w.Handle);
    if (w.Screen != nullptr) SDL_FillRect(w.Screen, nullptr, SDL_MapRGB(w.Screen->format, 0, 0, 0));
  }
  // A shaped window starts far off screen until it is placed.
  Place(w);
  return true;
}

void SdlPlatform::Put(const WindowState& w, const SDL_Rect* rects, int count) {
  if (w.Picture != nullptr) {
    if (w.Front != nullptr) w.Picture->Put(*w.Front, rects, count);
  } else if (w.Screen != nullptr) {
    SDL_UpdateWindowSurfaceRects(w.Handle, rects, count);
  }
}

void SdlPlatform::PutWhole(const WindowState& w) {
  const SDL_Rect whole{0, 0, w.Width, w.Height};
  Put(w, &whole, 1);
}

void SdlPlatform::Place(const WindowState& w) {
  if (w.XDisplay != nullptr && w.XWindow != 0) {
    // SDL would wait after each move until the server reports it (10 ms steps,
    // up to 100 ms); the program keeps its own idea of where its windows are.
    auto* display = static_cast<Display*>(w.XDisplay);
    XMoveWindow(display, w.XWindow, w.Left, w.Top);
    XFlush(display);
  } else {
    SDL_SetWindowPosition(w.Handle, w.Left, w.Top);
  }
}

void SdlPlatform::SetWindowShape(WindowId id, const std::vector<PlatformRect>& rects) {
  WindowState& w = W(id);
  if (w.Handle == nullptr || !w.Shaped) return;
  if (w.XDisplay != nullptr && w.XWindow != 0) {
    // The region is a list of rectangles already: the server takes it as it is,
    // where SDL would first paint a mask and trace it pixel by pixel (20 ms).
    std::vector<XRectangle> xr;
    for (const PlatformRect& r : rects) {
      const int x0 = std::clamp(r.X, 0, w.Width), y0 = std::clamp(r.Y, 0, w.Height);
      const int x1 = std::clamp(r.X + r.W, 0, w.Width), y1 = std::clamp(r.Y + r.H, 0, w.Height);
      if (x1 > x0 && y1 > y0)
        xr.push_back(XRectangle{static_cast<short>(x0), static_cast<short>(y0),
                                static_cast<unsigned short>(x1 - x0),
                                static_cast<unsigned short>(y1 - y0)});
    }
    if (rects.empty())
      xr.push_back(XRectangle{0, 0, static_cast<unsigned short>(w.Width),
                              static_cast<unsigned short>(w.Height)});
    auto* display = static_cast<Display*>(w.XDisplay);
    for (int kind : {ShapeBounding, ShapeInput})
      XShapeCombineRectangles(display, w.XWindow, kind, 0, 0, xr.data(),
                              static_cast<int>(xr.size()), ShapeSet, Unsorted);
    XFlush(display);
  } else {
    SDL_Surface* mask =
        SDL_CreateRGBSurfaceWithFormat(0, w.Width, w.Height, 32, SDL_PIXELFORMAT_RGBA32);
    if (mask == nullptr) return;
    const Uint32 inside = SDL_MapRGBA(mask->format, 255, 255, 255, 255);
    if (rects.empty()) {
      SDL_FillRect(mask, nullptr, inside);
    } else {
      SDL_FillRect(mask, nullptr, SDL_MapRGBA(mask->format, 0, 0, 0, 0));
      for (const PlatformRect& r : rects) {
        SDL_Rect sr{r.X, r.Y, r.W, r.H};
        if (sr.w > 0 && sr.h > 0) SDL_FillRect(mask, &sr, inside);  // clips to the mask
      }
    }
    SDL_WindowShapeMode mode{};
    mode.mode = ShapeModeBinarizeAlpha;
    mode.parameters.binarizationCutoff = 128;
    SDL_SetWindowShape(w.Handle, mask, &mode);
    SDL_FreeSurface(mask);
  }
  // Placed again after the shape: setting a shape may move the window.
  Place(w);
  xTraffic_ = true;
}

void SdlPlatform::ShowWindow(WindowId id, bool visible) {
  WindowState& w = W(id);
  if (w.Handle == nullptr) return;
  if (visible) {
    // Without a window manager SDL hands every window it maps the keyboard
    // focus. A window that is only shown (the floating keyboard) leaves it
    // where it was; one that wants it raises itself.
    SDL_Window* const focused = SDL_GetKeyboardFocus();
    SDL_ShowWindow(w.Handle);
    if (id != WindowId::Main && focused != nullptr && focused != w.Handle)
      SDL_SetWindowInputFocus(focused);
    Place(w);
    // What the core presented while the window was hidden.
    if (w.Presented) PutWhole(w);
  } else {
    const bool hadFocus = SDL_GetKeyboardFocus() == w.Handle;
    SDL_HideWindow(w.Handle);
    // Without a window manager the focus would go nowhere.
    const WindowState& main = W(WindowId::Main);
    if (hadFocus && id != WindowId::Main && main.Handle != nullptr && main.Visible)
      SDL_SetWindowInputFocus(main.Handle);
  }
  w.Visible = visible;
  xTraffic_ = true;
  if (id == WindowId::Main && visible) selfMinimised_ = false;
}

bool SdlPlatform::WindowVisible(WindowId id) const {
  return W(id).Visible;
}

void SdlPlatform::MoveWindow(WindowId id, int left, int top) {
  WindowState& w = W(id);
  if (w.Left == left && w.Top == top) return;
  w.Left = left;
  w.Top = top;
  if (buttons_ != 0) w.MovedWhilePressed = true;
  if (w.Handle != nullptr) Place(w);
  xTraffic_ = true;
}

void SdlPlatform::WindowPosition(WindowId id, int& left, int& top) const {
  // The position last asked for: the server's answer arrives later, and a drag
  // adds up relative moves.
  left = W(id).Left;
  top = W(id).Top;
}

void SdlPlatform::MinimiseApplication() {
  WindowState& w = W(WindowId::Main);
  if (w.Handle == nullptr || minimised_) return;
  SDL_MinimizeWindow(w.Handle);
  minimisePending_ = true;
  minimiseAsked_ = SDL_GetTicks();
}

void SdlPlatform::RaiseWindow(WindowId id) {
  WindowState& w = W(id);
  if (w.Handle == nullptr) return;
  if (id == WindowId::Main && selfMinimised_) {
    selfMinimised_ = false;
    SDL_ShowWindow(w.Handle);
    Place(w);
    w.Visible = true;
    if (minimised_) {
      minimised_ = false;
      PlatformEvent e;
      e.Kind = PlatformEvent::Type::Restored;
      pending_.push_back(e);
    }
  }
  SDL_RestoreWindow(w.Handle);
  SDL_RaiseWindow(w.Handle);
  SDL_SetWindowInputFocus(w.Handle);
  xTraffic_ = true;
}

void SdlPlatform::Present(WindowId id, const Surface& front,
                          const std::vector<PlatformRect>& changed) {
  WindowState& w = W(id);
  if (w.Picture != nullptr) {
    if (changed.empty()) return;
    w.Front = &front;
    w.Presented = true;
    if (!w.Visible) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(changed.size());
    for (const PlatformRect& r : changed) rects.push_back(SDL_Rect{r.X, r.Y, r.W, r.H});
    Put(w, rects.data(), static_cast<int>(rects.size()));
    xTraffic_ = true;
    return;
  }
  SDL_Surface* s = w.Screen;
  if (s == nullptr || changed.empty()) return;
  const int maxW = std::min(s->w, front.Width());
  const int maxH = std::min(s->h, front.Height());
  std::vector<SDL_Rect> rects;
  rects.reserve(changed.size());
  const bool direct = s->format->BytesPerPixel == 4 && s->format->Rmask == 0x00FF0000u &&
                      s->format->Gmask == 0x0000FF00u && s->format->Bmask == 0x000000FFu;
  if (SDL_MUSTLOCK(s)) SDL_LockSurface(s);
  for (const PlatformRect& r : changed) {
    const int x0 = std::max(r.X, 0);
    const int y0 = std::max(r.Y, 0);
    const int x1 = std::min(r.X + r.W, maxW);
    const int y1 = std::min(r.Y + r.H, maxH);
    if (x1 <= x0 || y1 <= y0) continue;
    auto* dst = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y0) * s->pitch +
                static_cast<size_t>(x0) * s->format->BytesPerPixel;
    if (direct) {
      for (int y = y0; y < y1; ++y) {
        std::memcpy(dst, front.Row(y) + x0, static_cast<size_t>(x1 - x0) * 4);
        dst += s->pitch;
      }
    } else {
      SDL_ConvertPixels(x1 - x0, y1 - y0, SDL_PIXELFORMAT_RGB888, front.Row(y0) + x0,
                        front.Width() * 4, s->format->format, dst, s->pitch);
    }
    rects.push_back(SDL_Rect{x0, y0, x1 - x0, y1 - y0});
  }
  if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
  if (!rects.empty()) w.Presented = true;
  if (w.Visible && !rects.empty()) {
    Put(w, rects.data(), static_cast<int>(rects.size()));
    xTraffic_ = true;
  }
}

// --- timer --------------------------------------------------------------

void SdlPlatform::SetTimerRunning(bool running) {
  if (running && !timerRunning_) nextTimer_ = SDL_GetTicks() + kTimerIntervalMs;
  timerRunning_ = running;
}

int SdlPlatform::DueTimerEvents(uint32_t now, int& waitMs) {
  waitMs = -1;
  if (!timerRunning_) return 0;
  int due = 0;
  if (static_cast<int32_t>(now - nextTimer_) >= 0) {
    due = 1;
    // Counted from this tick, never from a missed one: a late tick is followed by
    // a full interval, so no frame step falls short of it.
    nextTimer_ = now + kTimerIntervalMs;
  }
  waitMs = static_cast<int>(nextTimer_ - now);
  return due;
}

// --- pointer ------------------------------------------------------------

void SdlPlatform::InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                                int hotY) {
  if (!video_ || data == nullptr || mask == nullptr) return;
  // SDL's convention is the one of the cursor resources: data 1 + mask 1 black,
  // data 0 + mask 1 white, mask 0 transparent.
  SDL_Cursor* c = SDL_CreateCursor(data, mask, 32, 32, hotX, hotY);
  if (c == nullptr) return;
  auto it = cursors_.find(number);
  if (it != cursors_.end()) {
    if (cursor_ == number) SDL_SetCursor(c);
    SDL_FreeCursor(it->second);
    it->second = c;
  } else {
    cursors_[number] = c;
  }
}

void SdlPlatform::SetCursor(int number) {
  if (number == cursor_) return;
  if (number == -1) {
    SDL_ShowCursor(SDL_DISABLE);
    cursor_ = number;
    return;
  }
  auto it = cursors_.find(number);
  if (it == cursors_.end()) return;
  SDL_SetCursor(it->second);
  if (cursor_ == -1) SDL_ShowCursor(SDL_ENABLE);
  cursor_ = number;
}

// --- keyboard -----------------------------------------------------------

bool SdlPlatform::KeyHeld(int vk) const {
  if (!video_) return false;
  int count = 0;
  const Uint8* state = SDL_GetKeyboardState(&count);
  for (SDL_Scancode s : ScancodesOfVk(vk))
    if (s < count && state[s]) return true;
  return false;
}

// --- sound --------------------------------------------------------------

void SdlPlatform::OpenAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
  if (!sound_.Open(22050)) {
    // No device: everything stays silent.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  audioOpen_ = true;
  soundfont_ = FindSoundfont();
  // The music is rendered straight into the device's stream.
  if (!soundfont_.empty()) {
    music_ = std::make_unique<SynthMusic>(sound_.Rate(), OnMusicFinished);
    sound_.SetMusic(SynthMusic::Fill, music_.get());
  }
}

void SdlPlatform::CloseAudio() {
  if (!audioOpen_) return;
  sound_.Close();
  music_.reset();
  pieceOpen_ = false;
  memoryClips_.clear();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
  audioOpen_ = false;
}

bool SdlPlatform::PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) {
  (void)name;
  if (!audioOpen_) return false;
  if (!LooksLikeWav(data, size)) {
    StopSound();
    return false;
  }
  const auto key = std::make_pair(data, size);
  auto it = memoryClips_.find(key);
  std::shared_ptr<const SoundClip> clip;
  if (it != memoryClips_.end()) {
    clip = it->second;
  } else {
    clip = sound_.Load(data, size);
    if (clip == nullptr) {
      StopSound();
      return false;
    }
    memoryClips_[key] = clip;
  }
  sound_.Play(std::move(clip));
  return true;
}

bool SdlPlatform::PlayWavFile(const std::string& path) {
  if (!audioOpen_) return false;
  // Whatever the file holds, the sound playing stops, as on the one channel.
  StopSound();
  std::string bytes;
  if (!ReadFile(path, bytes, kMaxVoiceFileBytes)) return false;
  const auto* data = reinterpret_cast<const uint8_t*>(bytes.data());
  if (!LooksLikeWav(data, bytes.size())) return false;
  std::shared_ptr<const SoundClip> clip = sound_.Load(data, bytes.size());
  if (clip == nullptr) return false;
  sound_.Play(std::move(clip));
  return true;
}

void SdlPlatform::StopSound() {
  if (!audioOpen_) return;
  sound_.Halt();
}

void SdlPlatform::HaltMusicQuietly() {
  // A halt is no end of the piece: an end already queued belongs to the old
  // generation and is dropped.
  ++g_music_generation;
  if (music_ != nullptr) music_->Stop();
}

bool SdlPlatform::MusicOpen(const std::string& path) {
  if (!audioOpen_) return false;
  HaltMusicQuietly();
  pieceOpen_ = false;
  if (music_ == nullptr) return false;
  // Only standard MIDI files: the synthesiser would guess at anything else.
  std::string bytes;
  if (!ReadFile(path, bytes, kMaxMusicFileBytes) || bytes.size() < 14 ||
      (bytes.compare(0, 4, "MThd") != 0 &&
       !(bytes.compare(0, 4, "RIFF") == 0 && bytes.compare(8, 4, "RMID") == 0)))
    return false;
  pieceOpen_ = music_->Open(soundfont_, bytes);
  return pieceOpen_;
}

void SdlPlatform::MusicPlay() {
  if (!audioOpen_ || !pieceOpen_) return;
  // Only a piece still playing is resumed; anything else starts again from the
  // beginning.
  if (music_->Playing()) {
    if (music_->Paused()) music_->Resume();
    return;
  }
  ++g_music_generation;
  music_->Start();
}

void SdlPlatform::MusicPause() {
  if (!audioOpen_ || !pieceOpen_) return;
  if (music_->Playing() && !music_->Paused()) music_->Pause();
}

void SdlPlatform::MusicStop() {
  if (!audioOpen_) return;
  HaltMusicQuietly();
}

// --- fonts --------------------------------------------------------------

std::vector<std::string> SdlPlatform::InstalledJapaneseFonts() {
  std::vector<std::string> out;
  if (!FcInit()) return out;
  fontconfig_ = true;
  // Coverage, not the name: fontconfig answers any family name with some font.
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(":lang=ja"));
  FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, nullptr);
  FcFontSet* set = pattern && objects ? FcFontList(nullptr, pattern, objects) : nullptr;
  std::vector<std::vector<std::string>> fonts;
  if (set != nullptr) {
    for (int i = 0; i < set->nfont; ++i) {
      std::vector<std::string> names = FamiliesOf(set->fonts[i]);
      if (!names.empty()) fonts.push_back(std::move(names));
    }
    FcFontSetDestroy(set);
  }
  if (objects) FcObjectSetDestroy(objects);
  if (pattern) FcPatternDestroy(pattern);
  std::sort(fonts.begin(), fonts.end());
  // Every name of a family, localised ones included: the program looks fonts
  // up by their Japanese names.
  std::set<std::string> seen;
  for (const auto& names : fonts)
    for (const std::string& n : names)
      if (seen.insert(n).second) out.push_back(n);
  return out;
}

const SdlPlatform::FontFace& SdlPlatform::FontFor(const std::string& family, int pixelHeight,
                                                  bool bold) {
  const auto key = std::make_tuple(family, pixelHeight, bold);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  FontFace& font = fonts_[key];
  if (FcInit()) {
    fontconfig_ = true;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddDouble(pattern, FC_PIXEL_SIZE, pixelHeight);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (match != nullptr) {
      const std::vector<std::string> names = FamiliesOf(match);
      FcChar8* file = nullptr;
      int index = 0;
      int weight = FC_WEIGHT_REGULAR;
      FcPatternGetInteger(match, FC_INDEX, 0, &index);
      FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
      // A family without a bold face comes back marked for emboldening.
      FcBool embolden = FcFalse;
      FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden);
      // A substitute for a missing family is refused.
      if (std::find(names.begin(), names.end(), family) != names.end() &&
          FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
        FT_Face face = FaceOf(reinterpret_cast<const char*>(file), index);
        FT_Size size = nullptr;
        // The em is the asked height (points at 72 dpi).
        const FT_F26Dot6 em = static_cast<FT_F26Dot6>(pixelHeight) * 64;
        if (face != nullptr && FT_New_Size(face, &size) == 0) {
          if (FT_Activate_Size(size) == 0 && FT_Set_Char_Size(face, 0, em, 0, 0) == 0) {
            const FT_Fixed scale = size->metrics.y_scale;
            font.Face = face;
            font.Size = size;
            font.Ascent = CeilPixels(FT_MulFix(face->ascender, scale));
            font.Height = CeilPixels(FT_MulFix(face->ascender - face->descender, scale));
            // Synthetic bold: strokes a tenth of the em wider, in whole pixels.
            if (bold && (embolden || weight < FC_WEIGHT_DEMIBOLD))
              font.Embolden = static_cast<long>(size->metrics.y_ppem / 10) * 64;
          } else {
            FT_Done_Size(size);
          }
        }
      }
      FcPatternDestroy(match);
    }
  }
  return font;
}

FT_Face SdlPlatform::FaceOf(const std::string& file, int index) {
  const auto key = std::make_pair(file, index);
  if (auto it = faces_.find(key); it != faces_.end()) return it->second.Face;
  OpenFace& open = faces_[key];
  if (freetype_ == nullptr && FT_Init_FreeType(&freetype_) != 0) freetype_ = nullptr;
  if (freetype_ == nullptr) return nullptr;
  FT_Stream stream = OpenFontFile(file.c_str());
  if (stream == nullptr) return nullptr;
  FT_Open_Args args{};
  args.flags = FT_OPEN_STREAM;
  args.stream = stream;
  FT_Face face = nullptr;
  if (FT_Open_Face(freetype_, &args, index, &face) != 0) face = nullptr;
  // A face without outlines cannot be drawn at any height.
  if (face == nullptr || !FT_IS_SCALABLE(face)) {
    CloseFace(face, stream);
    return nullptr;
  }
  FT_Select_Charmap(face, FT_ENCODING_UNICODE);  // else the face's own stays
  open = OpenFace{face, stream};
  return face;
}

bool SdlPlatform::RenderText(const std::string& family, int pixelHeight, bool bold,
                             std::string_view utf8, TextBitmap& out) {
  if (pixelHeight <= 0 || pixelHeight > 1000) return false;
  const FontFace& font = FontFor(family, pixelHeight, bold);
  if (font.Face == nullptr) return false;
  FT_Face face = font.Face;
  if (FT_Activate_Size(font.Size) != 0) return false;
  // The glyphs are drawn first, each where the pen stands; the line's width
  // is known only at the end.
  struct Inked {
    int Left = 0;  // from the line's left edge
    int Top = 0;   // from the line's top
    int Width = 0;
    int Rows = 0;
    std::vector<uint8_t> Coverage;
  };
  std::vector<Inked> inked;
  FT_Pos pen = 0;
  FT_UInt previous = 0;
  for (const char32_t c : CodePoints(utf8)) {
    const FT_UInt index = FT_Get_Char_Index(face, c);
    if (previous != 0 && index != 0 && FT_HAS_KERNING(face)) {
      FT_Vector kerning{};
      if (FT_Get_Kerning(face, previous, index, FT_KERNING_DEFAULT, &kerning) == 0)
        pen += kerning.x;
    }
    previous = index;
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) != 0) continue;
    FT_GlyphSlot slot = face->glyph;
    if (font.Embolden > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Thicker strokes, grown to the right only.
      FT_Outline_EmboldenXY(&slot->outline, font.Embolden, 0);
    }
    // Bold keeps the regular spacing; its ink may reach past the advance.
    const FT_Pos advance = slot->advance.x;
    const FT_Bitmap& bitmap = slot->bitmap;
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 &&
        bitmap.pixel_mode == FT_PIXEL_MODE_GRAY && bitmap.width > 0 && bitmap.rows > 0 &&
        bitmap.pitch >= static_cast<int>(bitmap.width)) {
      Inked glyph;
      glyph.Left = static_cast<int>(pen >> 6) + slot->bitmap_left;
      glyph.Top = font.Ascent - slot->bitmap_top;
      glyph.Width = static_cast<int>(bitmap.width);
      glyph.Rows = static_cast<int>(bitmap.rows);
      glyph.Coverage.resize(static_cast<size_t>(glyph.Width) * glyph.Rows);
      for (int y = 0; y < glyph.Rows; ++y)
        std::memcpy(glyph.Coverage.data() + static_cast<size_t>(y) * glyph.Width,
                    bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch, glyph.Width);
      inked.push_back(std::move(glyph));
    }
    pen += advance;
  }
  // The line and its advance, grown to hold ink beyond them (a descender
  // below the descent, a bearing left of the start, bold past the last advance).
  int left = 0, top = 0;
  int right = std::max(CeilPixels(pen), 0);
  int bottom = font.Height;
  for (const Inked& glyph : inked) {
    left = std::min(left, glyph.Left);
    top = std::min(top, glyph.Top);
    right = std::max(right, glyph.Left + glyph.Width);
    bottom = std::max(bottom, glyph.Top + glyph.Rows);
  }
  const int width = right - left;
  const int height = bottom - top;
  if (static_cast<int64_t>(width) * height > (int64_t{1} << 26)) return false;
  out.Width = width;
  out.Height = height;
  out.Coverage.assign(static_cast<size_t>(width) * height, 0);
  for (const Inked& glyph : inked) {
    for (int y = 0; y < glyph.Rows; ++y) {
      uint8_t* row = out.Coverage.data() + static_cast<size_t>(glyph.Top - top + y) * width +
                     (glyph.Left - left);
      const uint8_t* from = glyph.Coverage.data() + static_cast<size_t>(y) * glyph.Width;
      for (int x = 0; x < glyph.Width; ++x) row[x] = std::max(row[x], from[x]);
    }
  }
  return true;
}

// --- files --------------------------------------------------------------

std::string SdlPlatform::ProgramDir() const {
  std::error_code ec;
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  std::string dir;
  if (!ec) {
    dir = exe.parent_path().string();
  } else if (char* base = SDL_GetBasePath()) {
    dir = base;
    SDL_free(base);
  } else {
    dir = ".";
  }
  if (dir.empty() || dir.back() != '/') dir += '/';
  return dir;
}

std::string SdlPlatform::DataDir() const {
  // Chosen once, so that the files read at start are written back to the same place.
  if (dataDir_.empty())
    dataDir_ =
        posix::DataDirFor(ProgramDir(), false, std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
  return dataDir_;
}

bool SdlPlatform::FileExists(const std::string& path) const {
  struct stat st {};
  return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SdlPlatform::ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  const posix::ReadStatus r = posix::ReadFileBounded(path, maxBytes, bytes);
  if (r == posix::ReadStatus::TooLarge)
    Log("refused " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
  return r == posix::ReadStatus::Ok;
}

bool SdlPlatform::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  return posix::WriteFilesAtomic({FileWrite{path, bytes}});
}

bool SdlPlatform::WriteFilesAtomic(const std::vector<FileWrite>& files) {
  return posix::WriteFilesAtomic(files);
}

void SdlPlatform::RemoveStaleTemporaries() {
  if (const int n = posix::RemoveStaleTemporaries(DataDir()); n > 0)
    Log("removed " + std::to_string(n) + " temporary files of interrupted saves");
}

void SdlPlatform::Log(std::string_view message) {
  std::fprintf(stderr, "quill: %.*s\n", static_cast<int>(message.size()), message.data());
}

void SdlPlatform::OpenDocument(const std::string& path) {
  // The path is one argument of xdg-open; no shell ever sees it.
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attr;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawnattr_init(&attr);
  posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSID);
  std::string program = "xdg-open";
  std::string arg = path;
  char* argv[] = {program.data(), arg.data(), nullptr};
  pid_t pid = 0;
  const int failed = posix_spawnp(&pid, "xdg-open", &actions, &attr, argv, environ);
  if (failed == 0)
    children_.push_back(pid);
  else  // no viewer is no reason to stop: the file stays where it is
    Log("cannot open " + path + " with xdg-open: " + std::strerror(failed));
  posix_spawnattr_destroy(&attr);
  posix_spawn_file_actions_destroy(&actions);
}

// --- clipboard ----------------------------------------------------------

std::string SdlPlatform::ClipboardText() const {
  if (!video_) return {};
  char* text = SDL_GetClipboardText();  // never null; empty on failure
  std::string out = text != nullptr ? text : "";
  SDL_free(text);
  return out;
}

void SdlPlatform::SetClipboardText(std::string_view utf8) {
  if (!video_) return;
  SDL_SetClipboardText(std::string(utf8).c_str());
}

// --- clock and system ---------------------------------------------------

LocalDateTime SdlPlatform::Now() const {
  const std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return LocalDateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                       tm.tm_hour,        tm.tm_min,     tm.tm_sec};
}

void SdlPlatform::ScreenSize(int& width, int& height) const {
  SDL_DisplayMode mode{};
  int display = 0;
  if (W(WindowId::Main).Handle != nullptr) {
    display = SDL_GetWindowDisplayIndex(W(WindowId::Main).Handle);
    if (display < 0) display = 0;
  }
  if (video_ && SDL_GetDesktopDisplayMode(display, &mode) == 0) {
    width = mode.w;
    height = mode.h;
  } else {
    width = 1024;
    height = 768;
  }
}

void SdlPlatform::Sleep(int milliseconds) {
  if (milliseconds > 0) SDL_Delay(static_cast<Uint32>(milliseconds));
}

// --- events -------------------------------------------------------------

uint32_t SdlPlatform::MouseShift() const {
  return ShiftOfKeymod(SDL_GetModState()) | buttons_;
}

namespace {

uint32_t ButtonBit(MouseButton b) {
  switch (b) {
    case MouseButton::Left:
      return kLeftButton;
    case MouseButton::Right:
      return kRightButton;
    case MouseButton::Middle:
      return kMiddleButton;
  }
  return 0;
}

bool ButtonOf(uint8_t sdlButton, MouseButton& b) {
  switch (sdlButton) {
    case SDL_BUTTON_LEFT:
      b = MouseButton::Left;
      return true;
    case SDL_BUTTON_RIGHT:
      b = MouseButton::Right;
      return true;
    case SDL_BUTTON_MIDDLE:
      b = MouseButton::Middle;
      return true;
    default:
      return false;
  }
}

uint32_t ShiftOfButtonState(uint32_t state) {
  uint32_t s = 0;
  if (state & SDL_BUTTON_LMASK) s |= kLeftButton;
  if (state & SDL_BUTTON_RMASK) s |= kRightButton;
  if (state & SDL_BUTTON_MMASK) s |= kMiddleButton;
  return s;
}

}  // namespace

void SdlPlatform::Translate(const SDL_Event& ev, std::vector<PlatformEvent>& out) {
  PlatformEvent e;
  auto windowOf = [this](uint32_t sdlId) {
    WindowId id = WindowId::Main;
    IdOfSdlWindow(sdlId, id);
    return id;
  };
  switch (ev.type) {
    case SDL_QUIT:
      // A signal or the session ending: the main window closes once, so the
      // program saves once, however many requests come.
      if (mainCloseSent_) return;
      mainCloseSent_ = true;
      e.Kind = PlatformEvent::Type::Close;
      out.push_back(e);
      return;
    case SDL_WINDOWEVENT: {
      WindowId id;
      if (!IdOfSdlWindow(ev.window.windowID, id)) return;
      e.Window = id;
      switch (ev.window.event) {
        case SDL_WINDOWEVENT_CLOSE:
          e.Kind = PlatformEvent::Type::Close;
          if (id == WindowId::Main) mainCloseSent_ = true;
          out.push_back(e);
          return;
        case SDL_WINDOWEVENT_EXPOSED: {
          // The surface last presented holds the window's picture: the server
          // gets the uncovered part again from there, and the core, which would
          // compose and copy the whole window, is asked only for a window that
          // was never presented. The floating keyboard moving over the main
          // window uncovers a strip of it every time.
          WindowState& w = W(id);
          if (w.Presented) {
            if (!rawMotion_)
              PutWhole(w);
            else if (!w.Exposed.empty())
              Put(w, w.Exposed.data(), static_cast<int>(w.Exposed.size()));
            w.Exposed.clear();
            xTraffic_ = true;
            return;
          }
          w.Exposed.clear();
          e.Kind = PlatformEvent::Type::Paint;
          out.push_back(e);
          return;
        }
        case SDL_WINDOWEVENT_SIZE_CHANGED: {
          // Only a window manager that ignores the fixed size does this; the
          // old surface is dead, so take the new one and paint it whole.
          WindowState& w = W(id);
          if (w.Picture == nullptr) w.Screen = SDL_GetWindowSurface(w.Handle);
          w.Presented = false;
          e.Kind = PlatformEvent::Type::Paint;
          out.push_back(e);
          return;
        }
        case SDL_WINDOWEVENT_MINIMIZED:
          if (id != WindowId::Main) return;
          minimisePending_ = false;
          if (minimised_) return;
          minimised_ = true;
          e.Kind = PlatformEvent::Type::Minimised;
          out.push_back(e);
          return;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN:
          if (id != WindowId::Main || !minimised_ || selfMinimised_) return;
          minimised_ = false;
          e.Kind = PlatformEvent::Type::Restored;
          out.push_back(e);
          return;
        default:
          return;
      }
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      e.Vk = VkOfScancode(ev.key.keysym.scancode);
      if (e.Vk == 0) return;
      e.Kind = ev.type == SDL_KEYDOWN ? PlatformEvent::Type::KeyDown : PlatformEvent::Type::KeyUp;
      e.Window = windowOf(ev.key.windowID);
      e.Shift = ShiftOfKeymod(ev.key.keysym.mod) | buttons_;
      e.Repeat = ev.key.repeat != 0;
      out.push_back(e);
      return;
    case SDL_TEXTINPUT:
      e.Kind = PlatformEvent::Type::TextInput;
      e.Window = windowOf(ev.text.windowID);
      e.Text = ev.text.text;
      if (!e.Text.empty()) out.push_back(e);
      return;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      if (ev.button.which == SDL_TOUCH_MOUSEID) return;
      if (!ButtonOf(ev.button.button, e.Button)) return;
      const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
      if (down)
        buttons_ |= ButtonBit(e.Button);
      else
        buttons_ &= ~ButtonBit(e.Button);
      if (buttons_ == 0)
        for (WindowState& w : windows_) w.MovedWhilePressed = false;
      e.Kind = down ? PlatformEvent::Type::MouseDown : PlatformEvent::Type::MouseUp;
      e.Window = windowOf(ev.button.windowID);
      e.Shift = MouseShift();
      e.X = ev.button.x;
      e.Y = ev.button.y;
      out.push_back(e);
      return;
    }
    case SDL_SYSWMEVENT:
      TranslateX11(ev, out);
      return;
    case SDL_MOUSEMOTION:
      if (rawMotion_ || ev.motion.which == SDL_TOUCH_MOUSEID) return;
      e.Kind = PlatformEvent::Type::MouseMove;
      e.Window = windowOf(ev.motion.windowID);
      e.Shift = ShiftOfKeymod(SDL_GetModState()) | ShiftOfButtonState(ev.motion.state);
      e.X = ev.motion.x;
      e.Y = ev.motion.y;
      out.push_back(e);
      return;
    case SDL_MOUSEWHEEL: {
      if (ev.wheel.which == SDL_TOUCH_MOUSEID) return;
      int steps = ev.wheel.y;
      if (ev.wheel.direction == SDL_MOUSEWHEEL_FLIPPED) steps = -steps;
      if (steps == 0) return;
      e.Kind = PlatformEvent::Type::Wheel;
      e.Window = windowOf(ev.wheel.windowID);
      e.WheelSteps = steps;
      e.Shift = MouseShift();
      e.X = ev.wheel.mouseX;
      e.Y = ev.wheel.mouseY;
      out.push_back(e);
      return;
    }
    default:
      if (ev.type == g_music_event.load() && g_music_event.load() != 0) {
        if (ev.user.code != g_music_generation.load()) return;  // a halted piece
        e.Kind = PlatformEvent::Type::MusicEnded;
        out.push_back(e);
      }
      return;
  }
}

void SdlPlatform::TranslateX11(const SDL_Event& ev, std::vector<PlatformEvent>& out) {
  const SDL_SysWMmsg* msg = ev.syswm.msg;
  if (!rawMotion_ || msg == nullptr || msg->subsystem != SDL_SYSWM_X11) return;
  const XEvent& xe = msg->msg.x11.event;
  if (xe.type == Expose) {
    // SDL passes an exposure on without its rectangle; keep it for the
    // window event that follows.
    for (WindowState& w : windows_)
      if (w.Handle != nullptr && w.XWindow == xe.xexpose.window)
        w.Exposed.push_back(
            SDL_Rect{xe.xexpose.x, xe.xexpose.y, xe.xexpose.width, xe.xexpose.height});
    return;
  }
  if (xe.type != MotionNotify) return;
  const XMotionEvent& m = xe.xmotion;
  for (int i = 0; i < kWindowCount; ++i) {
    const WindowState& w = windows_[i];
    if (w.Handle == nullptr || w.XWindow != m.window) continue;
    PlatformEvent e;
    e.Kind = PlatformEvent::Type::MouseMove;
    e.Window = static_cast<WindowId>(i);
    if (w.MovedWhilePressed) {
      // The server measured against where the window was when the pointer
      // moved, which lags behind the moves asked for since: measure against
      // the position asked for, so a drag neither skips nor doubles a step.
      e.X = m.x_root - w.Left;
      e.Y = m.y_root - w.Top;
    } else {
      e.X = m.x;
      e.Y = m.y;
    }
    if (m.state & ShiftMask) e.Shift |= kShift;
    if (m.state & ControlMask) e.Shift |= kCtrl;
    if (m.state & Mod1Mask) e.Shift |= kAlt;
    if (m.state & Button1Mask) e.Shift |= kLeftButton;
    if (m.state & Button2Mask) e.Shift |= kMiddleButton;
    if (m.state & Button3Mask) e.Shift |= kRightButton;
    out.push_back(e);
    return;
  }
}

void SdlPlatform::Housekeeping(uint32_t now, std::vector<PlatformEvent>& out) {
  for (PlatformEvent& e : pending_) out.push_back(std::move(e));
  pending_.clear();
  if (minimisePending_ && now - minimiseAsked_ >= kMinimiseAnswerMs) {
    minimisePending_ = false;
    WindowState& w = W(WindowId::Main);
    if (!minimised_ && w.Handle != nullptr) {
      SDL_HideWindow(w.Handle);
      w.Visible = false;
      selfMinimised_ = true;
      minimised_ = true;
      PlatformEvent e;
      e.Kind = PlatformEvent::Type::Minimised;
      out.push_back(e);
    }
  }
  for (auto it = children_.begin(); it != children_.end();) {
    int status = 0;
    if (waitpid(*it, &status, WNOHANG) != 0)
      it = children_.erase(it);
    else
      ++it;
  }
  ReleaseFreedMemory(now);
}

void SdlPlatform::ReleaseFreedMemory(uint32_t now) {
  // What start-up and the building of a screen free (decoding buffers, file
  // contents, glyph passes) stays with malloc, inside its heap, unless handed
  // back; checked once a second, handed back when a megabyte more lies free.
  constexpr uint32_t kCheckMs = 1000;
  constexpr size_t kWorthIt = 1u << 20;
  if (now - lastMemoryCheck_ < kCheckMs) return;
  lastMemoryCheck_ = now;
  const size_t free = mallinfo2().fordblks;
  if (free > freeAfterRelease_ + kWorthIt) {
    malloc_trim(0);
    freeAfterRelease_ = mallinfo2().fordblks;
  } else if (free < freeAfterRelease_) {
    freeAfterRelease_ = free;
  }
  ReleaseResourcePages();
}

void SdlPlatform::ReleaseResourcePages() {
  // The embedded pictures and sounds are read where they lie in the program's
  // file, and each page read stays in the process after its decoding. They
  // are handed back to the page cache (from where a later decoding reads them
  // again), as if they had been read from a file into a buffer since freed.
  static const std::pair<uintptr_t, uintptr_t> kPages = [] {
    uintptr_t lo = UINTPTR_MAX, hi = 0;
    for (const EmbeddedResource& r : AllResources()) {
      lo = std::min(lo, reinterpret_cast<uintptr_t>(r.Begin));
      hi = std::max(hi, reinterpret_cast<uintptr_t>(r.End));
    }
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    // Only whole pages of resources: the program's other data stays.
    lo = (lo + page - 1) / page * page;
    hi = hi / page * page;
    return lo < hi ? std::make_pair(lo, hi) : std::make_pair(uintptr_t{0}, uintptr_t{0});
  }();
  if (kPages.second > kPages.first)
    madvise(reinterpret_cast<void*>(kPages.first), kPages.second - kPages.first, MADV_DONTNEED);
}

int SdlPlatform::EventFd() const {
  const WindowState& w = W(WindowId::Main);
  if (w.Handle == nullptr) return -1;
  if (eventFdWindow_ != w.Handle) {
    eventFdWindow_ = w.Handle;
    eventFd_ = -1;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(w.Handle, &info) && info.subsystem == SDL_SYSWM_X11 &&
        info.info.x11.display != nullptr)
      eventFd_ = ConnectionNumber(info.info.x11.display);
  }
  return eventFd_;
}

namespace {

class Loop {
 public:
  Loop(SdlPlatform& platform, PlatformEventSink& sink, SingleInstance* instance)
      : platform_(platform), sink_(sink), instance_(instance) {}

  int Run() {
    while (!platform_.QuitRequested()) {
      const uint32_t now = SDL_GetTicks();
      platform_.Housekeeping(now, events_);
      Deliver();
      int waitMs = -1;
      if (platform_.DueTimerEvents(now, waitMs) > 0) {
        PlatformEvent e;
        e.Kind = PlatformEvent::Type::Timer;
        events_.push_back(e);
        Deliver();
        continue;
      }
      if (platform_.QuitRequested()) break;
      const int fd = platform_.EventFd();
      if (fd >= 0)
        WaitOnDescriptors(fd, now, waitMs);
      else
        WaitInSdl(waitMs);
    }
    return 0;
  }

 private:
  void Deliver() {
    for (const PlatformEvent& e : events_) {
      if (platform_.QuitRequested()) break;
      sink_.OnPlatformEvent(e);
    }
    events_.clear();
  }

  void PollInstance() {
    if (instance_ == nullptr) return;
    for (int n = instance_->PollRaiseRequests(); n > 0; --n) {
      PlatformEvent e;
      e.Kind = PlatformEvent::Type::Raise;
      events_.push_back(e);
    }
    Deliver();
  }

  // Delivers what SDL has queued, one event at a time.
  bool DrainQueue() {
    bool any = false;
    SDL_Event ev;
    while (!platform_.QuitRequested() &&
           SDL_PeepEvents(&ev, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) {
      platform_.Translate(ev, events_);
      Deliver();
      any = true;
    }
    return any;
  }

  // On X11: sleep in poll() on the X connection and the instance socket, and
  // let SDL read the connection only when it has something (or once a frame).
  // Pumping SDL on every 10 ms tick costs more than the program's own work.
  void WaitOnDescriptors(int fd, uint32_t now, int waitMs) {
    // Talking to the server (presenting, moving) reads whatever events were
    // waiting into Xlib's queue, where poll() no longer sees them.
    if (platform_.TakeXTraffic()) pump_ = true;
    if (pump_ || now - lastPump_ >= kPumpIntervalMs) {
      SDL_PumpEvents();
      lastPump_ = now;
      pump_ = false;
    }
    // What the core did with an event may have read more of the connection.
    if (DrainQueue()) {
      pump_ = true;
      return;
    }
    // While the timer runs its ticks also serve the periodic pump, so the
    // loop wakes no more often than the timer asks.
    int timeout = waitMs >= 0 ? waitMs : static_cast<int>(kIdlePumpMs - (now - lastPump_));
    timeout = std::max(timeout, 1);
    pollfd fds[2] = {{fd, POLLIN, 0}, {-1, POLLIN, 0}};
    if (instance_ != nullptr) fds[1].fd = instance_->ListenFd();
    const int r = poll(fds, 2, timeout);
    if (r < 0) {
      pump_ = true;  // a signal: SDL turns it into a quit event when pumped
      return;
    }
    if (fds[0].revents != 0) pump_ = true;
    if (fds[1].fd >= 0 && fds[1].revents != 0) PollInstance();
  }

  // Drivers without a descriptor (dummy, offscreen): SDL's own wait.
  void WaitInSdl(int waitMs) {
    const uint32_t now = SDL_GetTicks();
    if (now - lastInstancePoll_ >= kInstancePollMs) {
      lastInstancePoll_ = now;
      PollInstance();
    }
    int timeout = instance_ != nullptr ? kInstancePollMs : kIdleWaitMs;
    if (waitMs >= 0) timeout = std::min(timeout, std::max(waitMs, 1));
    SDL_Event ev;
    if (SDL_WaitEventTimeout(&ev, timeout) != 0) {
      platform_.Translate(ev, events_);
      Deliver();
    }
  }

  static constexpr uint32_t kPumpIntervalMs = 50;
  static constexpr uint32_t kIdlePumpMs = 100;
  SdlPlatform& platform_;
  PlatformEventSink& sink_;
  SingleInstance* instance_;
  std::vector<PlatformEvent> events_;
  bool pump_ = true;
  uint32_t lastPump_ = 0;
  uint32_t lastInstancePoll_ = 0;
};

}  // namespace

int RunMessageLoop(SdlPlatform& platform, PlatformEventSink& sink, SingleInstance* instance) {
  return Loop(platform, sink, instance).Run();
}

}  // namespace quill
