// A main window on the headless platform, created in a private program directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tools/headless/Driver.h"
#include "typing/Alphabet.h"

namespace quill {

// The driver's name of the key (and Shift) that types a key glyph.
inline std::string KeyFor(char16_t glyph) {
  for (int vkCode = 1; vkCode < 256; ++vkCode) {
    for (bool shift : {false, true}) {
      const std::optional<int> k = KeyIndexOfKey(vkCode, shift);
      if (k && CharacterList()[static_cast<size_t>(*k)] == glyph) {
        char name[16];
        std::snprintf(name, sizeof name, "%s0x%02X", shift ? "shift+" : "", vkCode);
        return name;
      }
    }
  }
  ADD_FAILURE() << "no key types this glyph";
  return "SPACE";
}

class AppTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ =
        std::filesystem::path(::testing::TempDir()) /
        ("quill_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    driver = std::make_unique<Driver>(dir_.string() + "/", 7u);
  }
  // Creates the main window and lets the opening sequence run to the first problem.
  void Start() {
    driver->Start();
    // With voice files she greets and introduces the stage first.
    for (int i = 0; i < 600 && Main().ScreenMode != 1; ++i) driver->Frames(1);
    ASSERT_EQ(Main().ScreenMode, 1) << "the opening did not reach the first problem";
  }
  // Only the creation handler: the opening sequence has not run yet.
  void StartBare() { driver->Start(); }
  // A file beside the program, before it starts.
  void WriteFile(const std::string& name, const std::string& bytes) {
    std::ofstream(dir_ / name, std::ios::binary) << bytes;
  }
  std::string ProgramDir() const { return dir_.string() + "/"; }
  TQuillMainFm& Main() { return driver->Main(); }
  HeadlessPlatform& Plat() { return driver->Platform; }
  // The names of the sounds of a kind ("effect", "voice" or "" for both) since
  // `mark`, an earlier size of the platform's sound log.
  std::vector<std::string> SoundsSince(size_t mark, const std::string& what) const {
    std::vector<std::string> out;
    const auto& log = driver->Platform.Sounds;
    for (size_t i = mark; i < log.size(); ++i)
      if (what.empty() ? log[i].What == "effect" || log[i].What == "voice" : log[i].What == what)
        out.push_back(log[i].Name);
    return out;
  }
  void Run(const std::string& script) {
    std::string error;
    ASSERT_TRUE(driver->RunScript(script, error)) << error;
  }
  // A pure timer on the pattern list that counts the frames it is stepped.
  int* CountFrames() {
    auto counter = std::make_shared<int>(0);
    auto p = std::make_unique<TPtn>(nullptr, "0r", Rect{}, Rect{}, nullptr, nullptr);
    p->OnBeforeDraw = [counter](TPtn&) { ++*counter; };
    Main().Screen.Patterns.Add(std::move(p));
    counters_.push_back(counter);
    return counter.get();
  }
  // The effect sounds (SE0 … SE4) played since the platform had `mark` sounds.
  std::vector<std::string> EffectsSince(size_t mark) {
    std::vector<std::string> names;
    for (size_t i = mark; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What == "effect") names.push_back(Plat().Sounds[i].Name);
    return names;
  }
  std::unique_ptr<Driver> driver;

 private:
  std::filesystem::path dir_;
  std::vector<std::shared_ptr<int>> counters_;
};

}  // namespace quill
