// The services the core needs from the desktop. The core reaches the outside
// world only through this header; platform/sdl and platform/headless implement it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quill {

class Surface;

struct PlatformRect {
  int X = 0;
  int Y = 0;
  int W = 0;
  int H = 0;
};

// The four top-level windows of the program.
enum class WindowId : int { Main = 0, Key = 1, ChipHint = 2, Rireki = 3 };
constexpr int kWindowCount = 4;

// Shift-state bits, as the key and mouse handlers receive them.
enum ShiftBits : uint32_t {
  kShift = 1u << 0,
  kCtrl = 1u << 1,
  kAlt = 1u << 2,
  kLeftButton = 1u << 3,
  kRightButton = 1u << 4,
  kMiddleButton = 1u << 5,
};

enum class MouseButton : int { Left = 0, Right = 1, Middle = 2 };

struct PlatformEvent {
  enum class Type : int {
    KeyDown,     // Vk, Shift, Repeat
    KeyUp,       // Vk, Shift
    TextInput,   // Text (UTF-8), for the editor's text box
    MouseDown,   // Button, Shift, X, Y (client coordinates)
    MouseUp,     // Button, Shift, X, Y
    MouseMove,   // Shift, X, Y
    Wheel,       // WheelSteps (>0 up, <0 down), Shift, X, Y (client coordinates)
    Timer,       // the clock tick (10 ms, or one per frame), main window only, while running
    Paint,       // the window needs its whole picture again
    Close,       // the window manager asks the window to close
    Minimised,   // the application went to the task bar
    Restored,    // the application came back
    MusicEnded,  // the music piece played to its end
    Raise,       // a second start asked the running copy to come forward
  };
  Type Kind = Type::Timer;
  WindowId Window = WindowId::Main;
  int Vk = 0;
  uint32_t Shift = 0;
  bool Repeat = false;
  MouseButton Button = MouseButton::Left;
  int X = 0;
  int Y = 0;
  int WheelSteps = 0;
  std::string Text;
};

// One file of a group that is saved together.
struct FileWrite {
  std::string Path;
  std::string_view Bytes;
};

// Generous bounds for the files beside the program that the platform reads.
constexpr size_t kMaxVoiceFileBytes = 16u << 20;
constexpr size_t kMaxMusicFileBytes = 4u << 20;

class PlatformEventSink {
 public:
  virtual ~PlatformEventSink() = default;
  virtual void OnPlatformEvent(const PlatformEvent& event) = 0;
};

struct LocalDateTime {
  int Year = 2000, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
};

// One rendered line of text: 8-bit coverage, Width × Height, row-major.
struct TextBitmap {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Coverage;
};

class Platform {
 public:
  virtual ~Platform() = default;

  // --- windows ---------------------------------------------------------
  // Creates a hidden borderless window with a fixed client size.
  virtual bool CreateWindow(WindowId id, int width, int height, bool stayOnTop,
                            std::string_view title) = 0;
  // Cuts the window to the union of the rectangles (client coordinates).
  virtual void SetWindowShape(WindowId id, const std::vector<PlatformRect>& rects) = 0;
  virtual void ShowWindow(WindowId id, bool visible) = 0;
  virtual bool WindowVisible(WindowId id) const = 0;
  virtual void MoveWindow(WindowId id, int left, int top) = 0;
  virtual void WindowPosition(WindowId id, int& left, int& top) const = 0;
  virtual void MinimiseApplication() = 0;
  virtual void RaiseWindow(WindowId id) = 0;
  // Shows the changed rectangles of the window's front surface. The platform
  // may show parts of that surface again later, without asking (an uncovered
  // part, the window shown again): it stays alive and holds the window's
  // picture as long as the window exists.
  virtual void Present(WindowId id, const Surface& front,
                       const std::vector<PlatformRect>& changed) = 0;
  // Ends the message loop once the current event returns.
  virtual void Quit() = 0;

  // --- timer -----------------------------------------------------------
  virtual void SetTimerRunning(bool running) = 0;
  virtual bool TimerRunning() const = 0;

  // --- pointer ---------------------------------------------------------
  // 32 × 32 monochrome: Data/Mask 128 bytes each, MSB first, 1/1 black, 0/1 white.
  virtual void InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                             int hotY) = 0;
  // 1..36 an installed shape; -1 hides the pointer.
  virtual void SetCursor(int number) = 0;

  // --- keyboard --------------------------------------------------------
  virtual bool KeyHeld(int vk) const = 0;

  // --- sound -----------------------------------------------------------
  // One channel: starting a sound stops the one playing. The bytes must stay
  // alive while the sound may play. Returns false if nothing was started.
  virtual bool PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) = 0;
  virtual bool PlayWavFile(const std::string& path) = 0;
  virtual void StopSound() = 0;
  virtual bool MusicOpen(const std::string& path) = 0;
  virtual void MusicPlay() = 0;
  virtual void MusicPause() = 0;
  virtual void MusicStop() = 0;

  // --- fonts -----------------------------------------------------------
  // Families of installed fonts that cover Japanese.
  virtual std::vector<std::string> InstalledJapaneseFonts() = 0;
  // Renders UTF-8 text in an installed family at a pixel height.
  virtual bool RenderText(const std::string& family, int pixelHeight, bool bold,
                          std::string_view utf8, TextBitmap& out) = 0;

  // --- files -----------------------------------------------------------
  // The executable's folder: voices, music and costumes. With trailing separator.
  virtual std::string ProgramDir() const = 0;
  // The folder of the files the program writes (settings, records, ranking
  // text, key sentences): the program folder for a portable copy, else the
  // user's data folder. With trailing separator.
  virtual std::string DataDir() const = 0;
  virtual bool FileExists(const std::string& path) const = 0;
  // The whole file; false when it is missing, unreadable or larger than
  // maxBytes (that one is logged). The buffer changes only on success.
  virtual bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) = 0;
  // Replaces the file atomically: written to a temporary file, flushed, renamed.
  virtual bool WriteFileAtomic(const std::string& path, std::string_view bytes) = 0;
  // Replaces every file of the group, or none of them.
  virtual bool WriteFilesAtomic(const std::vector<FileWrite>& files) = 0;
  // Removes what interrupted saves of earlier runs left in the data folder.
  virtual void RemoveStaleTemporaries() = 0;
  virtual void OpenDocument(const std::string& path) = 0;
  // A line for whoever runs the program from a terminal; never shown in the window.
  virtual void Log(std::string_view message) = 0;

  // --- clipboard -------------------------------------------------------
  // The desktop's text clipboard, UTF-8; empty when it holds no text.
  virtual std::string ClipboardText() const { return {}; }
  virtual void SetClipboardText(std::string_view /*utf8*/) {}

  // --- clock and system ------------------------------------------------
  virtual uint32_t TickCount() const = 0;
  virtual LocalDateTime Now() const = 0;
  virtual void ScreenSize(int& width, int& height) const = 0;
  virtual void Sleep(int milliseconds) = 0;
};

}  // namespace quill
