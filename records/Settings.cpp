#include "records/Settings.h"

#include <ini.h>
#include <strings.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <set>

#include "records/ShiftJis.h"

namespace quill {

Settings ProgramSettings{};

namespace {

constexpr const char* kSection = "Quill";

// A whole decimal integer, as the INI reader of the program takes it; anything
// else keeps the default.
bool ParseInt(std::string_view text, int& out) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return false;
  int v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  out = v;
  return true;
}

// An address on one line without control characters, surrounding blanks or an
// inline comment, short enough for a line of the INI reader, so that it reads
// back as written.
std::string Address(std::string_view text) {
  auto clean = [](std::string_view in) {
    std::string s;
    for (char c : in)
      if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) s.push_back(c);
    const size_t first = s.find_first_not_of(' ');
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
  };
  std::string s = clean(text);
  // The reader takes a ";" after a blank for the start of a comment, so what
  // follows would be gone at the next start: it is no part of the value.
  for (size_t i = 1; i < s.size(); ++i) {
    if (s[i] == ';' && s[i - 1] == ' ') {
      s = clean(s.substr(0, i));
      break;
    }
  }
  const std::string sjis = Utf8ToSjis(s);
  if (sjis.size() <= kAddressMaxBytes && SjisToUtf8(sjis) == s) return s;
  return clean(SjisToUtf8(SjisPrefix(sjis, kAddressMaxBytes)));
}

struct ParseState {
  Settings Values;
  std::set<std::string> Seen;  // lower-case keys already taken
};

int OnValue(void* user, const char* section, const char* name, const char* value) {
  auto& st = *static_cast<ParseState*>(user);
  if (strcasecmp(section, kSection) != 0) return 1;
  std::string key(name);
  std::transform(key.begin(), key.end(), key.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (!st.Seen.insert(key).second) return 1;
  Settings& s = st.Values;
  int v = 0;
  const bool isInt = ParseInt(value, v);
  auto flag = [&](bool& field) {
    if (isInt) field = v != 0;
  };
  auto number = [&](int& field) {
    if (isInt) field = v;
  };
  if (key == "fspeed")
    number(s.VoiceSpeed);
  else if (key == "b_0")
    flag(s.QuestionVoiceOn);
  else if (key == "b_1")
    flag(s.AnswerVoiceOn);
  else if (key == "b_2")
    flag(s.MusicOn);
  else if (key == "b_3")
    flag(s.GaugeReactionOn);
  else if (key == "fspell")
    flag(s.SpellSupportOn);
  else if (key == "minifont")
    number(s.MiniFont);
  else if (key == "greatfont")
    number(s.GreatFont);
  else if (key == "limitlevel")
    number(s.LimitLevel);
  else if (key == "rankingmail")
    s.RankingMail = SjisToUtf8(value);
  else if (key == "circleaddress")
    s.CircleAddress = SjisToUtf8(value);
  else if (key == "rankingpage")
    s.RankingPage = SjisToUtf8(value);
  return 1;
}

}  // namespace

void ClampSettings(Settings& s) {
  s.VoiceSpeed = std::clamp(s.VoiceSpeed, kVoiceSpeedMin, kVoiceSpeedMax);
  if (s.MiniFont < 0 || s.MiniFont > kFontStyleMax) s.MiniFont = 0;
  if (s.GreatFont < 0 || s.GreatFont > kFontStyleMax) s.GreatFont = 0;
  s.LimitLevel = std::clamp(s.LimitLevel, 0, kLimitLevelMax);
  s.RankingMail = Address(s.RankingMail);
  s.CircleAddress = Address(s.CircleAddress);
  s.RankingPage = Address(s.RankingPage);
}

Settings ParseSettings(std::string_view bytes) {
  ParseState st;
  const std::string text(bytes);  // the parser wants a terminated string
  // A line error only drops that line; the values read stand.
  ini_parse_string(text.c_str(), OnValue, &st);
  ClampSettings(st.Values);
  return st.Values;
}

std::string FormatSettings(const Settings& in) {
  Settings s = in;
  ClampSettings(s);
  std::string out = "[Quill]\r\n";
  auto line = [&](const char* key, const std::string& value) {
    out += key;
    out += '=';
    out += value;
    out += "\r\n";
  };
  auto b = [](bool v) { return std::string(v ? "1" : "0"); };
  line("FSpeed", std::to_string(s.VoiceSpeed));
  line("b_0", b(s.QuestionVoiceOn));
  line("b_1", b(s.AnswerVoiceOn));
  line("b_2", b(s.MusicOn));
  line("b_3", b(s.GaugeReactionOn));
  line("FSpell", b(s.SpellSupportOn));
  line("MiniFont", std::to_string(s.MiniFont));
  line("GreatFont", std::to_string(s.GreatFont));
  line("LimitLevel", std::to_string(s.LimitLevel));
  line("RankingMail", Utf8ToSjis(s.RankingMail));
  line("CircleAddress", Utf8ToSjis(s.CircleAddress));
  line("RankingPage", Utf8ToSjis(s.RankingPage));
  return out;
}

void LoadSettings(Platform& platform, Settings& s) {
  const std::string path = platform.DataDir() + kSettingsFileName;
  std::string bytes;
  if (platform.FileExists(path) && platform.ReadFile(path, bytes, kMaxSettingsFileBytes)) {
    s = ParseSettings(bytes);
  } else {
    s = Settings{};
  }
  // The voices are part of the program, in its own folder.
  const std::string dir = platform.ProgramDir();
  s.VoiceStartPresent = platform.FileExists(dir + "z98.wav");
  s.VoiceFirstPresent = platform.FileExists(dir + "z001.wav");
  s.VoiceLastPresent = platform.FileExists(dir + "z073.wav");
}

bool SaveSettings(Platform& platform, const Settings& s) {
  return platform.WriteFileAtomic(platform.DataDir() + kSettingsFileName, FormatSettings(s));
}

}  // namespace quill
