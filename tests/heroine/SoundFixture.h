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
#include "TestWav.h"

namespace quill {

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
