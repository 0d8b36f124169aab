// The real desktop: SDL2 windows on X11 (shaped, borderless, presented from the
// core's front surfaces put straight into the X windows), sound on one SDL
// audio device, text drawn by FreeType from the fonts fontconfig finds, POSIX
// files.
#pragma once

#include <SDL2/SDL.h>

#include <array>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/Platform.h"
#include "platform/sdl/SoundOut.h"

// The libraries' own opaque type names (declared as they declare them).
typedef struct FT_LibraryRec_* FT_Library;
typedef struct FT_FaceRec_* FT_Face;
typedef struct FT_StreamRec_* FT_Stream;
typedef struct FT_SizeRec_* FT_Size;

namespace quill {

class SingleInstance;
class SynthMusic;
class XPicture;

class SdlPlatform : public Platform {
 public:
  SdlPlatform();
  ~SdlPlatform() override;
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // Starts video (and, where a device exists, audio). False when there is no display.
  bool Init();
  const std::string& InitError() const { return initError_; }

  // --- Platform ---
  bool CreateWindow(WindowId id, int width, int height, bool stayOnTop,
                    std::string_view title) override;
  void SetWindowShape(WindowId id, const std::vector<PlatformRect>& rects) override;
  void ShowWindow(WindowId id, bool visible) override;
  bool WindowVisible(WindowId id) const override;
  void MoveWindow(WindowId id, int left, int top) override;
  void WindowPosition(WindowId id, int& left, int& top) const override;
  void MinimiseApplication() override;
  void RaiseWindow(WindowId id) override;
  void Present(WindowId id, const Surface& front,
               const std::vector<PlatformRect>& changed) override;
  void Quit() override { quit_ = true; }
  void SetTimerRunning(bool running) override;
  bool TimerRunning() const override { return timerRunning_; }
  void InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                     int hotY) override;
  void SetCursor(int number) override;
  bool KeyHeld(int vk) const override;
  bool PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) override;
  bool PlayWavFile(const std::string& path) override;
  void StopSound() override;
  bool MusicOpen(const std::string& path) override;
  void MusicPlay() override;
  void MusicPause() override;
  void MusicStop() override;
  std::vector<std::string> InstalledJapaneseFonts() override;
  bool RenderText(const std::string& family, int pixelHeight, bool bold, std::string_view utf8,
                  TextBitmap& out) override;
  std::string ProgramDir() const override;
  std::string DataDir() const override;
  bool FileExists(const std::string& path) const override;
  bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) override;
  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  bool WriteFilesAtomic(const std::vector<FileWrite>& files) override;
  void RemoveStaleTemporaries() override;
  void OpenDocument(const std::string& path) override;
  void Log(std::string_view message) override;
  std::string ClipboardText() const override;
  void SetClipboardText(std::string_view utf8) override;
  uint32_t TickCount() const override { return SDL_GetTicks(); }
  LocalDateTime Now() const override;
  void ScreenSize(int& width, int& height) const override;
  void Sleep(int milliseconds) override;

  // --- the message loop's side ---
  bool QuitRequested() const { return quit_; }
  bool AudioOpen() const { return audioOpen_; }
  bool Shaped(WindowId id) const { return W(id).Shaped; }
  SDL_Window* SdlWindow(WindowId id) const { return W(id).Handle; }
  // Translates one SDL event into the events the core receives (none, one or more).
  void Translate(const SDL_Event& event, std::vector<PlatformEvent>& out);
  // Timer events due by now, and the milliseconds until the next one (or -1).
  int DueTimerEvents(uint32_t now, int& waitMs);
  // Whether the program talked to the X server since the last call.
  bool TakeXTraffic() { return std::exchange(xTraffic_, false); }
  // The X connection to sleep on, or -1 where the driver has none.
  int EventFd() const;
  // Work that runs on every pass of the loop: late minimise, finished children,
  // freed memory handed back.
  void Housekeeping(uint32_t now, std::vector<PlatformEvent>& out);

 private:
  struct WindowState {
    SDL_Window* Handle = nullptr;
    std::shared_ptr<XPicture> Picture;  // puts the core's pixels into the X window
    const Surface* Front = nullptr;     // the core surface last presented (with Picture)
    SDL_Surface* Screen = nullptr;      // SDL's window surface, without Picture
    bool Shaped = false;
    bool Visible = false;
    int Width = 0;
    int Height = 0;
    int Left = 0;
    int Top = 0;
    unsigned long XWindow = 0;       // the X11 window, 0 on other drivers
    void* XDisplay = nullptr;        // its connection
    bool MovedWhilePressed = false;  // moved by the program while a button is held
    bool Presented = false;          // the window has a picture to show again
    std::vector<SDL_Rect> Exposed;   // uncovered since the last exposure was answered
  };
  void Place(const WindowState& w);
  void Put(const WindowState& w, const SDL_Rect* rects, int count);
  void PutWhole(const WindowState& w);
  WindowState& W(WindowId id) { return windows_[static_cast<int>(id)]; }
  const WindowState& W(WindowId id) const { return windows_[static_cast<int>(id)]; }
  bool IdOfSdlWindow(uint32_t sdlId, WindowId& id) const;
  void TranslateX11(const SDL_Event& event, std::vector<PlatformEvent>& out);
  uint32_t MouseShift() const;
  void OpenAudio();
  void CloseAudio();
  void HaltMusicQuietly();
  // One family at one pixel height and weight, sized and ready to draw.
  struct FontFace {
    FT_Face Face = nullptr;  // none when the family is missing
    FT_Size Size = nullptr;  // the face at this height
    int Ascent = 0;          // pixels from the line's top to the baseline
    int Height = 0;          // the line's height in pixels
    long Embolden = 0;       // synthetic bold's extra width (26.6), 0 for none
  };
  // A font file's face, opened once for all its heights: each open face holds
  // its tables, a quarter of a megabyte for a Japanese one.
  struct OpenFace {
    FT_Face Face = nullptr;
    FT_Stream Stream = nullptr;  // the file, read as FreeType asks
  };
  FT_Face FaceOf(const std::string& file, int index);
  const FontFace& FontFor(const std::string& family, int pixelHeight, bool bold);

  std::array<WindowState, kWindowCount> windows_{};
  std::vector<PlatformEvent> pending_;  // events the platform makes itself
  std::string initError_;
  bool video_ = false;
  bool quit_ = false;
  bool mainCloseSent_ = false;
  uint32_t buttons_ = 0;  // mouse buttons held, as ShiftBits
  bool rawMotion_ = false;
  bool xTraffic_ = false;  // pointer motion from the X events (x11 driver)

  bool timerRunning_ = false;
  uint32_t nextTimer_ = 0;

  // Minimising: without a window manager nothing iconifies the window, so the
  // platform hides it itself when no minimise event came.
  bool minimisePending_ = false;
  uint32_t minimiseAsked_ = 0;
  bool selfMinimised_ = false;
  bool minimised_ = false;

  std::map<int, SDL_Cursor*> cursors_;
  int cursor_ = 0;

  bool audioOpen_ = false;
  // The embedded effects, converted once.
  std::map<std::pair<const uint8_t*, size_t>, std::shared_ptr<const SoundClip>> memoryClips_;
  std::unique_ptr<SynthMusic> music_;  // none without a soundfont
  SoundOut sound_;                     // after the music: closed before it goes
  bool pieceOpen_ = false;
  std::string soundfont_;
  mutable std::string dataDir_;

  FT_Library freetype_ = nullptr;  // opened with the first face
  bool fontconfig_ = false;
  std::map<std::tuple<std::string, int, bool>, FontFace> fonts_;
  std::map<std::pair<std::string, int>, OpenFace> faces_;
  std::vector<int> children_;
  void ReleaseFreedMemory(uint32_t now);
  static void ReleaseResourcePages();
  uint32_t lastMemoryCheck_ = 0;
  size_t freeAfterRelease_ = 0;
  mutable SDL_Window* eventFdWindow_ = nullptr;
  mutable int eventFd_ = -1;
};

// Waits for SDL events and delivers them, the 10 ms timer and the raise
// requests of later copies, until the core calls Quit(). Returns the exit code.
int RunMessageLoop(SdlPlatform& platform, PlatformEventSink& sink,
                   SingleInstance* instance = nullptr);

}  // namespace quill
