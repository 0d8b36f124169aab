// The player's settings, kept in Quill.ini in the data folder. Plain values;
// the controls that show and change them apply them after loading.
#pragma once

#include <string>
#include <string_view>

#include "platform/Platform.h"

namespace quill {

constexpr int kVoiceSpeedMin = -30;
constexpr int kVoiceSpeedMax = 30;
constexpr int kFontStyleMax = 9;  // at most nine installed faces, 0 the embedded one
constexpr int kLimitLevelMax = 3;
constexpr size_t kAddressMaxBytes = 150;  // Shift_JIS bytes of each ranking-text address

struct Settings {
  int VoiceSpeed = 0;           // "FSpeed", -30..30
  bool QuestionVoiceOn = true;  // "b_0"
  bool AnswerVoiceOn = true;    // "b_1"
  bool MusicOn = true;          // "b_2"
  bool GaugeReactionOn = true;  // "b_3"
  bool SpellSupportOn = true;   // "FSpell"
  int MiniFont = 1;             // 0..9; the font list narrows it further
  int GreatFont = 1;            // 0..9
  int LimitLevel = 1;           // 0..3

  // The three addresses printed at the end of the ranking text.
  std::string RankingMail = "ranking@quill.example";
  std::string CircleAddress = "https://quill.example/circle/";
  std::string RankingPage = "https://quill.example/ranking/";

  // Found beside the program when the settings are loaded; not saved.
  bool VoiceStartPresent = false;  // z98.wav
  bool VoiceFirstPresent = false;  // z001.wav
  bool VoiceLastPresent = false;   // z073.wav
};

extern Settings ProgramSettings;

constexpr const char* kSettingsFileName = "Quill.ini";
constexpr size_t kMaxSettingsFileBytes = 64u << 10;

// Brings every value into its range (a font style out of range means the
// embedded design, like an uninstalled face); an address loses line ends,
// characters Shift_JIS cannot hold, and whatever passes its byte limit.
void ClampSettings(Settings& s);

// Parses the INI text: section "Quill", keys case-insensitive, the first of a
// repeated key wins; a missing or unreadable key keeps its default.
Settings ParseSettings(std::string_view bytes);
// The INI text in the layout the program writes (Shift_JIS, CR LF).
std::string FormatSettings(const Settings& s);

// Reads Quill.ini (defaults when it is missing), clamps, and notes which voice
// files are present.
void LoadSettings(Platform& platform, Settings& s);
bool SaveSettings(Platform& platform, const Settings& s);

}  // namespace quill
