// The record files in the data folder: reading them at start, writing them at
// exit. Each file fails on its own: a missing file, a read error, a file too
// large to be one of ours, a token that is not a number, a file cut short or
// a value out of its range clears the data that file carries and leaves the
// others alone. Every file is replaced atomically, so an interrupted save
// leaves each file either old or new.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Platform.h"
#include "records/KeystrokeRecords.h"
#include "records/Settings.h"
#include "records/StageScores.h"
#include "typing/Text.h"
#include "typing/UnitList.h"

namespace quill {

enum class RecordFile : int { SA, SB, SP, SE, RC, SR, SS, SZ, T0, T1, T2, T3 };
constexpr int kRecordFileCount = 8;  // SA..SZ
constexpr int kKeySentenceLists = 4;
// Generous bounds: the largest record file the program writes is about 210 KB.
constexpr size_t kMaxRecordFileBytes = 4u << 20;
constexpr size_t kMaxKeySentenceFileBytes = 1u << 20;
const char* RecordFileName(RecordFile file);

using KeySentenceList = std::vector<Text>;  // one key sentence per line
using KeySentenceSet = std::array<KeySentenceList, kKeySentenceLists>;

// What the files carry for other parts of the program.
struct RecordFileState {
  // The typing engine's learnt romaji slot per unit and its NN flag.
  RomajiHabits Habits;
  // The four key-sentence lists and whether they were edited during this run.
  KeySentenceSet KeySentences;
  bool KeySentencesModified = false;
  // Line 1 of the ranking text; empty means the program directory + "quill".
  std::string ExecutablePath;
};

// --- one reader and one writer per file -------------------------------------
// A reader fills its tables when the whole file is good and returns true;
// otherwise it clears exactly the data the file carries and returns false.
bool ReadFingerIntervals(std::string_view bytes, FingerRecordTable& fingers);  // SA
bool ReadFingerOutcomes(std::string_view bytes, FingerRecordTable& fingers);   // SB
bool ReadUnitSpeeds(std::string_view bytes, UnitRecordTable& units);           // SP
bool ReadUnitOutcomes(std::string_view bytes, UnitRecordTable& units);         // SE
bool ReadGrowthRecords(std::string_view bytes, std::array<int32_t, kStageSlots>& dates,
                       GrowthTable& growth);                        // SR
bool ReadLastResults(std::string_view bytes, GrowthTable& growth);  // SS
// SZ: forms outside 0..2 or a flag other than 0 or 1 count as damage; the
// flag reads back in the sense it was written.
bool ReadPreferredForms(std::string_view bytes, RomajiHabits& habits);  // SZ
// A key-sentence file as its list of lines (a final line end adds no line).
KeySentenceList ReadKeySentences(std::string_view bytes);

std::string FormatFingerIntervals(const FingerRecordTable& fingers);
std::string FormatFingerOutcomes(const FingerRecordTable& fingers);
std::string FormatUnitSpeeds(const UnitRecordTable& units);
std::string FormatUnitOutcomes(const UnitRecordTable& units);
std::string FormatGrowthRecords(const std::array<int32_t, kStageSlots>& dates,
                                const GrowthTable& growth);
std::string FormatLastResults(const GrowthTable& growth);
std::string FormatPreferredForms(const RomajiHabits& habits);
std::string FormatKeySentences(const KeySentenceList& lines);

// --- the whole set -----------------------------------------------------------
struct LoadOutcome {
  // Per record file SA..SZ: false when its data started cleared.
  std::array<bool, kRecordFileCount> Loaded{};
  // The ranking text was read but its numbers did not match the integrity numbers.
  bool ScoresTampered = false;
  bool AllLoaded() const;
};

// Reads SA, SB, SP, SE, RC, SR, SS, SZ into the program-wide tables and
// `state`, then the four key-sentence lists (a missing list takes its default).
LoadOutcome LoadRecords(Platform& platform, RecordFileState& state,
                        const KeySentenceSet& defaultKeySentences);

struct SaveOutcome {
  bool Complete = true;                  // every file was written
  bool RankingTextSaved = true;          // QuillRC.txt holds this run's table
  std::vector<std::string> FailedFiles;  // those that keep their earlier content
};

// Writes SA, SB, SP, SE; merges the best scores and recomputes the totals;
// writes RC, SR together with SS, SZ, and the key-sentence files when they
// were edited. Every file is saved on its own, so one that cannot be written
// loses only its own new data; SR and SS are replaced both or neither.
SaveOutcome SaveRecords(Platform& platform, const RecordFileState& state, const Settings& settings);

// Start of the program: the settings, then every record file.
LoadOutcome LoadAtStart(Platform& platform, Settings& settings, RecordFileState& state,
                        const KeySentenceSet& defaultKeySentences);

// End of the program: the settings, then the records; then, when leaving from
// the score screen and the ranking text was written, it is opened. A settings
// file that cannot be written does not keep the records from being saved.
SaveOutcome SaveAtExit(Platform& platform, const Settings& settings, const RecordFileState& state,
                       bool fromScoreScreen);

}  // namespace quill
