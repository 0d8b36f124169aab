// Quill.ini: every value read is within its range, and the settings written
// and read back are the same settings.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "records/Settings.h"
#include "records/ShiftJis.h"

using namespace quill;

namespace {
// Parses arbitrary bytes as settings, checks the range of each number and the length of each
// address, then formats and parses again and compares by Same. A field left out of this comparison
// would have its round trip unchecked, so a new setting needs a line here.
bool Same(const Settings& a, const Settings& b) {
  return a.VoiceSpeed == b.VoiceSpeed && a.QuestionVoiceOn == b.QuestionVoiceOn &&
         a.AnswerVoiceOn == b.AnswerVoiceOn && a.MusicOn == b.MusicOn &&
         a.GaugeReactionOn == b.GaugeReactionOn && a.SpellSupportOn == b.SpellSupportOn &&
         a.MiniFont == b.MiniFont && a.GreatFont == b.GreatFont && a.LimitLevel == b.LimitLevel &&
         a.RankingMail == b.RankingMail && a.CircleAddress == b.CircleAddress &&
         a.RankingPage == b.RankingPage;
}
}  // namespace

// There is no failure result to test: ParseSettings returns usable settings for any bytes, so the
// ranges must hold every time.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const Settings s = ParseSettings({reinterpret_cast<const char*>(data), size});
  FUZZ_CHECK(s.VoiceSpeed >= kVoiceSpeedMin && s.VoiceSpeed <= kVoiceSpeedMax);
  FUZZ_CHECK(s.MiniFont >= 0 && s.MiniFont <= kFontStyleMax);
  FUZZ_CHECK(s.GreatFont >= 0 && s.GreatFont <= kFontStyleMax);
  FUZZ_CHECK(s.LimitLevel >= 0 && s.LimitLevel <= kLimitLevelMax);
  for (const std::string* a : {&s.RankingMail, &s.CircleAddress, &s.RankingPage}) {
    // The limit counts Shift_JIS bytes, not the UTF-8 bytes the string holds.
    FUZZ_CHECK(Utf8ToSjis(*a).size() <= kAddressMaxBytes);
    FUZZ_CHECK(a->find('\n') == std::string::npos && a->find('\r') == std::string::npos);
  }
  FUZZ_CHECK(Same(ParseSettings(FormatSettings(s)), s));
  return 0;
}
