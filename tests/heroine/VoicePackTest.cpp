// The generated voice pack against the program: every voice file the program
// can ask for is in it, decodes as the program's format, is not silent and has
// the pack's level; a heroine line ends before her lip string does; the pack
// names its files as the program does; and with the pack beside the program a
// problem is read aloud file by file.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/QuillMainU.h"
#include "heroine/HeroineLines.h"
#include "heroine/SoundFixture.h"
#include "tools/headless/Driver.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

constexpr int kLowestVoice = -100;
constexpr int kHighestVoice = 998;
constexpr double kFrameSeconds = 0.05;

bool HavePack() {
  return std::string(QUILL_VOICE_PACK_DIR).size() > 0;
}

std::filesystem::path PackFile(const std::string& name) {
  return std::filesystem::path(QUILL_VOICE_PACK_DIR) / name;
}

// The texts file: its directives and the kind of every entry.
struct Texts {
  std::map<std::string, std::string> Settings;
  std::map<int, std::string> Kinds;
};

Texts ReadTexts() {
  Texts t;
  std::ifstream in(QUILL_VOICE_TEXTS);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    if (line[0] == '@') {
      const size_t space = line.find(' ');
      t.Settings[line.substr(1, space - 1)] = line.substr(space + 1);
      continue;
    }
    std::istringstream fields(line);
    std::string number, kind;
    std::getline(fields, number, '\t');
    std::getline(fields, kind, '\t');
    t.Kinds[std::stoi(number)] = kind;
  }
  return t;
}

struct Decoded {
  bool Ok = false;
  std::string Problem;
  double Seconds = 0;
  double PeakDb = -200;
  double LevelDb = -200;  // RMS over the whole file
};

// Decoded by SDL, as the program's mixer decodes it.
Decoded Decode(const std::filesystem::path& path) {
  Decoded d;
  SDL_AudioSpec format{};
  Uint8* buffer = nullptr;
  Uint32 bytes = 0;
  if (SDL_LoadWAV(path.c_str(), &format, &buffer, &bytes) == nullptr) {
    d.Problem = SDL_GetError();
    return d;
  }
  if (format.freq != 22050 || format.format != AUDIO_S16LSB || format.channels != 1) {
    d.Problem = std::to_string(format.freq) + " Hz, format " + std::to_string(format.format) +
                ", " + std::to_string(format.channels) + " channel(s)";
  } else {
    const auto* samples = reinterpret_cast<const int16_t*>(buffer);
    const size_t n = bytes / 2;
    double peak = 0, sum = 0;
    for (size_t i = 0; i < n; ++i) {
      const double x = samples[i] / 32768.0;
      peak = std::max(peak, std::abs(x));
      sum += x * x;
    }
    d.Ok = n > 0;
    d.Seconds = static_cast<double>(n) / 22050;
    if (peak > 0) d.PeakDb = 20 * std::log10(peak);
    if (sum > 0) d.LevelDb = 10 * std::log10(sum / static_cast<double>(n));
  }
  SDL_FreeWAV(buffer);
  return d;
}

// The heroine lines: the numbers of the line table (their lip strings differ
// from the default one, or they have none) and the greeting, which owns the default.
std::vector<int> LineNumbers() {
  std::vector<int> lines;
  const auto fallback = LipStringOf(line::kGreeting);
  for (int n = kLowestVoice; n <= kHighestVoice; ++n) {
    const auto lips = LipStringOf(n);
    if (!lips || *lips != *fallback || n == line::kGreeting) lines.push_back(n);
  }
  return lines;
}

class VoicePackTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!HavePack()) GTEST_SKIP() << "no voice pack was built (espeak-ng or sox missing)";
  }
  // The main window in `d`, run through its opening to the first problem.
  void Start(const TestDir& d) {
    driver = std::make_unique<Driver>(d.Path(), 7u);
    driver->Start();
    for (int i = 0; i < 600 && driver->Main().ScreenMode != 1; ++i) driver->Frames(1);
    ASSERT_EQ(driver->Main().ScreenMode, 1);
    sound = &driver->Main().Audio();
  }
  void Run(const std::string& script) {
    std::string error;
    ASSERT_TRUE(driver->RunScript(script, error)) << error;
  }
  std::set<std::string> VoicesPlayed() const {
    std::set<std::string> names;
    for (const auto& s : driver->Platform.Sounds)
      if (s.What == "voice") names.insert(s.Name);
    return names;
  }

  std::unique_ptr<Driver> driver;
  Sound* sound = nullptr;
};

TEST_F(VoicePackTest, EveryVoiceTheProgramCanAskForIsInThePackAndSoundsRight) {
  // Beside the program, a file for every voice number there is: whatever the
  // program asks for, it plays, and the sound log shows it.
  TestDir everything;
  std::map<std::string, int> numberOf;
  for (int v = kLowestVoice; v <= kHighestVoice; ++v) {
    everything.Write(VoiceFileName(v), TestWav(220));
    numberOf[VoiceFileName(v)] = v;
  }
  Start(everything);  // the greeting and the stage introduction
  ASSERT_TRUE(sound->QuestionVoiceActive());
  ProgramSettings.VoiceSpeed = 0;
  // Every unit spoken, then a long-vowel mark after it (pairs speak two halves,
  // ー after a kana its long vowel).
  for (int c = 0; c < kUnitCount; ++c) {
    sound->SayCharacter(c);
    driver->Frames(3);
    sound->SayCharacter(*UnitOfCharacter(u'ー'));
    driver->Frames(3);
  }
  // Her fixed short voices, through the keys: start typing, leave, free mode,
  // Retry, free mode again and END.
  Run("key SPACE\nframes 2\nkey ESCAPE\nframes 2\nkey RETURN\nkey A\nkey RETURN\nframes 30\n"
      "key RETURN\nkey A\nkey SPACE\nframes 30");
  std::set<std::string> wanted = VoicesPlayed();
  const std::vector<int> lines = LineNumbers();
  for (int n : lines) wanted.insert(VoiceFileName(n));
  for (int v : {-3, -4, -5, 48, 500}) EXPECT_TRUE(wanted.count(VoiceFileName(v))) << v;
  EXPECT_TRUE(wanted.count(VoiceFileName(-16)) && wanted.count(VoiceFileName(-11)))
      << "the long vowels a and n";

  const Texts texts = ReadTexts();
  const double level = std::stod(texts.Settings.at("level"));
  const double ceiling = std::stod(texts.Settings.at("ceiling"));
  for (const std::string& name : wanted) {
    const int v = numberOf.at(name);
    SCOPED_TRACE(name + " (voice " + std::to_string(v) + ")");
    const Decoded d = Decode(PackFile(name));
    if (!d.Ok) {
      ADD_FAILURE() << "does not decode: " << d.Problem;
      continue;
    }
    EXPECT_GT(d.PeakDb, -30.0) << "silent";
    EXPECT_NEAR(d.LevelDb, level, 1.0);
    EXPECT_LT(d.PeakDb, ceiling + 0.01);
    EXPECT_GT(d.Seconds, 0.08);
    EXPECT_LT(d.Seconds, 3.5);
    const auto lips = LipStringOf(v);
    if (texts.Kinds.count(v) && texts.Kinds.at(v) == "line" && lips) {
      // Spoken within her lip string plus the frame the next step waits, so
      // the sequence that follows does not cut her off; and long enough to
      // fill most of what her lips say.
      const size_t voiced = lips->find_last_not_of(' ') + 1;
      EXPECT_LE(d.Seconds, (static_cast<double>(lips->size()) + 1) * kFrameSeconds);
      EXPECT_GE(d.Seconds, 0.7 * static_cast<double>(voiced) * kFrameSeconds);
    }
  }
}

TEST_F(VoicePackTest, FileNamesFollowTheVoiceNumbers) {
  std::map<int, std::string> files;
  std::ifstream in(QUILL_VOICE_MANIFEST);
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::string number, file;
    std::getline(fields, number, '\t');
    std::getline(fields, file, '\t');
    files[std::stoi(number)] = file;
  }
  const struct {
    int v;
    const char* name;
  } cases[] = {{-1, "z000.wav"}, {-2, "z99.wav"},  {-3, "z98.wav"},  {-5, "z96.wav"},
               {-16, "z85.wav"}, {-28, "z73.wav"}, {-31, "z70.wav"}, {0, "z001.wav"},
               {72, "z073.wav"}, {590, "z591.wav"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(files.count(c.v)) << c.v;
    EXPECT_EQ(files[c.v], c.name) << c.v;
    EXPECT_EQ(VoiceFileName(c.v), c.name) << c.v;
    EXPECT_TRUE(std::filesystem::exists(PackFile(c.name))) << c.name;
  }
}

TEST_F(VoicePackTest, ProblemIsReadAloudFromThePackInOrder) {
  TestDir beside;
  for (const auto& f : std::filesystem::directory_iterator(QUILL_VOICE_PACK_DIR))
    std::filesystem::copy_file(f.path(), beside.Path() + f.path().filename().string());
  Start(beside);
  ASSERT_TRUE(sound->VoicePackComplete());
  ProgramSettings.VoiceSpeed = 0;
  const std::string dumped = beside.Path() + "dump.json";
  Run("dump " + dumped + "\nproblem romaji きゃく\nframes 80\ndump " + dumped);
  std::ifstream in(dumped);
  const nlohmann::json dump = nlohmann::json::parse(in);
  std::vector<std::pair<std::string, int>> voices;
  for (const auto& s : dump["sounds"])
    if (s["what"] == "voice") voices.emplace_back(s["name"], s["tick"].get<int>());
  ASSERT_EQ(voices.size(), 4u);
  // き (unit 88), then ゃ (145) two frames later, く (101) a character step of
  // 31 frames after き, and 空 (48) after the end mark, a step later again.
  const int t0 = voices[0].second;
  const std::vector<std::pair<std::string, int>> expected = {
      {"z089.wav", t0}, {"z146.wav", t0 + 100}, {"z102.wav", t0 + 1550}, {"z049.wav", t0 + 3100}};
  EXPECT_EQ(voices, expected);
  for (const auto& [name, tick] : voices) EXPECT_TRUE(Decode(PackFile(name)).Ok) << name;
}

}  // namespace
}  // namespace quill
