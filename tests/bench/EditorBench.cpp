// What the reaction editor's text box costs: a key typed into a full box, from
// the key event to the presented window change, and a frame while it is edited.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "tools/headless/Driver.h"

namespace quill {
namespace {

// The editor open and edited, its box filled with 60 lines and the cursor in
// the middle, so every redraw draws a whole box of text.
Driver& EditingDriver() {
  static Driver* d = [] {
    const auto dir = std::filesystem::temp_directory_path() / "quill_editor_bench";
    std::filesystem::create_directories(dir);
    auto* driver = new Driver(dir.string() + "/", 1u);
    driver->Platform.Fonts = {"Stand-in"};
    driver->Start();
    driver->Frames(60);
    std::string lines;
    for (int i = 0; i < 60; ++i) lines += "すごくじょうずだね、ありがとう\\n";
    std::string error;
    driver->RunScript("key ctrl+E\nframes 9\nkey S\nclipboard " + lines +
                          "\nkey ctrl+V\nkey ctrl+HOME\nkey PRIOR",
                      error);
    for (int i = 0; i < 20; ++i) driver->Run("key DOWN", error);
    return driver;
  }();
  return *d;
}

// A kana typed (two keys) and taken back, as one step each.
void BM_EditorKeystroke(benchmark::State& state) {
  Driver& d = EditingDriver();
  const int keys[] = {'K', 'A', 0x08};
  size_t i = 0;
  for (auto _ : state) d.Key(keys[i++ % 3], 0);
}
BENCHMARK(BM_EditorKeystroke)->Unit(benchmark::kMicrosecond);

// One frame while editing: her face in the panel, the cursor's blink now and then.
void BM_EditorFrame(benchmark::State& state) {
  Driver& d = EditingDriver();
  for (auto _ : state) d.AdvanceMs(50);
}
BENCHMARK(BM_EditorFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace quill
