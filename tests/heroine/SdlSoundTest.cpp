// Sound on the SDL platform with SDL's dummy drivers: damaged voice files play
// nothing and never crash, and the composed music opens through FluidSynth.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "heroine/SoundFixture.h"
#include "platform/sdl/SdlPlatform.h"

namespace quill {
namespace {

class SdlSoundTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  void SetUp() override {
    ASSERT_TRUE(platform.Init()) << platform.InitError();
    if (!platform.AudioOpen()) GTEST_SKIP() << "no audio driver";
  }
  SdlPlatform platform;
  PatternList patterns;
  Settings config;
  int mode = 1;
  bool musicPlaying = true;
};

TEST_F(SdlSoundTest, DamagedVoiceFilesPlayNothing) {
  // The voices are looked for beside the test executable, which is the SDL
  // platform's program folder: write them there under numbers no pack uses.
  const std::string dir = platform.ProgramDir();
  const std::pair<int, std::string> files[] = {
      {900, TestWav(2205)},                           // a good one
      {901, TestWav(2205).substr(0, 30)},             // cut inside the header
      {902, TestWav(10, 100000)},                     // data cut short of its claim
      {903, "RIFF....WAVEjunkjunkjunkjunkjunkjunk"},  // a header of nothing
      {904, std::string(3000, 'x')},                  // not a WAV at all
      {905, ""},                                      // empty
  };
  for (const auto& [v, bytes] : files) {
    std::ofstream(dir + VoiceFileName(v), std::ios::binary) << bytes;
  }
  Sound sound(SoundFields{platform, patterns, config, mode, musicPlaying, nullptr});
  EXPECT_TRUE(sound.PlayVoice(900));
  EXPECT_FALSE(sound.PlayVoice(901));
  sound.PlayVoice(902);  // may play what there is; must not crash
  EXPECT_FALSE(sound.PlayVoice(903));
  EXPECT_FALSE(sound.PlayVoice(904));
  EXPECT_FALSE(sound.PlayVoice(905));
  EXPECT_FALSE(sound.PlayVoice(906));  // missing
  for (int id = 0; id <= kHighestEffect; ++id) EXPECT_TRUE(sound.PlayEffect(id)) << id;
  EXPECT_TRUE(sound.PlayVoice(900));  // the channel still works
  for (const auto& [v, bytes] : files) std::remove((dir + VoiceFileName(v)).c_str());
}

TEST_F(SdlSoundTest, ComposedMusicOpensThroughFluidSynth) {
  bool soundfont = false;
  std::error_code ec;
  for (const auto& e : std::filesystem::directory_iterator("/usr/share/sounds/sf2", ec))
    soundfont |= e.path().filename().string().find("TimGM6mb") != std::string::npos;
  if (!soundfont) GTEST_SKIP() << "no timgm6mb soundfont installed";
  for (int n = 1; n <= 3; ++n)
    EXPECT_TRUE(platform.MusicOpen(std::string(QUILL_MUSIC_DIR) + "/" + MusicFileName(n))) << n;
  platform.MusicPlay();
  platform.MusicPause();
  platform.MusicStop();
  // A damaged piece may open (the synthesiser reads it only when playing) but
  // must not crash; a missing one does not open.
  TestDir dir;
  dir.Write("Quillm1.mid", "MThd but nothing after it");
  platform.MusicOpen(dir.Path() + "Quillm1.mid");
  platform.MusicPlay();
  platform.MusicStop();
  EXPECT_FALSE(platform.MusicOpen(dir.Path() + "Quillm2.mid"));
}

}  // namespace
}  // namespace quill
