// The score and weak-point screens driven as a player drives them: whole stage
// runs typed key by key, the screens' keys and clicks, and what they draw.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>

#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "records/KeystrokeRecords.h"
#include "records/StageScores.h"
#include "render/Glyphs.h"
#include "screens/score/ScoreScreen.h"
#include "screens/typing/TypingScreen.h"
#include "screens/weak/WeakScreen.h"
#include "TestWav.h"

namespace quill {

// The first lines of the hints that right presses asked for, and the controls
// that left presses reached.
struct HintLog : TQuillMainFm::InputWatcher {
  explicit HintLog(TQuillMainFm& m) : main(m) { m.Watcher = this; }
  ~HintLog() override { main.Watcher = nullptr; }
  void ControlPressed(const Control& c) override { pressed.push_back(c.Id); }
  void HintRequested(const Control& c, int, int) override {
    titles.push_back(c.Title.substr(0, c.Title.find('\n')));
  }
  TQuillMainFm& main;
  std::vector<std::string> titles;
  std::vector<ControlId> pressed;
};

class RecordScreensTest : public AppTest {
 protected:
  ProblemCycle& Cycle() { return Main().Typing().Cycle(); }
  ScoreScreen& Score() { return static_cast<ScoreScreen&>(*Main().FindScreen(ScreenId::Score)); }
  WeakScreen& Weak() { return static_cast<WeakScreen&>(*Main().FindScreen(ScreenId::Weak)); }
  int Mode() { return Main().ScreenMode; }

  // The heroine's lines of these screens as voice files beside the program.
  void WriteScreenVoices() {
    for (const char* name : {"z70.wav", "z71.wav", "z72.wav", "z73.wav"})
      WriteFile(name, TestWav(2205));
  }

  // Types the run in progress to its end, key by key: before each key the
  // clock moves on by delay(unit) ms, and the first misses[unit] times a unit
  // comes up a wrong key goes before it. Returns the units typed.
  std::set<int> TypeRun(const std::function<int(int)>& delay, std::map<int, int> misses = {}) {
    std::set<int> typed;
    for (int guard = 0; guard < 2000 && IsTypingScreenOrPassing(Mode()); ++guard) {
      if (Mode() != mode::kReady) {
        Run("frames 1");
        continue;
      }
      const Text t = Cycle().ProblemText();
      Run("key SPACE");
      for (size_t i = 0; i + 1 < t.size(); ++i) {
        const int u = *UnitOfCharacter(t[i]);
        typed.insert(u);
        Run("ms " + std::to_string(delay(u)));
        if (misses[u] > 0) {
          --misses[u];
          Run("key " + KeyFor(t[i] == u'Ｑ' ? u'Ｐ' : u'Ｑ'));
        }
        Run("key " + KeyFor(t[i]));
      }
      Run("key SPACE\nframes 11");
    }
    return typed;
  }
  // Stage 0 (key by key) to its end, every unit at its own pace.
  static int PaceOf(int unit) { return 50 + 10 * unit; }

  // Leaves a run by Escape before each remaining problem (a lesson ends after its twentieth).
  void SkipRun() {
    for (int guard = 0; guard < 40 && IsTypingScreenOrPassing(Mode()); ++guard)
      Run(Mode() == mode::kReady ? "key ESCAPE" : "frames 1");
  }
  // Waits until the screen shown accepts input (or a number of frames has passed).
  void Settle(int frames = 30) {
    for (int i = 0; i < frames && !AcceptsKeys(Mode()); ++i) Run("frames 1");
  }

  // Whether the back buffer shows `text` as DrawNumber writes it at (x, y) in `row`.
  bool NumberShownAt(const std::string& text, int x, int y, int row) {
    constexpr Pixel kUnset = Rgb(1, 2, 3);
    Surface& back = Main().Screen.BackBuffer;
    const Surface shown = back;
    const Rect area{x - 2, y, 12 * static_cast<int>(text.size()) + 4, 10};
    back.Fill(area, kUnset);
    Main().Glyph->DrawNumber(text, x, y, row);
    const Surface expected = back;
    back = shown;
    int drawn = 0;
    for (int py = area.Y; py < area.Bottom(); ++py)
      for (int px = area.X; px < area.Right(); ++px) {
        if (expected.Get(px, py) == kUnset) continue;
        ++drawn;
        if (expected.Get(px, py) != shown.Get(px, py)) return false;
      }
    return drawn > 0;
  }
  // Whether the back buffer holds that rectangle of a sheet at (x, y).
  bool PictureAt(const Surface& sheet, const Rect& from, int x, int y) {
    const Surface& back = Main().Screen.BackBuffer;
    for (int py = 0; py < from.H; ++py)
      for (int px = 0; px < from.W; ++px)
        if (back.Get(x + px, y + py) != sheet.Get(from.X + px, from.Y + py)) return false;
    return true;
  }
  int PatternsOfGroup(int group) {
    int n = 0;
    for (size_t i = 0; i < Main().Screen.Patterns.Count(); ++i)
      n += Main().Screen.Patterns.At(i).Group == group && !Main().Screen.Patterns.At(i).Finished;
    return n;
  }
  // Voices started since `from` (file names).
  std::vector<std::string> VoicesSince(size_t from) {
    std::vector<std::string> v;
    for (size_t i = from; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What == "voice") v.push_back(Plat().Sounds[i].Name);
    return v;
  }
  bool EffectSince(size_t from, const std::string& name) {
    for (size_t i = from; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What == "effect" && Plat().Sounds[i].Name == name) return true;
    return false;
  }
};

}  // namespace quill
