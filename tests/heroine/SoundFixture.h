// A sound object on the headless platform in a private program directory, with
// a frame step like the main window's: pattern objects first, then the
// question voice while the screen mode is 1.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "heroine/Sound.h"
#include "platform/headless/HeadlessPlatform.h"

namespace quill {

// A mono 16-bit PCM WAV of n silent samples at 22 050 Hz; `claimedDataBytes`
// lets the header promise more than the file holds.
inline std::string TestWav(uint32_t samples, uint32_t claimedDataBytes = 0) {
  auto le32 = [](uint32_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8), static_cast<char>(v >> 16),
                       static_cast<char>(v >> 24)};
  };
  auto le16 = [](uint16_t v) {
    return std::string{static_cast<char>(v), static_cast<char>(v >> 8)};
  };
  const uint32_t data = samples * 2;
  const uint32_t claimed = claimedDataBytes ? claimedDataBytes : data;
  return "RIFF" + le32(36 + claimed) + "WAVE" + "fmt " + le32(16) + le16(1) + le16(1) +
         le32(22050) + le32(44100) + le16(2) + le16(16) + "data" + le32(claimed) +
         std::string(data, '\0');
}

class TestDir {
 public:
  TestDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "quill-sound-XXXXXX").string();
    path_ = mkdtemp(tmpl.data());
  }
  ~TestDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  std::string Path() const { return path_.string() + "/"; }
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary) << bytes;
  }
  void Remove(const std::string& name) const { std::filesystem::remove(path_ / name); }

 private:
  std::filesystem::path path_;
};

class SoundTest : public ::testing::Test {
 protected:
  SoundTest() : plat(dir.Path()) {}

  // The voice files of a complete pack (the start line and both ends of the
  // character range) plus any others named.
  void WriteVoicePack(const std::vector<int>& more = {}) {
    for (int v : {-3, 0, 72}) WriteVoice(v);
    for (int v : more) WriteVoice(v);
    config.VoiceStartPresent = true;
    config.VoiceFirstPresent = true;
    config.VoiceLastPresent = true;
  }
  void WriteVoice(int v) const { dir.Write(VoiceFileName(v), TestWav(220)); }

  // One frame of the main window, 50 ms on.
  void Frame() {
    plat.Tick += 50;
    ++frame;
    patterns.StepAll();
    if (mode == 1) sound.ReadingTick();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  struct Played {
    uint32_t Tick;
    std::string Name;
    friend bool operator==(const Played&, const Played&) = default;
  };
  // The voices and effects started, in order.
  std::vector<Played> Started(const std::string& what) const {
    std::vector<Played> out;
    for (const auto& s : plat.Sounds)
      if (s.What == what) out.push_back({s.Tick, s.Name});
    return out;
  }
  std::vector<std::string> Names(const std::string& what) const {
    std::vector<std::string> out;
    for (const auto& p : Started(what)) out.push_back(p.Name);
    return out;
  }
  std::vector<std::string> Kinds() const {
    std::vector<std::string> out;
    for (const auto& s : plat.Sounds) out.push_back(s.What);
    return out;
  }

  TestDir dir;
  HeadlessPlatform plat;
  PatternList patterns;
  Settings config;
  int mode = 1;
  bool musicPlaying = false;
  int frame = 0;
  Sound sound{SoundFields{plat, patterns, config, mode, musicPlaying, nullptr}};
};

}  // namespace quill
