// A long run through the whole program as a player would make it: problems typed
// (mostly right, sometimes wrong), stages changed, every screen visited and left,
// special lessons started, the history window opened and left, the pointer and
// the wheel used. Resident memory is sampled as it goes; after the warm-up it
// must not grow.
//
// QUILL_SOAK_KEYS sets the number of keystrokes (the suite runs a short form).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "platform/VirtualKeys.h"
#include "screens/typing/TypingScreen.h"
#include "typing/Alphabet.h"
#include "typing/UnitList.h"
#include "ui/QuillRirekiU.h"

namespace quill {
namespace {

long ResidentKb() {
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  statm >> pages >> resident;
  return resident * 4;
}

int SoakKeys() {
  const char* v = std::getenv("QUILL_SOAK_KEYS");
  const int n = v != nullptr ? std::atoi(v) : 0;
  return n > 0 ? n : 20000;
}

// The key (virtual key and Shift) of every key index of the keyboard image.
struct KeyOfIndex {
  int Vk = 0;
  bool Shift = false;
};
std::vector<KeyOfIndex> KeysOfIndexes() {
  std::vector<KeyOfIndex> keys(kKeyCount);
  for (int v = 255; v >= 1; --v)
    for (bool shift : {true, false})
      if (const std::optional<int> k = KeyIndexOfKey(v, shift); k && *k < kKeyCount)
        keys[static_cast<size_t>(*k)] = KeyOfIndex{v, shift};
  return keys;
}

class Soak : public AppTest {
 protected:
  // The key a player who knows the problem would press next, if there is one.
  bool NextRightKey(KeyOfIndex& out) {
    RomajiMatcher& m = Main().Typing().Cycle().Matcher();
    const std::vector<UnitCell>& cells = m.Units();
    const int p = m.UnitPosition();
    if (p < 0 || p >= static_cast<int>(cells.size())) return false;
    int entry = cells[static_cast<size_t>(p)].entry;
    int q = m.BufferLength();
    if (entry == kShortN) entry = unit::kN;
    if (entry == kDoubleTsu && p + 1 < static_cast<int>(cells.size())) {
      entry = cells[static_cast<size_t>(p + 1)].entry;
      q = 0;
    }
    if (entry < 0 || entry >= kUnitCount) return false;
    const RomajiForm& form = m.Habits().PreferredFormOf(entry);
    if (q >= form.length) return false;
    out = keys_[form.keys[static_cast<size_t>(q)]];
    return out.Vk != 0;
  }

  void Press(int vk, uint32_t shift) {
    driver->Key(vk, shift);
    ++keystrokes_;
  }

  // One step of the player: mostly typing what is asked, now and then anything.
  void Step(std::mt19937& rng) {
    const int m = Main().ScreenMode;
    const int roll = static_cast<int>(rng() % 1000);
    if (Main().Minimised) {
      Run("restore");
      return;
    }
    if (IsSlideHeld(Main().HoldRepeatState) || Main().HoldRepeatState != hold::kIdle) {
      Run("release 0 0");
      return;
    }
    if (Main().RirekiFm().Showing()) {  // the history window takes every key while it is up
      static const int kHistoryKeys[] = {vk::kEscape, vk::kUp, vk::kDown,
                                         vk::kLeft,   'F',     vk::kBack};
      Press(kHistoryKeys[rng() % 6], rng() % 4 == 0 ? uint32_t{kShift} : 0u);
      Run("frames " + std::to_string(1 + rng() % 10));
      return;
    }
    if (roll < 8) {  // another stage
      Press(rng() % 2 ? 'N' : 'B', kCtrl);
      return;
    }
    if (roll < 20) {  // another screen, then whatever that screen takes
      static const int kScreens[] = {'S', 'W', 'H', 'E', 'T'};
      Press(kScreens[rng() % 5], kCtrl);
      return;
    }
    if (roll < 40) {
      static const char* kPointer[] = {"click 400 300 right", "wheel down 400 300",
                                       "wheel up 640 100",    "move 300 200",
                                       "click 700 150",       "click 250 300"};
      Run(kPointer[rng() % 6]);
      return;
    }
    if (roll < 60) {
      Run("frames " + std::to_string(rng() % 40));
      return;
    }
    switch (m) {
      case mode::kReady:
        Press(roll < 900 ? vk::kSpace : (roll < 950 ? vk::kReturn : vk::kEscape), 0);
        return;
      case mode::kTyping:
      case mode::kFreeTyping: {
        KeyOfIndex k;
        if (roll < 930 && m == mode::kTyping && NextRightKey(k)) {
          Press(k.Vk, k.Shift ? uint32_t{kShift} : 0u);
        } else {
          const KeyOfIndex& any = keys_[rng() % keys_.size()];
          if (any.Vk != 0) Press(any.Vk, any.Shift ? uint32_t{kShift} : 0u);
          if (m == mode::kFreeTyping && roll > 980) Press(vk::kSpace, 0);
        }
        Run("ms " + std::to_string(60 + rng() % 200));
        return;
      }
      case mode::kProblemFinished:
        Press(roll < 900 ? vk::kSpace : (roll < 950 ? vk::kReturn : vk::kEscape), 0);
        Run("frames 12");
        return;
      default:
        // The other screens: their keys (OK, the lessons, stepping) and time to build.
        static const int kScreenKeys[] = {vk::kSpace, vk::kReturn, vk::kEscape, vk::kLeft,
                                          vk::kRight, vk::kUp,     vk::kDown,   'L',
                                          'G',        'H',         'V',         '1'};
        Press(kScreenKeys[rng() % 12], rng() % 4 == 0 ? uint32_t{kShift} : 0u);
        Run("frames " + std::to_string(1 + rng() % 10));
        return;
    }
  }

  std::vector<KeyOfIndex> keys_ = KeysOfIndexes();
  int keystrokes_ = 0;
};

TEST_F(Soak, ResidentMemoryStaysFlatOverALongRun) {
  Start();
  const int total = SoakKeys();
  std::mt19937 rng(20261218);
  std::vector<long> samples;
  int nextSample = 0;
  std::vector<int> modesSeen(100, 0);
  for (int guard = 0; keystrokes_ < total && guard < 40 * total && !driver->Closed(); ++guard) {
    Step(rng);
    const int m = Main().ScreenMode;
    if (m >= 0 && m < 100) ++modesSeen[static_cast<size_t>(m)];
    if (keystrokes_ >= nextSample) {
      samples.push_back(ResidentKb());
      nextSample += total / 50;
    }
    // The dump is read now and then, as a driving script would; often enough
    // that the keys it reports stay a small list.
    if (guard % 500 == 0) driver->Dump();
  }
  ASSERT_FALSE(driver->Closed());
  ASSERT_GE(keystrokes_, total);
  ASSERT_GE(samples.size(), 20u);
  // After the first fifth (fonts, pictures and tables made on first use) the
  // resident size keeps within a small margin. Pictures a screen or window makes
  // while it is up and releases again move it up and down by a few megabytes; a
  // leak lifts its floor, so the floor of the last fifth is held against the
  // floor of the fifth after the warm-up.
  const size_t warm = samples.size() / 5;
  auto floorOf = [&samples](size_t from, size_t to) {
    return *std::min_element(samples.begin() + static_cast<long>(from),
                             samples.begin() + static_cast<long>(to));
  };
  const long base = floorOf(warm, 2 * warm);
  const long late = floorOf(samples.size() - warm, samples.size());
  const long peak = *std::max_element(samples.begin() + static_cast<long>(warm), samples.end());
  RecordProperty("resident_kb_after_warmup", std::to_string(base));
  RecordProperty("resident_kb_late", std::to_string(late));
  RecordProperty("resident_kb_peak", std::to_string(peak));
  EXPECT_LE(late - base, 3 * 1024)
      << "the floor rose from " << base << " kB to " << late << " kB (peak " << peak << " kB)";
  // The run went through typing and the finished state many times.
  EXPECT_GT(modesSeen[mode::kTyping], 100);
  EXPECT_GT(modesSeen[mode::kProblemFinished], 10);
}

}  // namespace
}  // namespace quill
