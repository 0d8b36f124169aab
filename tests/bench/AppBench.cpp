// Start-up, frame and keystroke costs of the whole core on the headless platform.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "platform/VirtualKeys.h"
#include "tools/headless/Driver.h"
#include "typing/Alphabet.h"
#include "records/KeystrokeRecords.h"
#include "screens/typing/TypingScreen.h"
#include "ui/QuillRirekiU.h"

namespace quill {
namespace {

std::string BenchDir() {
  const auto dir = std::filesystem::temp_directory_path() / "quill_bench";
  std::filesystem::create_directories(dir);
  return dir.string() + "/";
}

// The creation handler: every embedded picture decoded, glyph surfaces built,
// settings and records read, the first frame composed and presented.
void BM_StartUp(benchmark::State& state) {
  for (auto _ : state) {
    Driver d(BenchDir(), 1u);
    d.Start();
    benchmark::DoNotOptimize(d.Platform.WindowOf(WindowId::Main).PresentCount);
  }
}
BENCHMARK(BM_StartUp)->Unit(benchmark::kMillisecond);

Driver& ReadyDriver() {
  static Driver* d = [] {
    auto* driver = new Driver(BenchDir(), 1u);
    driver->Start();
    driver->Frames(60);
    return driver;
  }();
  return *d;
}

// One frame with the usual animations live (pointer, the ready-state blink).
void BM_FrameStep(benchmark::State& state) {
  Driver& d = ReadyDriver();
  std::string error;
  d.Run("problem romaji きょうはよいてんきですね、さんぽにいきましょう。", error);
  for (auto _ : state) d.AdvanceMs(50);
}
BENCHMARK(BM_FrameStep)->Unit(benchmark::kMicrosecond);

// A key from FormKeyDown to the presented window change, typing a 40-character
// sentence; the problem is presented again when typed to its end.
void BM_Keystroke(benchmark::State& state) {
  Driver& d = ReadyDriver();
  const char* keys = "KYOUHAYOITENKIDESUNE,SANPONIIKIMASHOU.";
  std::string error;
  d.Run("problem romaji きょうはよいてんきですね、さんぽにいきましょう。", error);
  d.Run("key SPACE", error);
  size_t i = 0;
  for (auto _ : state) {
    if (d.Main().ScreenMode != 2) {
      state.PauseTiming();
      d.Run("problem romaji きょうはよいてんきですね、さんぽにいきましょう。", error);
      d.Run("key SPACE", error);
      i = 0;
      state.ResumeTiming();
    }
    const char c = keys[i % 38];
    const int vk = c == ',' ? vk::kOemComma : c == '.' ? vk::kOemPeriod : c;
    d.Key(vk, 0);
    ++i;
  }
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMicrosecond);

// A stage change from Next to the set-up of the new stage: the list moving a row
// (three frames over its strip, the frame lines kept) and the flashes, then the
// first problem presented.
void BM_StageChangeWithListScroll(benchmark::State& state) {
  Driver& d = ReadyDriver();
  std::string error;
  d.Run("click 700 175", error);  // stage 8, the last row
  d.Frames(30);
  bool next = true;
  for (auto _ : state) {
    d.Run(next ? "key ctrl+N" : "key ctrl+B", error);  // 8 -> 9 scrolls down, 9 -> 8 up
    d.Frames(4);
    next = !next;
  }
}
BENCHMARK(BM_StageChangeWithListScroll)->Unit(benchmark::kMicrosecond);

// A right press that opens a control's hint (placing it, wrapping and drawing its
// labels in the headless stand-in font) and the click that closes it.
void BM_ChipHintOpenAndClose(benchmark::State& state) {
  Driver& d = ReadyDriver();
  d.Platform.Fonts = {"IPAPGothic"};
  std::string error;
  for (auto _ : state) {
    d.Run("click 50 150 right", error);  // the feeling meter: the longest text
    d.Run("hint click 200 56", error);
  }
}
BENCHMARK(BM_ChipHintOpenAndClose)->Unit(benchmark::kMicrosecond);

// Building the score screen the first time (the score picture decoded, its
// title and axis labels drawn) and again later (the picture kept).
void BM_ScoreScreenOpen(benchmark::State& state) {
  const bool first = state.range(0) != 0;
  Driver* d = nullptr;
  for (auto _ : state) {
    state.PauseTiming();
    if (first || d == nullptr) {
      delete d;
      d = new Driver(BenchDir(), 1u);
      d->Start();
      d->Frames(60);
      if (!first) d->Main().FindScreen(ScreenId::Score)->Open();
    }
    state.ResumeTiming();
    d->Main().FindScreen(ScreenId::Score)->Open();
  }
  delete d;
}
BENCHMARK(BM_ScoreScreenOpen)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

// The weak-point screen: statistics, rankings and the whole picture.
void BM_WeakScreenOpen(benchmark::State& state) {
  Driver& d = ReadyDriver();
  for (auto _ : state) d.Main().FindScreen(ScreenId::Weak)->Open();
}
BENCHMARK(BM_WeakScreenOpen)->Unit(benchmark::kMicrosecond);

// A frame of the score screen with both graph markers blinking.
void BM_ScoreScreenFrame(benchmark::State& state) {
  Driver& d = ReadyDriver();
  d.Main().FindScreen(ScreenId::Score)->Open();
  for (auto _ : state) d.AdvanceMs(50);
}
BENCHMARK(BM_ScoreScreenFrame)->Unit(benchmark::kMicrosecond);
// The history window of a unit with a full record (256 outcomes, a quarter of
// them misses, 64 samples): one of its frames, and a step to the next unit,
// which draws the whole view again.
Driver& HistoryDriver() {
  static Driver* d = [] {
    auto* driver = new Driver(BenchDir(), 1u);
    driver->Start();
    driver->Frames(60);
    for (int u = 0; u < kUnitCount; ++u) {
      UnitRecord& r = UnitRecords[static_cast<size_t>(u)];
      for (int i = 0; i < kUnitOutcomeSlots; ++i)
        r.Outcomes[static_cast<size_t>(i)] = static_cast<uint8_t>(i % 4 == 0 ? 2 + i % 72 : 1);
      for (int i = 0; i < kUnitSpeedSlots; ++i)
        r.Speeds[static_cast<size_t>(i)] = static_cast<uint16_t>(150 + 13 * i);
    }
    driver->Main().RirekiFm().OpenHistory(100);
    return driver;
  }();
  return *d;
}

void BM_HistoryFrame(benchmark::State& state) {
  Driver& d = HistoryDriver();
  for (auto _ : state) d.AdvanceMs(50);
}
BENCHMARK(BM_HistoryFrame)->Unit(benchmark::kMicrosecond);

void BM_HistoryStep(benchmark::State& state) {
  Driver& d = HistoryDriver();
  std::string error;
  for (auto _ : state) d.Run("on history key DOWN", error);
}
BENCHMARK(BM_HistoryStep)->Unit(benchmark::kMicrosecond);

// Building the help screen (its text is drawn by the platform's font, which the
// headless platform leaves out).
void BM_HelpOpen(benchmark::State& state) {
  Driver& d = ReadyDriver();
  for (auto _ : state) d.Main().FindScreen(ScreenId::Help)->Open();
}
BENCHMARK(BM_HelpOpen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
