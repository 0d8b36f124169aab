/*
 * Carries out the platform calls in memory, so that tests can read back what the program did:
 * windows, pointer shapes, sounds and log lines become plain records, while file calls reach the
 * real file system through the posix helpers. Sound calls report through RecordSound, which stamps
 * each event with the manual Tick. CreateWindow must come before Present, as it gives the window
 * the surface that Present copies into. Nothing here delivers events; MinimiseApplication only
 * queues one in Pending.
 */
#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/posix/PosixFiles.h"

namespace quill {

HeadlessPlatform::HeadlessPlatform(std::string programDir) : Dir(std::move(programDir)) {
  // The empty case is settled first because back() on an empty string is undefined.
  // WriteFilesAtomic later uses Dir as a plain prefix, and without the final slash "/opt/q" would
  // also match "/opt/q2/a".
  if (Dir.empty()) Dir = "./";
  if (Dir.back() != '/') Dir += '/';
}

bool HeadlessPlatform::CreateWindow(WindowId id, int width, int height, bool stayOnTop,
                                    std::string_view title) {
  Window& w = WindowOf(id);
  w.Created = true;
  w.Width = width;
  w.Height = height;
  w.StayOnTop = stayOnTop;
  w.Title = std::string(title);
  // A second call for the same id starts a new surface, but position, shape, visibility and
  // counters carry over.
  w.Screen = Surface(width, height);
  return true;
}

void HeadlessPlatform::SetWindowShape(WindowId id, const std::vector<PlatformRect>& rects) {
  WindowOf(id).Shape = rects;
}

void HeadlessPlatform::ShowWindow(WindowId id, bool visible) {
  Window& w = WindowOf(id);
  // Must run before the assignment below, as the old state tells a real hide from a repeated one.
  if (w.Visible && !visible) ++w.HideCount;
  w.Visible = visible;
}

bool HeadlessPlatform::WindowVisible(WindowId id) const {
  return WindowOf(id).Visible;
}

void HeadlessPlatform::MoveWindow(WindowId id, int left, int top) {
  WindowOf(id).Left = left;
  WindowOf(id).Top = top;
}

void HeadlessPlatform::WindowPosition(WindowId id, int& left, int& top) const {
  left = WindowOf(id).Left;
  top = WindowOf(id).Top;
}

void HeadlessPlatform::MinimiseApplication() {
  // One event per minimise: repeats are ignored until RaiseWindow, for whichever window, clears
  // the flag.
  if (Minimised) return;
  Minimised = true;
  PlatformEvent e;
  e.Kind = PlatformEvent::Type::Minimised;
  Pending.push_back(e);
}

void HeadlessPlatform::RaiseWindow(WindowId id) {
  (void)id;
  Minimised = false;
}

void HeadlessPlatform::Present(WindowId id, const Surface& front,
                               const std::vector<PlatformRect>& changed) {
  Window& w = WindowOf(id);
  // Only the listed rectangles are copied, so a change the caller forgot to list stays out of
  // Screen and a test can notice it.
  for (const PlatformRect& r : changed) {
    w.Screen.Copy(front, Rect{r.X, r.Y, r.W, r.H}, r.X, r.Y);
  }
  ++w.PresentCount;
}

void HeadlessPlatform::InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                                     int hotY) {
  std::array<uint8_t, 258> c{};
  // Both arrays must hold at least 128 bytes. The mask starts at 128, and the hot spot takes the
  // last two bytes.
  std::copy(data, data + 128, c.begin());
  std::copy(mask, mask + 128, c.begin() + 128);
  c[256] = static_cast<uint8_t>(hotX);
  c[257] = static_cast<uint8_t>(hotY);
  Cursors[number] = c;
}

bool HeadlessPlatform::PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) {
  // A refusal here leaves the playing sound alone, whereas a refused file in PlayWavFile ends it.
  if (data == nullptr || size < 44) return false;
  RecordSound("effect", std::string(name));
  SoundPlaying = true;
  return true;
}

bool HeadlessPlatform::PlayWavFile(const std::string& path) {
  std::string bytes;
  // A voice that cannot be read or is no RIFF/WAVE file plays nothing, but it
  // still stops the sound that was playing, as the one channel does.
  if (!ReadFile(path, bytes, kMaxVoiceFileBytes) || bytes.size() < 44 ||
      bytes.compare(0, 4, "RIFF") != 0 || bytes.compare(8, 4, "WAVE") != 0) {
    // Logged only when a sound was playing; StopSound logs its stop in either case.
    if (SoundPlaying) RecordSound("stop", "");
    SoundPlaying = false;
    return false;
  }
  RecordSound("voice", std::filesystem::path(path).filename().string());
  SoundPlaying = true;
  return true;
}

void HeadlessPlatform::StopSound() {
  RecordSound("stop", "");
  SoundPlaying = false;
}

bool HeadlessPlatform::MusicOpen(const std::string& path) {
  std::string bytes;
  // On failure the piece opened earlier stays current.
  if (!ReadFile(path, bytes, kMaxMusicFileBytes)) return false;
  MusicFile = std::filesystem::path(path).filename().string();
  RecordSound("music-open", MusicFile);
  return true;
}

void HeadlessPlatform::MusicPlay() {
  if (MusicFile.empty()) return;
  MusicPlaying = true;
  RecordSound("music-play", MusicFile);
}

void HeadlessPlatform::MusicPause() {
  if (!MusicPlaying) return;
  MusicPlaying = false;
  RecordSound("music-pause", MusicFile);
}

void HeadlessPlatform::MusicStop() {
  MusicPlaying = false;
  // MusicFile is kept, so MusicPlay can start the same piece again without another MusicOpen.
  RecordSound("music-stop", MusicFile);
}

bool HeadlessPlatform::RenderText(const std::string& family, int pixelHeight, bool bold,
                                  std::string_view utf8, TextBitmap& out) {
  // A stand-in font: every character is a filled box of the pixel height, so
  // tests can see where text went without a real font.
  if (std::find(Fonts.begin(), Fonts.end(), family) == Fonts.end()) return false;
  int chars = 0;
  // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "aあ", four bytes long,
  // gives 2.
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  const int cw = bold ? pixelHeight : pixelHeight - 1;
  // At pixelHeight 1 without bold, cw is 0 and so is the width, which keeps the loop below from
  // ever dividing by zero.
  out.Width = std::max(chars * cw, 0);
  out.Height = pixelHeight;
  out.Coverage.assign(static_cast<size_t>(out.Width) * out.Height, 0);
  // The edge rows and the edge columns of each cell stay blank, which keeps neighbouring boxes
  // apart. At height 16 without bold, cw is 15 and the box fills rows 1 to 14 and columns 1 to 13.
  for (int y = 1; y < out.Height - 1; ++y)
    for (int x = 0; x < out.Width; ++x)
      if (x % cw != 0 && x % cw != cw - 1)
        out.Coverage[static_cast<size_t>(y) * out.Width + x] = 255;
  return true;
}

std::string HeadlessPlatform::DataDir() const {
  const char* xdg = DataHome.empty() ? std::getenv("XDG_DATA_HOME") : DataHome.c_str();
  // Worked out anew on each call, so a test may change ProgramDirWritable or DataHome midway.
  return posix::DataDirFor(Dir, !ProgramDirWritable, xdg, std::getenv("HOME"));
}

bool HeadlessPlatform::FileExists(const std::string& path) const {
  std::error_code ec;
  // The error_code overload reports failure as false instead of throwing.
  return std::filesystem::is_regular_file(path, ec);
}

bool HeadlessPlatform::ReadFile(const std::string& path, std::string& bytes, size_t maxBytes) {
  const posix::ReadStatus r = posix::ReadFileBounded(path, maxBytes, bytes);
  if (r == posix::ReadStatus::TooLarge)
    Log("refused " + path + ": larger than " + std::to_string(maxBytes) + " bytes");
  return r == posix::ReadStatus::Ok;
}

bool HeadlessPlatform::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  return WriteFilesAtomic({FileWrite{path, bytes}});
}

bool HeadlessPlatform::WriteFilesAtomic(const std::vector<FileWrite>& files) {
  bool fail = false;
  // The loop runs to its end even after a failure, so that each file is counted. WriteCount is a
  // running total: from 0, with FailWriteAt 2, a group of three fails and leaves it at 3. The
  // folder test refuses only files directly in Dir, not those in its subfolders.
  for (const FileWrite& f : files) {
    ++WriteCount;
    fail = fail || (FailWriteAt > 0 && WriteCount == FailWriteAt);
    // A read-only program folder takes no file.
    fail = fail || (!ProgramDirWritable && f.Path.rfind(Dir, 0) == 0 &&
                    f.Path.find('/', Dir.size()) == std::string::npos);
  }
  return !fail && posix::WriteFilesAtomic(files);
}

void HeadlessPlatform::RemoveStaleTemporaries() {
  if (const int n = posix::RemoveStaleTemporaries(DataDir()); n > 0)
    Log("removed " + std::to_string(n) + " temporary files of interrupted saves");
}

void HeadlessPlatform::Log(std::string_view message) {
  if (LogLines.size() == kLogLimit) {
    LogLines.pop_front();
    ++LogLinesDropped;
  }
  LogLines.emplace_back(message);
}

void HeadlessPlatform::RecordSound(std::string what, std::string name) {
  // Sizes grow by one at a time, so testing for equality is enough to hold the limit.
  if (Sounds.size() == kSoundLogLimit) {
    Sounds.pop_front();
    ++SoundsDropped;
  }
  Sounds.push_back({Tick, std::move(what), std::move(name)});
}

bool HeadlessPlatform::InShape(WindowId id, int x, int y) const {
  const Window& w = WindowOf(id);
  // Without a shape the whole client area counts. Right and bottom edges are outside: X 10 with W
  // 5 covers 10 to 14.
  if (w.Shape.empty()) return x >= 0 && y >= 0 && x < w.Width && y < w.Height;
  for (const PlatformRect& r : w.Shape)
    if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return true;
  return false;
}

}  // namespace quill
