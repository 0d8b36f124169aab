#include "platform/headless/HeadlessPlatform.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace quill {

HeadlessPlatform::HeadlessPlatform(std::string programDir) : Dir(std::move(programDir)) {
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
  w.Screen = Surface(width, height);
  return true;
}

void HeadlessPlatform::SetWindowShape(WindowId id, const std::vector<PlatformRect>& rects) {
  WindowOf(id).Shape = rects;
}

void HeadlessPlatform::ShowWindow(WindowId id, bool visible) {
  WindowOf(id).Visible = visible;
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
  Minimised = true;
}

void HeadlessPlatform::RaiseWindow(WindowId id) {
  (void)id;
  Minimised = false;
}

void HeadlessPlatform::Present(WindowId id, const Surface& front,
                               const std::vector<PlatformRect>& changed) {
  Window& w = WindowOf(id);
  for (const PlatformRect& r : changed) {
    w.Screen.Copy(front, Rect{r.X, r.Y, r.W, r.H}, r.X, r.Y);
  }
  ++w.PresentCount;
}

void HeadlessPlatform::InstallCursor(int number, const uint8_t* data, const uint8_t* mask, int hotX,
                                     int hotY) {
  std::array<uint8_t, 258> c{};
  std::copy(data, data + 128, c.begin());
  std::copy(mask, mask + 128, c.begin() + 128);
  c[256] = static_cast<uint8_t>(hotX);
  c[257] = static_cast<uint8_t>(hotY);
  Cursors[number] = c;
}

bool HeadlessPlatform::PlayWavMemory(const uint8_t* data, size_t size, std::string_view name) {
  if (data == nullptr || size < 44) return false;
  Sounds.push_back({Tick, "effect", std::string(name)});
  SoundPlaying = true;
  return true;
}

bool HeadlessPlatform::PlayWavFile(const std::string& path) {
  std::string bytes;
  // A voice that cannot be read or is no RIFF/WAVE file plays nothing, but it
  // still stops the sound that was playing, as the one channel does.
  if (!ReadFile(path, bytes) || bytes.size() < 44 || bytes.compare(0, 4, "RIFF") != 0 ||
      bytes.compare(8, 4, "WAVE") != 0) {
    if (SoundPlaying) Sounds.push_back({Tick, "stop", ""});
    SoundPlaying = false;
    return false;
  }
  const std::string name = std::filesystem::path(path).filename().string();
  Sounds.push_back({Tick, "voice", name});
  SoundPlaying = true;
  return true;
}

void HeadlessPlatform::StopSound() {
  Sounds.push_back({Tick, "stop", ""});
  SoundPlaying = false;
}

bool HeadlessPlatform::MusicOpen(const std::string& path) {
  if (!FileExists(path)) return false;
  MusicFile = std::filesystem::path(path).filename().string();
  Sounds.push_back({Tick, "music-open", MusicFile});
  return true;
}

void HeadlessPlatform::MusicPlay() {
  if (MusicFile.empty()) return;
  MusicPlaying = true;
  Sounds.push_back({Tick, "music-play", MusicFile});
}

void HeadlessPlatform::MusicPause() {
  if (!MusicPlaying) return;
  MusicPlaying = false;
  Sounds.push_back({Tick, "music-pause", MusicFile});
}

void HeadlessPlatform::MusicStop() {
  MusicPlaying = false;
  Sounds.push_back({Tick, "music-stop", MusicFile});
}

bool HeadlessPlatform::RenderText(const std::string& family, int pixelHeight, bool bold,
                                  std::string_view utf8, TextBitmap& out) {
  // A stand-in font: every character is a filled box of the pixel height, so
  // tests can see where text went without a real font.
  if (std::find(Fonts.begin(), Fonts.end(), family) == Fonts.end()) return false;
  int chars = 0;
  for (unsigned char c : utf8) chars += (c & 0xC0) != 0x80;
  const int cw = bold ? pixelHeight : pixelHeight - 1;
  out.Width = std::max(chars * cw, 0);
  out.Height = pixelHeight;
  out.Coverage.assign(static_cast<size_t>(out.Width) * out.Height, 0);
  for (int y = 1; y < out.Height - 1; ++y)
    for (int x = 0; x < out.Width; ++x)
      if (x % cw != 0 && x % cw != cw - 1)
        out.Coverage[static_cast<size_t>(y) * out.Width + x] = 255;
  return true;
}

bool HeadlessPlatform::FileExists(const std::string& path) const {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

bool HeadlessPlatform::ReadFile(const std::string& path, std::string& bytes) const {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream ss;
  ss << in.rdbuf();
  if (in.bad()) return false;
  bytes = ss.str();
  return true;
}

bool HeadlessPlatform::WriteFileAtomic(const std::string& path, std::string_view bytes) {
  ++WriteCount;
  if (FailWriteAt > 0 && WriteCount == FailWriteAt) return false;
  const std::string tmp = path + ".tmp";
  {
    std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.flush();
    if (!out) {
      std::remove(tmp.c_str());
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(tmp, path, ec);
  if (ec) {
    std::remove(tmp.c_str());
    return false;
  }
  return true;
}

bool HeadlessPlatform::InShape(WindowId id, int x, int y) const {
  const Window& w = WindowOf(id);
  if (w.Shape.empty()) return x >= 0 && y >= 0 && x < w.Width && y < w.Height;
  for (const PlatformRect& r : w.Shape)
    if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return true;
  return false;
}

}  // namespace quill
