// A matcher with nothing attached, for tools and tests that check the matcher from
// outside: set a problem, press keys, and read what each key did.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "typing/RomajiMatcher.h"

namespace quill {

// What one key press did.
struct KeyReport {
  int virtualKey = 0;
  bool shift = false;
  std::optional<int> keyIndex;  // none for keys without a key index (Space, Enter, F1 ...)
  bool judged = false;          // the key reached JudgeKey while typing ran
  bool hit = false;
  std::vector<Commit> commits;  // in order, synthetic ん and っ commits included
  int missUnit = -1;            // the unit charged with the miss, -1 on a hit
};

struct PreferredFormChange {
  int unit = 0;
  int oldSlot = 0;
  int newSlot = 0;
};

// Builds one KeyReport per judged key from a matcher's notifications. Attach it with
// RomajiMatcher::SetListener to watch the real program (the virtual key is left 0 for
// the caller to fill in), or use it as the observer of a bare matcher.
class KeyReportRecorder : public TypingObserver {
 public:
  // The reports of the keys judged since the last call, in order.
  std::vector<KeyReport> TakeReports();
  // The habit changes since the last call.
  std::vector<PreferredFormChange> TakePreferredFormChanges();

  void OnCommit(const Commit& commit) override;
  void OnMiss(int unit, int wrongKey) override;
  void OnPreferredFormChanged(int unit, int oldSlot, int newSlot) override;
  void OnKeyJudged(int keyIndex, bool shift, bool hit) override;

 private:
  KeyReport pending_;
  std::vector<KeyReport> reports_;
  std::vector<PreferredFormChange> changes_;
};

class MatcherSession {
 public:
  // The habits are program-wide; the session reads and updates the caller's.
  explicit MatcherSession(RomajiHabits& habits) : habits_(habits), matcher_(habits, recorder_) {}

  // Presents the problem (cut into units) and starts typing it at once, in guided
  // typing or free mode.
  void SetProblem(TextView problem, ProblemKind kind, JudgeMode mode = JudgeMode::Typing,
                  std::uint32_t nowMs = 0);
  void SetProblemUtf8(std::string_view problem, ProblemKind kind,
                      JudgeMode mode = JudgeMode::Typing, std::uint32_t nowMs = 0);
  // One key by its virtual-key code, as the keyboard delivers it.
  KeyReport PressKey(int virtualKey, bool shift, std::uint32_t nowMs);
  // One key by key index 0..71.
  KeyReport PressKeyIndex(int keyIndex, bool shift, std::uint32_t nowMs);

  int UnitPosition() const { return matcher_.UnitPosition(); }
  bool EndReached() const { return matcher_.EndReached(); }
  bool Ended() const { return matcher_.Ended(); }
  bool NNFlag() const { return habits_.NNFlag != 0; }
  const RomajiHabits& Habits() const { return habits_; }
  const RomajiMatcher& Matcher() const { return matcher_; }
  // The habit changes since the last call.
  std::vector<PreferredFormChange> TakePreferredFormChanges() {
    return recorder_.TakePreferredFormChanges();
  }

 private:
  RomajiHabits& habits_;
  KeyReportRecorder recorder_;
  RomajiMatcher matcher_;
};

// {"vk":..,"shift":..,"hit":..,"commits":[[display,completion,unit],..],"miss_unit":..}
// with UTF-8 texts, for the headless driver's dump.
std::string KeyReportJson(const KeyReport& report);

}  // namespace quill
