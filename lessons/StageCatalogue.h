// The ladder of fifteen stages and the special lessons that run on them, with the state
// that says what is being practised and which problem comes next.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quill {

struct ContentTables;
struct LessonState;
class TRandom;

constexpr int32_t kStageCount = 15;
constexpr int32_t kCreditsStage = 14;
// Problem numbers run 1..255; flags and marks are indexed by problem number.
constexpr int32_t kMaxProblems = 255;
// Progress marks exist for problems 1..20 only, also on the 74-problem credits stage.
constexpr int32_t kProgressMarks = 20;
constexpr int32_t kLessonProblems = 20;

// LessonKind values.
constexpr int32_t kRegularStage = -200;
constexpr int32_t kTrainingFromHelp = -10;
constexpr int32_t kTrainingFromWeak = -9;
constexpr int32_t kFingerLessonFirst = 21;  // 21..28: fingers 0..7
constexpr int32_t kFingerLessonLast = 28;
constexpr int32_t kRevengeLesson = 30;
// Weak-twelve lessons are measure * 10 + category.
constexpr int32_t kWeakMeasureAccuracy = 0;
constexpr int32_t kWeakMeasureSpeed = 1;
constexpr int32_t kWeakLetters = 0;
constexpr int32_t kWeakSingleKana = 1;
constexpr int32_t kWeakCompoundKana = 2;
constexpr int32_t kWeakSymbols = 3;

// One constant stage record. Texts are UTF-8.
struct StageEntry {
  std::string_view Name;  // first label line, e.g. "01　ＷＡＲＭＵＰ　　(直接クリック)"
  std::string_view Description;  // second label line
  std::string_view Sample;
  uint8_t RomajiStage;   // 1 = typed as romaji, 0 = key by key
  uint8_t Symbols;       // symbol and sentence stages
  uint8_t Announce;      // 1 = free text or fully random problems
  uint8_t Partner;       // stage of the other input kind, for the history window's training
  uint8_t ProblemCount;  // 20, or 74 on the credits stage
};

const std::array<StageEntry, kStageCount>& StageEntries();
// Record of a stage; stages outside 0..14 (the -1 of program start) read as stage 0.
const StageEntry& StageEntryOf(int32_t stage);

// The two-line list label, lines joined by CR LF.
std::string StageLabel(int32_t stage);
// The hint text over a stage-list row (its title is the label): the quoted sample line
// and the mouse lines, joined by CR LF.
std::string StageListHint(int32_t stage);
// The hint title of a special lesson's control (two lines joined by CR LF); empty for the
// regular stage and the history window's training.
std::string LessonLabel(int32_t lessonKind);

// What is being practised; lives only in memory.
struct StageState {
  int32_t CurrentStage = -1;  // -1 until a stage is chosen
  int32_t LessonKind = kRegularStage;
  int32_t ProblemNumber = 0;
  std::array<bool, kMaxProblems + 1> Cleared{};  // by problem number 1..255
};

inline bool SpecialLessonRuns(const StageState& s) {
  return s.LessonKind > -100;
}

// Makes the stage current for a fresh run from problem 1 and moves its content positions.
// The problem cycle then empties its gauges, progress marks and run tallies and generates
// and presents problem 1.
void EnterStage(LessonState& lessons, const ContentTables& tables, TRandom& random, int32_t stage);

int32_t ProblemCount(const StageState& s);

// Moves to the next problem to type. False when the stage or lesson is finished.
bool NextProblem(LessonState& lessons, const ContentTables& tables, TRandom& random);

// Back (-1) / Next (+1): false at the ends. On a change the stage becomes current at once
// (EnterStage follows after the list's scroll animation), and a change made while the
// typing screen shows returns to the regular stage.
bool StepStage(StageState& s, int32_t delta, bool onTypingScreen);
// Jumps to a stage chosen in the list; false for an index outside 0..14.
bool ChooseStage(StageState& s, int32_t stage, bool onTypingScreen);

// The heroine's two announcement lines before the first problem.
struct StageAnnouncement {
  int32_t InputLine;  // 510 romaji, 511 keys, 512 keys with symbols
  int32_t KindLine;   // 520 / 521 by the stage's announcement kind, 522 in a special lesson
};
StageAnnouncement AnnouncementLines(const StageState& s);

// Progress mark slot (0..19) of a problem number, or -1 for problems without one.
inline int32_t ProgressMarkOf(int32_t problemNumber) {
  return problemNumber >= 1 && problemNumber <= kProgressMarks ? problemNumber - 1 : -1;
}

}  // namespace quill
