// The sound object alone: the one channel, voice naming, character voices,
// the question voice's rhythm and key lighting, voice speed and music.
#include <gtest/gtest.h>

#include <tuple>

#include "heroine/SoundFixture.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

TEST(VoiceFileNameTest, ThreeDigitsFromMinusOneUpTwoDigitsBelow) {
  const std::pair<int, const char*> cases[] = {
      {-1, "z000.wav"}, {-2, "z99.wav"},  {-3, "z98.wav"},   {-5, "z96.wav"},
      {-16, "z85.wav"}, {-28, "z73.wav"}, {-31, "z70.wav"},  {-100, "z01.wav"},
      {0, "z001.wav"},  {72, "z073.wav"}, {570, "z571.wav"}, {590, "z591.wav"},
  };
  for (const auto& [v, name] : cases) EXPECT_EQ(VoiceFileName(v), name) << "voice " << v;
}

TEST(VoiceFileNameTest, MusicPieces) {
  EXPECT_EQ(MusicFileName(1), "Quillm1.mid");
  EXPECT_EQ(MusicFileName(3), "Quillm3.mid");
}

TEST_F(SoundTest, EverySoundStopsTheOnePlayingAndEffectsNeverFallBack) {
  WriteVoice(0);
  EXPECT_TRUE(sound.PlayEffect(kEffectClick));
  EXPECT_TRUE(sound.PlayVoice(0));
  EXPECT_FALSE(sound.PlayVoice(5));   // no such file: only the stop
  EXPECT_FALSE(sound.PlayEffect(5));  // no such effect: only the stop
  EXPECT_FALSE(sound.PlayEffect(-1));
  EXPECT_EQ(Kinds(),
            (std::vector<std::string>{"stop", "effect", "stop", "voice", "stop", "stop", "stop"}));
  EXPECT_FALSE(plat.SoundPlaying);
  EXPECT_EQ(Names("voice"), std::vector<std::string>{"z001.wav"});
}

TEST_F(SoundTest, TheFiveEffectsAreEmbedded) {
  for (int id = 0; id <= kHighestEffect; ++id) EXPECT_TRUE(sound.PlayEffect(id)) << id;
  EXPECT_EQ(Names("effect"), (std::vector<std::string>{"SE0", "SE1", "SE2", "SE3", "SE4"}));
}

TEST_F(SoundTest, DamagedVoiceFilesPlayNothing) {
  dir.Write("z001.wav", "");                                     // empty
  dir.Write("z002.wav", TestWav(220).substr(0, 30));             // cut inside the header
  dir.Write("z003.wav", "these are not the sounds you want\n");  // text
  dir.Write("z004.wav", std::string(5000, '\xff'));              // noise
  for (int v = 0; v <= 4; ++v) EXPECT_FALSE(sound.PlayVoice(v)) << v;
  EXPECT_TRUE(Started("voice").empty());
}

// Characters whose voice is another character's file, and the plain ones.
TEST_F(SoundTest, CharacterVoicesUseTheirOwnOrABorrowedFile) {
  const std::pair<int, const char*> cases[] = {
      {unit::kYenLower, "z039.wav"},   // 円 speaks ￥
      {unit::kShiftZero, "z049.wav"},  // the full-width space speaks 空
      {unit::kYen, "z039.wav"},
      {unit::kSpaceBar, "z049.wav"},
      {0, "z001.wav"},
      {72, "z073.wav"},
      {unit::kN, "z144.wav"},
      {-3, "z98.wav"},
      {-16, "z85.wav"},
  };
  for (const auto& [c, name] : cases) {
    dir.Write(name, TestWav(220));
    sound.SayCharacter(c);
    ASSERT_FALSE(Started("voice").empty()) << c;
    EXPECT_EQ(Started("voice").back().Name, name) << "character " << c;
  }
}

TEST_F(SoundTest, TheMouthMayChangeTheVoice) {
  WriteVoice(-16);
  std::vector<int> mouths;
  sound.Mouth = [&mouths](int c) {
    mouths.push_back(c);
    return c == 36 ? -16 : c;  // a long-vowel mark after a kana of the a row
  };
  sound.SayCharacter(36);
  EXPECT_EQ(mouths, std::vector<int>{36});
  EXPECT_EQ(Names("voice"), std::vector<std::string>{"z85.wav"});
}

class PairVoiceTest : public SoundTest,
                      public ::testing::WithParamInterface<std::tuple<int, int>> {};

// きゃ: き at once, ゃ one frame later at speeds 27..30, two frames otherwise.
TEST_P(PairVoiceTest, SecondHalfFollows) {
  const auto [speed, gapFrames] = GetParam();
  const int kya = *UnitOfText(u"きゃ");
  const auto [ki, ya] = PairParts(kya);
  WriteVoice(ki);
  WriteVoice(ya);
  config.VoiceSpeed = speed;
  plat.Tick = 1020;  // a key press between two frames
  sound.SayCharacter(kya);
  Frames(4);
  const std::vector<Played> expected = {
      {1020, VoiceFileName(ki)}, {static_cast<uint32_t>(1020 + 50 * gapFrames), VoiceFileName(ya)}};
  EXPECT_EQ(Started("voice"), expected);
}

INSTANTIATE_TEST_SUITE_P(Speeds, PairVoiceTest,
                         ::testing::Values(std::make_tuple(27, 1), std::make_tuple(28, 1),
                                           std::make_tuple(30, 1), std::make_tuple(26, 2),
                                           std::make_tuple(0, 2), std::make_tuple(-30, 2)));

TEST_F(SoundTest, SecondHalfOnlyWhileTheHeroineIsOnScreen) {
  const int kya = *UnitOfText(u"きゃ");
  const auto [ki, ya] = PairParts(kya);
  WriteVoice(ki);
  WriteVoice(ya);
  // Modes the heroine has left (score 10, weak point 20, tea break 90) and
  // those where she stays (typing, view slide 30, help 40).
  const std::pair<int, bool> cases[] = {{10, false}, {20, false}, {90, false},
                                        {2, true},   {30, true},  {40, true}};
  for (const auto& [later, spoken] : cases) {
    plat.Sounds.clear();
    mode = 1;
    sound.SayCharacter(kya);
    mode = later;
    Frames(3);
    EXPECT_EQ(Names("voice").size(), spoken ? 2u : 1u) << "mode " << later;
  }
  // Leaving a screen cancels pattern group 1, and the half with it.
  plat.Sounds.clear();
  mode = 2;
  sound.SayCharacter(kya);
  patterns.CancelPatterns(1);
  Frames(3);
  EXPECT_EQ(Names("voice"), std::vector<std::string>{VoiceFileName(ki)});
}

TEST_F(SoundTest, AtTopSpeedTheNextCharacterCutsOffTheSecondHalf) {
  // Reading one character a frame: the pair's second half comes in the frame
  // step before the next character is read, which then replaces it.
  WriteVoicePack();
  RomajiHabits habits;
  const std::vector<UnitCell> cells = BuildUnitList(u"きゃあ空", habits);
  const auto [ki, ya] = PairParts(cells[0].entry);
  WriteVoice(ki);
  WriteVoice(ya);
  WriteVoice(cells[1].entry);
  config.VoiceSpeed = 30;
  sound.StartReading(cells, {});
  Frames(12);
  const std::vector<std::string> expected = {VoiceFileName(ki), VoiceFileName(ya),
                                             VoiceFileName(cells[1].entry)};
  EXPECT_EQ(Names("voice"), expected);
  const auto v = Started("voice");
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[1].Tick, v[2].Tick);
}

// ---- the question voice -----------------------------------------------------------

struct Light {
  int Frame, Position, Key;
  friend bool operator==(const Light&, const Light&) = default;
};
std::ostream& operator<<(std::ostream& o, const Light& l) {
  return o << "{frame " << l.Frame << ", p " << l.Position << ", q " << l.Key << "}";
}

class ReadingTest : public SoundTest {
 protected:
  void SetUp() override {
    cells = BuildUnitList(u"あいう空", habits);
    // あ い う EndMark 空
    ASSERT_EQ(cells.size(), 5u);
    ASSERT_EQ(cells[3].entry, kEndMark);
    ASSERT_EQ(cells[4].entry, unit::kSpaceBar);
    for (const UnitCell& c : cells)
      if (c.entry >= 0) WriteVoice(c.entry);
    sound.LightKey = [this](const std::vector<UnitCell>&, int p, int q) {
      lights.push_back({frame, p, q});
    };
    sound.MarkReading = [this](int x, int y) { marks.push_back({frame, x, y}); };
    sound.IdleChatter = [this] { ++chatter; };
    sound.ReadingDone = [this] { doneAt = frame; };
  }
  // The frame each voice started on.
  std::vector<int> VoiceFrames() const {
    std::vector<int> out;
    for (const auto& p : Started("voice")) out.push_back(static_cast<int>(p.Tick / 50));
    return out;
  }
  std::vector<int> FirstKeyFrames() const {
    std::vector<int> out;
    for (const Light& l : lights)
      if (l.Key == 0) out.push_back(l.Frame);
    return out;
  }

  RomajiHabits habits;
  std::vector<UnitCell> cells;
  std::vector<Light> lights;
  std::vector<std::tuple<int, int, int>> marks;
  int chatter = 0;
  int doneAt = -1;
};

TEST_F(ReadingTest, RhythmFollowsTheVoiceSpeed) {
  // First character 11 frames after the problem shows, then one every 31 - speed;
  // the end mark is skipped and the 空 after it read in the same step.
  const std::pair<int, std::vector<int>> cases[] = {
      {0, {11, 42, 73, 104}},
      {30, {11, 12, 13, 14}},
      {-30, {11, 72, 133, 194}},
      {10, {11, 32, 53, 74}},
  };
  for (const auto& [speed, expected] : cases) {
    WriteVoicePack();
    plat.Sounds.clear();
    lights.clear();
    chatter = 0;
    frame = 0;
    plat.Tick = 0;
    config.VoiceSpeed = speed;
    sound.StartReading(cells, {});
    Frames(expected.back() + 3);
    EXPECT_EQ(VoiceFrames(), expected) << "speed " << speed;
    EXPECT_EQ(FirstKeyFrames(), expected) << "speed " << speed;
    EXPECT_EQ(doneAt, expected.back()) << "speed " << speed;
    EXPECT_EQ(sound.ReadingPosition(), kReadingIdle);
    EXPECT_EQ(chatter, 3) << "idle chatter runs every frame after the reading";
    const std::vector<std::string> names = {VoiceFileName(cells[0].entry),
                                            VoiceFileName(cells[1].entry),
                                            VoiceFileName(cells[2].entry), "z049.wav"};
    EXPECT_EQ(Names("voice"), names);
  }
}

TEST_F(ReadingTest, LaterKeysLightAfterAQuarterOfTheInterval) {
  // k = (30 - speed) div 4; keys 2..4 after k + 1, 2k + 1, 3k + 1 frames, as far
  // as 30 - speed reaches 2, 3 and 4.
  const std::pair<int, std::vector<Light>> cases[] = {
      {0, {{11, 0, 0}, {19, 0, 1}, {26, 0, 2}, {33, 0, 3}}},
      {-30, {{11, 0, 0}, {27, 0, 1}, {42, 0, 2}, {57, 0, 3}}},
      {27, {{11, 0, 0}, {12, 0, 1}, {12, 0, 2}}},
      {28, {{11, 0, 0}, {12, 0, 1}}},
      {29, {{11, 0, 0}}},
  };
  for (const auto& [speed, expected] : cases) {
    lights.clear();
    frame = 0;
    config.VoiceSpeed = speed;
    sound.StartReading(cells, {});
    Frames(11 + (31 - speed) - 1);  // up to the frame before the next character
    std::vector<Light> first;
    for (const Light& l : lights)
      if (l.Position == 0) first.push_back(l);
    EXPECT_EQ(first, expected) << "speed " << speed;
  }
}

TEST_F(ReadingTest, StartingToTypeStopsTheLaterKeys) {
  config.VoiceSpeed = 0;
  sound.StartReading(cells, {});
  Frames(11);
  mode = 2;  // Space: typing starts
  Frames(40);
  EXPECT_EQ(lights, (std::vector<Light>{{11, 0, 0}}));
  // A problem presented again before the pending keys are due: they belong to
  // the old reading and stay dark.
  lights.clear();
  frame = 0;
  mode = 1;
  sound.StartReading(cells, {});
  Frames(11);
  sound.StartReading(cells, {});
  Frames(10);
  EXPECT_EQ(lights, (std::vector<Light>{{11, 0, 0}}));
}

TEST_F(ReadingTest, MarksEachKanaCellAndPairsHalfByHalf) {
  const std::vector<UnitCell> pairCells = BuildUnitList(u"あきゃ空", habits);
  // Where the presenter drew the kana cells: label anchors and line y.
  const std::vector<std::pair<int, int>> kana = {{60, 237}, {120, 237}, {190, 237}};
  config.VoiceSpeed = 0;
  sound.StartReading(pairCells, kana);
  Frames(11 + 31 + 3);
  const std::vector<std::tuple<int, int, int>> expected = {
      {11, 60 + 41, 237},   // あ: one kana
      {42, 120 + 31, 237},  // き of きゃ
      {44, 120 + 51, 237},  // ゃ, with its voice two frames later
  };
  EXPECT_EQ(marks, expected);
}

TEST_F(ReadingTest, WithoutTheVoicePackTheReadingIsSilent) {
  config.VoiceSpeed = 0;
  sound.StartReading(cells, {});
  Frames(110);
  EXPECT_TRUE(Started("voice").empty());
  EXPECT_EQ(FirstKeyFrames(), (std::vector<int>{11, 42, 73, 104}));
}

TEST_F(ReadingTest, StartLinePresentButFirstCharacterMissingSpeaksNothing) {
  WriteVoicePack();
  dir.Remove("z001.wav");
  config.VoiceFirstPresent = false;  // as the settings loader finds it
  EXPECT_TRUE(sound.VoicePackPresent());
  EXPECT_FALSE(sound.VoicePackComplete());
  config.QuestionVoiceOn = true;
  config.AnswerVoiceOn = true;
  EXPECT_FALSE(sound.QuestionVoiceActive());
  EXPECT_FALSE(sound.AnswerVoiceActive());
  sound.StartReading(cells, {});
  Frames(110);
  EXPECT_TRUE(Started("voice").empty());
  EXPECT_EQ(FirstKeyFrames(), (std::vector<int>{11, 42, 73, 104}));
}

TEST_F(ReadingTest, SwitchesDecideWithACompletePack) {
  WriteVoicePack();
  const std::tuple<bool, bool, bool, bool> cases[] = {
      {true, true, true, true}, {false, true, false, true}, {true, false, true, false}};
  for (const auto& [question, answer, questionActive, answerActive] : cases) {
    config.QuestionVoiceOn = question;
    config.AnswerVoiceOn = answer;
    EXPECT_EQ(sound.QuestionVoiceActive(), questionActive);
    EXPECT_EQ(sound.AnswerVoiceActive(), answerActive);
  }
  config.QuestionVoiceOn = false;
  sound.StartReading(cells, {});
  Frames(50);
  EXPECT_TRUE(Started("voice").empty());
  EXPECT_EQ(FirstKeyFrames(), (std::vector<int>{11, 42}));
}

// ---- voice speed --------------------------------------------------------------------

TEST_F(SoundTest, VoiceSpeedIsClampedAndTheClampReported) {
  const std::tuple<int, bool, int> cases[] = {{0, true, 0},     {30, true, 30},    {31, false, 30},
                                              {-30, true, -30}, {-45, false, -30}, {7, true, 7}};
  for (const auto& [v, ok, stored] : cases) {
    EXPECT_EQ(sound.SetVoiceSpeed(v), ok) << v;
    EXPECT_EQ(config.VoiceSpeed, stored) << v;
  }
}

TEST_F(SoundTest, SliderFollowsThePointerFromThePress) {
  sound.SliderPressed(141);
  EXPECT_EQ(config.VoiceSpeed, 10);
  sound.SliderDragged(151);
  EXPECT_EQ(config.VoiceSpeed, 20);
  sound.SliderDragged(300);
  EXPECT_EQ(config.VoiceSpeed, 30);
  sound.SliderDragged(120);
  EXPECT_EQ(config.VoiceSpeed, -11);
  sound.SliderDragged(100);
  EXPECT_EQ(config.VoiceSpeed, -30);
  sound.SliderPressed(97);  // the track's left end is beyond -30
  EXPECT_EQ(config.VoiceSpeed, -30);
}

// ---- music --------------------------------------------------------------------------

class MusicTest : public SoundTest {
 protected:
  void SetUp() override {
    for (int n : {1, 2}) dir.Write(MusicFileName(n), "MThd");
  }
  std::vector<std::string> Music() const {
    std::vector<std::string> out;
    for (const auto& s : plat.Sounds) out.push_back(s.What + " " + s.Name);
    return out;
  }
};

TEST_F(MusicTest, StartUpChoosesPieceOneWithoutLoadingIt) {
  config.MusicOn = true;
  sound.PrepareMusic();
  EXPECT_EQ(sound.CurrentPiece(), 1);
  EXPECT_TRUE(musicPlaying);
  EXPECT_TRUE(plat.Sounds.empty());
  sound.StartMusic(sound.CurrentPiece());  // the opening sequence
  EXPECT_EQ(Music(),
            (std::vector<std::string>{"music-open Quillm1.mid", "music-play Quillm1.mid"}));
}

TEST_F(MusicTest, EndOfPieceLoopsUnlessTooSoonOrSilenced) {
  musicPlaying = true;
  plat.Tick = 1000;
  sound.StartMusic(1);
  plat.Sounds.clear();
  plat.Tick = 1000 + 699;
  sound.MusicEnded();  // the end of what was playing before the start
  EXPECT_TRUE(plat.Sounds.empty());
  plat.Tick = 1000 + 700;
  sound.MusicEnded();
  EXPECT_EQ(Music(), std::vector<std::string>{"music-play Quillm1.mid"});
  plat.Sounds.clear();
  plat.Tick += 300;  // the guard counts from the restart
  sound.MusicEnded();
  EXPECT_TRUE(plat.Sounds.empty());
  plat.Tick += 60000;
  sound.MusicSwitched(false);
  plat.Sounds.clear();
  sound.MusicEnded();
  EXPECT_TRUE(plat.Sounds.empty());
}

TEST_F(MusicTest, SwitchOffPausesAndOnRestartsFromTheBeginning) {
  musicPlaying = true;
  sound.StartMusic(1);
  plat.Sounds.clear();
  sound.MusicSwitched(false);
  EXPECT_FALSE(musicPlaying);
  sound.MusicSwitched(true);
  EXPECT_TRUE(musicPlaying);
  // Stopped and played again: from its beginning, not resumed, and not reloaded.
  EXPECT_EQ(Music(), (std::vector<std::string>{"music-pause Quillm1.mid", "music-stop Quillm1.mid",
                                               "music-play Quillm1.mid"}));
}

TEST_F(MusicTest, PiecesFollowTheScreenAndAMissingOneIsSilent) {
  musicPlaying = true;
  sound.StartMusic(1);
  plat.Sounds.clear();
  sound.SelectMusic(1);  // already current
  EXPECT_TRUE(plat.Sounds.empty());
  sound.SelectMusic(2);
  EXPECT_EQ(Music(),
            (std::vector<std::string>{"music-open Quillm2.mid", "music-play Quillm2.mid"}));
  plat.Sounds.clear();
  sound.SelectMusic(3);  // no Quillm3.mid
  EXPECT_EQ(sound.CurrentPiece(), 3);
  EXPECT_FALSE(plat.MusicPlaying);
  plat.Tick += 5000;
  sound.MusicEnded();  // piece 2 does not come back
  EXPECT_FALSE(plat.MusicPlaying);
  // While the music is off a new piece only becomes current.
  musicPlaying = false;
  plat.Sounds.clear();
  sound.SelectMusic(1);
  EXPECT_TRUE(plat.Sounds.empty());
  EXPECT_EQ(sound.CurrentPiece(), 1);
}

TEST_F(MusicTest, MinimisePausesAndRestoreStartsTheCurrentPiece) {
  config.MusicOn = true;
  musicPlaying = true;
  sound.StartMusic(2);
  plat.Sounds.clear();
  sound.PauseMusic();
  EXPECT_FALSE(musicPlaying);
  EXPECT_TRUE(config.MusicOn);
  sound.ResumeMusic();
  EXPECT_TRUE(musicPlaying);
  EXPECT_TRUE(plat.MusicPlaying);
  EXPECT_EQ(Music().back(), "music-play Quillm2.mid");
  // With the music switched off, restoring keeps it quiet.
  config.MusicOn = false;
  sound.PauseMusic();
  plat.Sounds.clear();
  sound.ResumeMusic();
  EXPECT_FALSE(musicPlaying);
  EXPECT_TRUE(plat.Sounds.empty());
}

}  // namespace
}  // namespace quill
