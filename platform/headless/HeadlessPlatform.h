// A deterministic platform: a manual clock, in-memory windows, recorded sounds
// and opened documents, scripted screen size, key state and installed fonts.
#pragma once

#include <array>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/Platform.h"
#include "render/Surface.h"

namespace quill {

class HeadlessPlatform : public Platform {
 public:
  struct Window {
    bool Created = false;
    int Width = 0;
    int Height = 0;
    bool StayOnTop = false;
    std::string Title;
    bool Visible = false;
    int Left = 0;
    int Top = 0;
    std::vector<PlatformRect> Shape;
    Surface Screen;  // what the window shows
    int PresentCount = 0;
    int HideCount = 0;  // times a visible window was hidden
  };
  struct SoundEvent {
    uint32_t Tick = 0;
    std::string What;  // "effect", "voice", "stop", "music-open", "music-play", ...
    std::string Name;
  };

  explicit HeadlessPlatform(std::string programDir = "./");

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
  void Quit() override { QuitRequested = true; }
  void SetTimerRunning(bool running) override { TimerOn = running; }
  bool TimerRunning() const override { return TimerOn; }
  void InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                     int hotY) override;
  void SetCursor(int number) override { CurrentCursor = number; }
  bool KeyHeld(int vk) const override { return HeldKeys.count(vk) != 0; }
  bool PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) override;
  bool PlayWavFile(const std::string& path) override;
  void StopSound() override;
  bool MusicOpen(const std::string& path) override;
  void MusicPlay() override;
  void MusicPause() override;
  void MusicStop() override;
  std::vector<std::string> InstalledJapaneseFonts() override { return Fonts; }
  bool RenderText(const std::string& family, int pixelHeight, bool bold, std::string_view utf8,
                  TextBitmap& out) override;
  std::string ProgramDir() const override { return Dir; }
  std::string DataDir() const override;
  bool FileExists(const std::string& path) const override;
  bool ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) override;
  bool WriteFileAtomic(const std::string& path, std::string_view bytes) override;
  bool WriteFilesAtomic(const std::vector<FileWrite>& files) override;
  void RemoveStaleTemporaries() override;
  void OpenDocument(const std::string& path) override { OpenedDocuments.push_back(path); }
  void Log(std::string_view message) override;
  std::string ClipboardText() const override { return Clipboard; }
  void SetClipboardText(std::string_view utf8) override { Clipboard = utf8; }
  uint32_t TickCount() const override { return Tick; }
  LocalDateTime Now() const override { return Clock; }
  void ScreenSize(int& width, int& height) const override {
    width = ScreenWidth;
    height = ScreenHeight;
  }
  void Sleep(int milliseconds) override { Tick += static_cast<uint32_t>(milliseconds); }

  // --- scripted state, read and set by tests and the driver ---
  std::string Dir;
  uint32_t Tick = 0;
  LocalDateTime Clock{2026, 12, 18, 9, 5, 7};
  int ScreenWidth = 1024;
  int ScreenHeight = 768;
  std::set<int> HeldKeys;
  std::vector<std::string> Fonts;
  bool TimerOn = false;
  bool QuitRequested = false;
  bool Minimised = false;
  int CurrentCursor = 0;
  std::map<int, std::array<uint8_t, 258>> Cursors;  // data, mask, hot x, hot y
  // The newest sound events; older ones are dropped and counted, so that a
  // long run keeps a bounded log.
  static constexpr size_t kSoundLogLimit = 4096;
  std::deque<SoundEvent> Sounds;
  uint64_t SoundsDropped = 0;
  // The newest log lines, bounded the same way.
  static constexpr size_t kLogLimit = 256;
  std::deque<std::string> LogLines;
  uint64_t LogLinesDropped = 0;
  bool SoundPlaying = false;  // a sound was started and not stopped
  std::string MusicFile;
  bool MusicPlaying = false;
  std::vector<std::string> OpenedDocuments;
  std::string Clipboard;  // the desktop's clipboard, UTF-8
  std::array<Window, kWindowCount> Windows;
  // Events the platform raises itself (the minimise a MinimiseApplication asks for),
  // delivered by the driver once the event being handled returns, as the desktop would.
  std::vector<PlatformEvent> Pending;
  // Fails the n-th atomic write from now (1 = the next one); 0 never. A group
  // counts one write per file and fails whole.
  int FailWriteAt = 0;
  int WriteCount = 0;
  // False stands for a program folder the program may not write into (an
  // installed copy): the data folder is then the user's, under DataHome (the
  // stand-in for $XDG_DATA_HOME; the environment's when empty), and writes
  // into the program folder fail.
  bool ProgramDirWritable = true;
  std::string DataHome;

  Window& WindowOf(WindowId id) { return Windows[static_cast<int>(id)]; }
  const Window& WindowOf(WindowId id) const { return Windows[static_cast<int>(id)]; }
  // True when (x, y) lies in the window's shape (or it has none).
  bool InShape(WindowId id, int x, int y) const;

 private:
  void RecordSound(std::string what, std::string name);
};

}  // namespace quill
