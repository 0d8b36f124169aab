// The romaji input matcher: judges one key index at a time against the unit being
// typed, accepting every romaji form of it, and reports hits, misses and completed
// units. It owns no screen: everything a judged keystroke changes elsewhere (board,
// records, keyboard image, sound, screen mode) leaves through TypingObserver.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "typing/Alphabet.h"
#include "typing/Text.h"
#include "typing/UnitList.h"

namespace quill {

// How the current problem is typed (the stage's RomajiStage flag).
enum class ProblemKind : std::uint8_t { KeyByKey = 0, Romaji = 1 };
// Guided typing (screen mode 2) or free mode (screen mode 3).
enum class JudgeMode : std::uint8_t { Typing, Free };

// The typed text stops growing here (Shift_JIS bytes), leaving room for the closing 空.
inline constexpr std::size_t kTypedTextLimitBytes = 252;

// One CommitKeystroke: the glyphs drawn on the typed line, the kana (or glyph) the
// keystroke completed (empty when none) and the unit it stands for.
struct Commit {
  Text display;
  Text completion;
  int unit = 0;
};

// The matcher's way out. Defaults do nothing, so a test or a tool overrides only what
// it watches. The calls of one commit come in this order: OnCommit, DrawTypedGlyphs,
// RecordFingerStroke, DrawKanaCell, RecordUnitCompleted, then PlayClick or SayCharacter.
class TypingObserver {
 public:
  virtual ~TypingObserver() = default;

  // A commit is about to be drawn, recorded and sounded.
  virtual void OnCommit(const Commit& /*commit*/) {}
  // One typed cell per glyph of a non-empty display; false when the board has no room,
  // which ends typing and skips the rest of this and every later commit.
  virtual bool DrawTypedGlyphs(TextView /*display*/, int /*unit*/) { return true; }
  // Every commit, with the milliseconds since the previous one on the finger clock.
  // The records ignore an empty display and "　" (synthetic ん and っ commits).
  virtual void RecordFingerStroke(TextView /*display*/, std::uint32_t /*intervalMs*/) {}
  // The kana cell of a completion; false when the board has no room (as above).
  virtual bool DrawKanaCell(TextView /*completion*/, int /*unit*/) { return true; }
  // A completed unit and its speed sample (ms per keystroke, unclamped); unit 47 comes
  // as 38. The records store it and the board draws the result under the kana cell.
  virtual void RecordUnitCompleted(int /*unit*/, std::uint32_t /*sampleMs*/) {}
  // With the answer voice active the completed unit is spoken, otherwise every commit clicks.
  virtual bool AnswerVoiceActive() const { return false; }
  virtual void PlayClick() {}
  virtual void SayCharacter(int /*unit*/) {}

  // A wrong key while `unit` was being typed (ん for a ShortN, っ for a DoubleTsu).
  virtual void OnMiss(int /*unit*/, int /*wrongKey*/) {}
  // A hit in guided typing: the board's wrong-key alternation resets and the keyboard
  // highlights the next key (NextKeyHint) for this position and buffer length.
  virtual void OnHit(int /*unitPosition*/, int /*bufferLength*/) {}
  // A key in free mode: the keyboard shows it.
  virtual void ShowFingerHint(int /*keyIndex*/, bool /*shift*/) {}
  // The player's habit for a unit changed.
  virtual void OnPreferredFormChanged(int /*unit*/, int /*oldSlot*/, int /*newSlot*/) {}
  // The EndMark was reached or the board ran out: the problem waits (screen mode 4).
  virtual void OnTypingEnded() {}
  // Last of every judged keystroke: its key and verdict (always a hit in free mode).
  virtual void OnKeyJudged(int /*keyIndex*/, bool /*shift*/, bool /*hit*/) {}
};

// The key the keyboard image highlights next; nothing at the end of the problem, at 空
// and at 実 (the plain keyboard picture).
struct KeyHint {
  int keyIndex = 0;
  bool shift = false;
};
std::optional<KeyHint> NextKeyHint(const std::vector<UnitCell>& cells, int unitPosition,
                                   int bufferLength, const RomajiHabits& habits);

class RomajiMatcher {
 public:
  RomajiMatcher(RomajiHabits& habits, TypingObserver& observer)
      : habits_(habits), observer_(observer) {}

  // Presenting a problem: cuts it and resets the unit position, the buffer, the
  // doubling guard, the typed text and the end state. Typing waits for StartTyping.
  const std::vector<UnitCell>& BuildUnitList(TextView problem, ProblemKind kind);
  // Space (guided typing) or Enter (free mode) in the ready state: both clocks := now.
  void StartTyping(JudgeMode mode, std::uint32_t nowMs);
  // One keystroke (key index 0..71). True for a hit; false for a miss, and for a key
  // that comes while typing is not running (it is ignored).
  bool JudgeKey(int keyIndex, bool shift, std::uint32_t nowMs);

  // A second observer that hears OnCommit, OnMiss, OnPreferredFormChanged,
  // OnTypingEnded and OnKeyJudged besides the main one (tools watch the real program
  // through it); nullptr to stop.
  void SetListener(TypingObserver* listener) { listener_ = listener; }

  // The shared rules, public for the problem cycle and for tests.
  void UpdatePreferredForm(const std::uint8_t* prefix, int length, int unit, int slot);

  const std::vector<UnitCell>& Units() const { return cells_; }
  int UnitPosition() const { return position_; }
  // The entry being typed, or the EndMark past the end of the list.
  int CurrentEntry() const;
  bool Running() const { return started_ && !ended_; }
  // Typing reached the EndMark or the board ran out.
  bool Ended() const { return ended_; }
  bool EndReached() const { return ended_ && !boardFull_; }
  bool BoardFull() const { return boardFull_; }
  ProblemKind Kind() const { return kind_; }
  JudgeMode Mode() const { return mode_; }
  Text RomajiBuffer() const;
  int BufferLength() const { return bufferLength_; }
  int KeyCount() const { return keyCount_; }
  bool DoublingGuard() const { return doublingGuard_; }
  const Text& CompletionText() const { return completion_; }
  const Text& TypedText() const { return typedText_; }
  // The problem cycle closes the typed text with 空 or 実; kept within kMaxTextBytes.
  void AppendToTypedText(TextView text);
  std::uint32_t UnitReferenceTime() const { return unitReference_; }
  std::uint32_t FingerClock() const { return fingerClock_; }
  const RomajiHabits& Habits() const { return habits_; }

 private:
  struct FormMatch {
    bool matched = false;
    bool completed = false;
    int slot = 0;
    int formLength = 0;
  };

  bool JudgeRomaji(int key);
  bool JudgeKeyByKey(int key);
  void JudgeFreeRomaji(int key, bool shift);
  void JudgeFreeKeyByKey(int key, bool shift);
  FormMatch TryForms(int unit);
  bool PrefixMatches(const RomajiForm& candidate) const;
  void CommitKeystroke(TextView display, TextView completion, int unit);
  void AdvanceUnit();
  void RestartBuffer(int key);
  void AppendKey(int key);
  void EndTyping(bool boardFull);
  void SetPreferredForm(int unit, int slot);
  int EntryAt(int position) const;
  void ReportMiss(int unit, int key);

  RomajiHabits& habits_;
  TypingObserver& observer_;
  TypingObserver* listener_ = nullptr;

  std::vector<UnitCell> cells_;
  ProblemKind kind_ = ProblemKind::Romaji;
  JudgeMode mode_ = JudgeMode::Typing;
  int position_ = 0;
  std::array<std::uint8_t, 8> buffer_{};
  int bufferLength_ = 0;
  std::uint16_t keyCount_ = 0;
  bool doublingGuard_ = false;
  bool started_ = false;
  bool ended_ = false;
  bool boardFull_ = false;
  bool endNotified_ = false;
  Text completion_;
  Text typedText_;
  std::size_t typedBytes_ = 0;

  // Times in ms of the system tick counter, compared by unsigned subtraction.
  std::uint32_t now_ = 0;
  std::uint32_t previousKeyTime_ = 0;  // the keystroke before the current one
  std::uint32_t fingerClock_ = 0;
  std::uint32_t unitReference_ = 0;
};

}  // namespace quill
