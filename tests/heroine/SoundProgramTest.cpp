// Sound connected to the whole program on the headless platform: the voice
// speed controls, the switches, the question voice over a presented problem,
// the question and answer voices through the problem cycle, and the music
// through the opening, the music switch, minimise and restore.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "heroine/Sound.h"
#include "heroine/SoundFixture.h"
#include "render/Instruments.h"
#include "tools/headless/Driver.h"
#include "screens/typing/TypingScreen.h"

namespace quill {
namespace {

class SoundProgramTest : public ::testing::Test {
 protected:
  // Creates the main window with the given files beside it, connects sound and
  // runs the opening to the first problem.
  void Start() {
    driver = std::make_unique<Driver>(dir.Path(), 7u);
    driver->Start();
    sound = &driver->Main().Audio();
    // With the voice files the heroine greets and introduces the stage first.
    for (int i = 0; i < 600 && driver->Main().ScreenMode != 1; ++i) driver->Frames(1);
    ASSERT_EQ(driver->Main().ScreenMode, 1);
    driver->Platform.Sounds.clear();
  }
  void Run(const std::string& script) {
    std::string error;
    ASSERT_TRUE(driver->RunScript(script, error)) << error;
  }
  std::vector<std::string> Sounds() const {
    std::vector<std::string> out;
    for (const auto& s : driver->Platform.Sounds)
      if (s.What != "stop") out.push_back(s.What + " " + s.Name);
    return out;
  }
  std::string LastEffect() const {
    for (auto it = driver->Platform.Sounds.rbegin(); it != driver->Platform.Sounds.rend(); ++it)
      if (it->What == "effect") return it->Name;
    return "";
  }
  int Count(const std::string& sound) const {
    int n = 0;
    for (const std::string& s : Sounds()) n += s == sound;
    return n;
  }
  void WriteVoices(const std::vector<int>& voices) {
    for (int v : voices) dir.Write(VoiceFileName(v), TestWav(220));
  }
  // Presents the current problem again, as Escape in the ready state does
  // with a repeated problem: the reading starts afresh from here.
  void Represent() {
    driver->Main().Typing().Cycle().PresentProblem();
    driver->Platform.Sounds.clear();
  }
  int Voices() const {
    return static_cast<int>(std::count_if(driver->Platform.Sounds.begin(),
                                          driver->Platform.Sounds.end(),
                                          [](const auto& s) { return s.What == "voice"; }));
  }

  TestDir dir;
  std::unique_ptr<Driver> driver;
  Sound* sound = nullptr;
};

// Down and Up, clicked: one step, SE0, or SE1 at the limit with the speed kept.
TEST_F(SoundProgramTest, DownAndUpStepTheSpeedAndRefuseAtTheLimits) {
  Start();
  const struct {
    int from;
    const char* click;
    int to;
    const char* effect;
  } cases[] = {
      {0, "click 170 58", 1, "SE0"},    {30, "click 170 58", 30, "SE1"},
      {29, "click 170 58", 30, "SE0"},  {0, "click 88 58", -1, "SE0"},
      {-30, "click 88 58", -30, "SE1"}, {-29, "click 88 58", -30, "SE0"},
      {5, "key ctrl+U", 6, "SE0"},      {5, "key alt+D", 4, "SE0"},
      {30, "key ctrl+U", 30, "SE1"},
  };
  for (const auto& c : cases) {
    sound->SetVoiceSpeed(c.from);
    Run(std::string(c.click) + "\nframes 10");
    EXPECT_EQ(ProgramSettings.VoiceSpeed, c.to) << c.from << " " << c.click;
    EXPECT_EQ(LastEffect(), c.effect) << c.from << " " << c.click;
  }
}

TEST_F(SoundProgramTest, KnobShowsTheSpeedAndSurvivesThePressAnimation) {
  Start();
  Run("click 170 58\nframes 10");  // 0 -> 1: the knob's left edge at 128
  const Surface& back = driver->Main().Screen.BackBuffer;
  const Pixel white = Rgb(255, 255, 255);
  for (int x = 128; x < 136; ++x) EXPECT_EQ(back.Get(x, 65), white) << x;
  EXPECT_NE(back.Get(127, 65), white);
  EXPECT_NE(back.Get(136, 65), white);
  // Under the Down picture, whose press animation redraws the track.
  Run("click 88 58\nframes 10");
  sound->SetVoiceSpeed(-25);
  Run("click 88 58\nframes 10");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, -26);
  for (int x = 101; x < 109; ++x) EXPECT_EQ(back.Get(x, 66), white) << x;
  EXPECT_NE(back.Get(109, 66), white);
  EXPECT_NE(back.Get(128, 65), white) << "the old knob is gone";
}

TEST_F(SoundProgramTest, HeldUpRepeatsWithTicksAndStopsSilentlyAtTheTop) {
  Start();
  sound->SetVoiceSpeed(27);
  Run("press 170 58\nframes 9");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 28);
  EXPECT_EQ(Count("effect SE4"), 0);
  Run("frames 1");  // the tenth frame: the first repeat
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 29);
  Run("frames 2");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 30);
  Run("frames 10\nrelease 170 58");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 30);
  EXPECT_EQ(Count("effect SE4"), 2);
}

TEST_F(SoundProgramTest, SliderClickSetsAndDragMovesTheSpeed) {
  Start();
  Run("press 141 65");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 10);
  EXPECT_EQ(LastEffect(), "SE0");
  EXPECT_EQ(driver->Main().HoldRepeatState, 2);
  Run("move 151 65");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 20);
  Run("move 400 300");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 30);
  Run("move 131 65\nrelease 131 65\nmove 20 20");
  EXPECT_EQ(ProgramSettings.VoiceSpeed, 0);
  EXPECT_EQ(driver->Main().HoldRepeatState, 0);
  EXPECT_EQ(Count("effect SE0"), 1) << "dragging is silent";
}

TEST_F(SoundProgramTest, StartLineWithoutFirstCharacterSwitchesSoundButNothingSpeaks) {
  WriteVoices({-3, 72});  // z98.wav and z073.wav, but no z001.wav
  Start();
  EXPECT_TRUE(sound->VoicePackPresent());
  EXPECT_FALSE(sound->VoicePackComplete());
  Run("click 100 88\nframes 1");  // Question off
  EXPECT_EQ(LastEffect(), "SE1");
  Run("click 100 88\nframes 1");  // and on again
  EXPECT_EQ(LastEffect(), "SE0");
  EXPECT_TRUE(ProgramSettings.QuestionVoiceOn);
  int lit = 0;
  auto light = sound->LightKey;
  sound->LightKey = [&lit, light](const std::vector<UnitCell>& cells, int p, int q) {
    ++lit;
    light(cells, p, q);
  };
  Represent();
  Run("frames 80");
  EXPECT_EQ(Voices(), 0);
  EXPECT_GE(lit, 2) << "the keys are still lit in the reading's rhythm";
  // Her start line needs only z98.wav; the typed characters click.
  const int first = driver->Main().Typing().Cycle().Matcher().Units()[0].entry;
  ASSERT_TRUE(first >= 0 && first < 26) << "stage 0 starts with a letter";
  Run("key SPACE");
  EXPECT_EQ(Sounds().back(), "voice z98.wav");
  driver->Platform.Sounds.clear();
  Run(std::string("key ") + static_cast<char>('A' + first));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"effect SE3"});
}

TEST_F(SoundProgramTest, CompletePackReadsTheProblemAndAnswersTheTyping) {
  std::vector<int> all;
  for (int u = -3; u < kCharacterCount; ++u) all.push_back(u);
  WriteVoices(all);
  Start();
  ASSERT_TRUE(sound->QuestionVoiceActive());
  const std::vector<UnitCell> cells = driver->Main().Typing().Cycle().Matcher().Units();
  ASSERT_GE(cells.size(), 3u);
  const int first = cells[0].entry;
  ASSERT_TRUE(first >= 0 && first < 26) << "stage 0 starts with a letter";
  // Shown from the frame clock (the opening's last step): the frame that shows
  // it is the first of the reading's eleven.
  const Surface shown = driver->Main().Screen.BackBuffer;
  int frames = 0;
  while (Voices() == 0 && frames < 20) {
    Run("frames 1");
    ++frames;
  }
  EXPECT_EQ(frames, 10);
  EXPECT_EQ(Sounds(), std::vector<std::string>{"voice " + VoiceFileName(first)});
  bool changed = false;  // the keyboard image shows the first key
  const Surface& now = driver->Main().Screen.BackBuffer;
  for (int y = 23; y < 48; ++y)
    for (int x = 99; x < 189; ++x) changed |= now.Get(x, y) != shown.Get(x, y);
  EXPECT_TRUE(changed);
  // Shown between frames (Escape, Retry): eleven frames to the first character.
  Represent();
  Run("frames 10");
  EXPECT_EQ(Voices(), 0);
  Run("frames 1");
  EXPECT_EQ(Voices(), 1);
  // Space: her start line; typing: each character spoken back, no click; a miss refuses.
  Run("key SPACE");
  EXPECT_EQ(Sounds().back(), "voice z98.wav");
  driver->Platform.Sounds.clear();
  Run(std::string("key ") + static_cast<char>('A' + first));
  EXPECT_EQ(Sounds(), std::vector<std::string>{"voice " + VoiceFileName(first)});
  driver->Platform.Sounds.clear();
  const int next = cells[1].entry;
  ASSERT_TRUE(next >= 0 && next < 26);
  Run(std::string("key ") + static_cast<char>('A' + (next + 1) % 26));  // a wrong letter
  EXPECT_EQ(Sounds(), std::vector<std::string>{"effect SE1"});
  // Typing has begun: the reading is over and stays silent.
  driver->Platform.Sounds.clear();
  Run("frames 80");
  EXPECT_EQ(Voices(), 0);
}

TEST_F(SoundProgramTest, MusicThroughOpeningSwitchAndMinimise) {
  dir.Write("Quillm1.mid", "MThd");
  driver = std::make_unique<Driver>(dir.Path(), 7u);
  driver->Start();
  sound = &driver->Main().Audio();
  EXPECT_EQ(sound->CurrentPiece(), 1);
  EXPECT_TRUE(Sounds().empty()) << "nothing loads on the start-up path";
  // With the voice files the heroine greets and introduces the stage first.
  for (int i = 0; i < 600 && driver->Main().ScreenMode != 1; ++i) driver->Frames(1);
  std::vector<std::string> opening = Sounds();
  opening.erase(std::remove_if(opening.begin(), opening.end(),
                               [](const std::string& s) { return s.rfind("music", 0) != 0; }),
                opening.end());
  EXPECT_EQ(opening,
            (std::vector<std::string>{"music-open Quillm1.mid", "music-play Quillm1.mid"}));
  driver->Platform.Sounds.clear();
  Run("click 80 112\nframes 1");  // music off
  EXPECT_FALSE(ProgramSettings.MusicOn);
  EXPECT_FALSE(driver->Main().MusicPlaying);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"music-pause Quillm1.mid", "effect SE1"}));
  driver->Platform.Sounds.clear();
  Run("click 80 112\nframes 1");  // on: from the beginning
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"music-stop Quillm1.mid", "music-play Quillm1.mid",
                                                "effect SE0"}));
  driver->Platform.Sounds.clear();
  PlatformEvent e;
  e.Kind = PlatformEvent::Type::Minimised;
  driver->Send(e);
  EXPECT_FALSE(driver->Main().MusicPlaying);
  EXPECT_TRUE(ProgramSettings.MusicOn);
  e.Kind = PlatformEvent::Type::Restored;
  driver->Send(e);
  EXPECT_TRUE(driver->Main().MusicPlaying);
  EXPECT_EQ(Sounds(), (std::vector<std::string>{"music-pause Quillm1.mid", "music-stop Quillm1.mid",
                                                "music-play Quillm1.mid"}));
}

}  // namespace
}  // namespace quill
