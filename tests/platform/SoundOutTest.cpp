// The program's sound output, heard through SDL's disk driver: the one channel
// is mixed over the music, clipped, and a new sound cuts off the one playing.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/sdl/SoundOut.h"

using namespace quill;

namespace {

// The low n bytes of v, least significant first, as RIFF stores its fields: Le(22050, 4) gives the
// hex bytes 22 56 00 00.
std::string Le(uint32_t v, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return s;
}

// A 16-bit PCM WAV holding `frames` frames of one constant sample value.
std::string ConstantWav(int16_t value, uint32_t frames, int channels, uint32_t rate) {
  std::string data;
  for (uint32_t i = 0; i < frames * static_cast<uint32_t>(channels); ++i)
    data += Le(static_cast<uint16_t>(value), 2);
  // Bytes in one frame, 4 for stereo. The RIFF length below starts from 36: 4 for WAVE, 24 for the
  // fmt chunk with its header and 8 for the data header.
  const auto block = static_cast<uint32_t>(2 * channels);
  return "RIFF" + Le(36 + static_cast<uint32_t>(data.size()), 4) + "WAVE" + "fmt " + Le(16, 4) +
         Le(1, 2) + Le(static_cast<uint32_t>(channels), 2) + Le(rate, 4) + Le(rate * block, 4) +
         Le(block, 2) + Le(16, 2) + "data" + Le(static_cast<uint32_t>(data.size()), 4) + data;
}

void Constant(void* value, uint8_t* stream, int len) {
  auto* out = reinterpret_cast<int16_t*>(stream);
  for (int i = 0; i < len / 2; ++i) out[i] = *static_cast<int16_t*>(value);
}

class SoundOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // SDL picks its audio driver when the subsystem starts, so a running one is shut down first
    // and the variables are set before the restart.
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    file_ = std::filesystem::temp_directory_path() /
            ("quill-sound-" + std::to_string(::getpid()) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "10", 1);  // a buffer of 46 ms every 10 ms
    // A skip here bypasses the test body but not TearDown, so Close has to cope with a device that
    // never opened.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 || !out_.Open(22050))
      GTEST_SKIP() << "no disk audio driver";
  }
  void TearDown() override {
    out_.Close();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    std::filesystem::remove(file_);
  }
  // Everything written so far, as samples.
  std::vector<int16_t> Heard() {
    // Closing ends the writing, so the file is complete when read. To play more afterwards, a test
    // must open the device again.
    out_.Close();
    std::ifstream in(file_, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return samples;
  }
  static void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
  std::shared_ptr<const SoundClip> Clip(int16_t value, uint32_t frames) {
    // Stereo at 22050 Hz is the format the device was opened for, so the frame count survives
    // loading. The WAV string dies on return, so the clip must not point into it.
    const std::string wav = ConstantWav(value, frames, 2, 22050);
    return out_.Load(reinterpret_cast<const uint8_t*>(wav.data()), wav.size());
  }

  SoundOut out_;
  std::filesystem::path file_;
};

TEST_F(SoundOutTest, TheChannelIsAddedToTheMusicAndClipped) {
  int16_t music = 1000;
  out_.SetMusic(Constant, &music);
  std::shared_ptr<const SoundClip> clip = Clip(2000, 2205);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->Bytes.size(), 2205u * 4);
  out_.Play(clip);
  // About 30 buffers of 46 ms are written meanwhile, some 1.4 s of sound against the clip's 0.1 s.
  Wait(300);
  const std::vector<int16_t> heard = Heard();
  ASSERT_GT(heard.size(), 2205u * 2 * 2);
  size_t both = 0;
  // 1000 of music plus 2000 of clip. Both channels count, so 2205 frames give 4410 such samples;
  // more would mean a repeat, fewer a lost part.
  for (int16_t s : heard) both += s == 3000;
  EXPECT_EQ(both, 2205u * 2) << "the clip plays once, whole, over the music";
  EXPECT_EQ(heard.back(), 1000) << "then the music alone";

  ASSERT_TRUE(out_.Open(22050));
  // 30000 + 10000 = 40000 exceeds the 16-bit limit of 32767. Wrapped, it would become -25536,
  // which the count of negative samples catches.
  music = 30000;
  out_.SetMusic(Constant, &music);
  out_.Play(Clip(10000, 1000));
  Wait(200);
  const std::vector<int16_t> loud = Heard();
  EXPECT_NE(std::find(loud.begin(), loud.end(), 32767), loud.end()) << "clipped, not wrapped";
  EXPECT_EQ(std::count_if(loud.begin(), loud.end(), [](int16_t s) { return s < 0; }), 0);
}

TEST_F(SoundOutTest, ANewSoundCutsOffTheOnePlaying) {
  out_.Play(Clip(2000, 5 * 22050));  // longer than the test
  Wait(150);
  out_.Play(Clip(500, 22050));
  Wait(150);
  out_.Halt();
  Wait(150);
  const std::vector<int16_t> heard = Heard();
  // With no music set, the clips' values arrive unmixed. The first 500 marks the changeover: 2000
  // must occur before it and not after.
  const auto firstB = std::find(heard.begin(), heard.end(), 500);
  ASSERT_NE(firstB, heard.end());
  EXPECT_NE(std::find(heard.begin(), firstB, 2000), firstB);
  EXPECT_EQ(std::find(firstB, heard.end(), 2000), heard.end()) << "the first never comes back";
  EXPECT_EQ(heard.back(), 0) << "halted: silence";
  EXPECT_LT(std::count(heard.begin(), heard.end(), 2000), 5 * 22050 * 2) << "cut off";
}

TEST_F(SoundOutTest, OtherFormatsAreConvertedAndJunkIsRefused) {
  // Mono at 11 025 Hz: twice the frames, two channels each.
  const std::string mono = ConstantWav(1000, 1000, 1, 11025);
  std::shared_ptr<const SoundClip> clip =
      out_.Load(reinterpret_cast<const uint8_t*>(mono.data()), mono.size());
  ASSERT_NE(clip, nullptr);
  // 2000 stereo frames of 4 bytes make 8000 bytes; the margin of 64 lets the resampler differ by
  // 16 frames.
  EXPECT_NEAR(static_cast<double>(clip->Bytes.size()), 2000.0 * 4, 64.0);
  const std::string junk = "RIFF" + Le(100, 4) + "WAVE" + std::string(20, 'x');
  EXPECT_EQ(out_.Load(reinterpret_cast<const uint8_t*>(junk.data()), junk.size()), nullptr);
}

}  // namespace
