// The program-wide lesson state: what is practised, where each content order stands, and
// the inputs other screens hand to problem generation.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "lessons/StageCatalogue.h"
#include "typing/Text.h"

namespace quill {

// A shuffled order of record numbers. Positions below 0 are the sentinels that lead each
// pass: position p < 0 holds p, so that the first problem after a reshuffle shows the
// table's leading records.
struct ContentOrder {
  std::vector<int32_t> Values;

  int32_t At(int32_t position) const {
    if (position < 0 || position >= static_cast<int32_t>(Values.size())) return position;
    return Values[static_cast<size_t>(position)];
  }
};

struct ContentPositions {
  int32_t CombinationToggle = 0;  // 0: the next problem is subject and place, 1: ending
  int32_t CombinationIndex = -1;
  ContentOrder EndingOrder;
  int32_t ShortIndex = -1;
  ContentOrder ShortOrder;
  int32_t LongIndex = -1;
  ContentOrder LongOrder;  // groups of five kept together
};

constexpr int32_t kRankLevels = 8;
constexpr int32_t kRankMeasures = 2;    // 0 accuracy, 1 speed
constexpr int32_t kRankCategories = 4;  // letters, single kana, compound kana, symbols
constexpr int32_t kRankUnits = 12;

// Filled by the weak-point screen: twelve units per rank window, measure and category.
struct RankTable {
  std::array<
      std::array<std::array<std::array<int16_t, kRankUnits>, kRankCategories>, kRankMeasures>,
      kRankLevels>
      Units{};
};

constexpr int32_t kRevengeEntries = 6;

// One unit the player struggled with in the last stage run.
struct RevengeEntry {
  int32_t Unit = 0;
  // A value of 0 or more is the run's accuracy (hundredths of a percent); a
  // negative one is minus the run's average speed (ms per keystroke).
  int32_t Value = 0;
  friend bool operator==(const RevengeEntry&, const RevengeEntry&) = default;
};

// What the history window hands over for the training of one character.
struct TrainingSource {
  Text TrainingText;        // the unit's text
  Text Separator;           // one character
  std::vector<Text> Items;  // up to two characters each; may be empty
};

struct LessonState {
  StageState Stage;
  ContentPositions Content;

  // Inputs from the weak-point screen.
  RankTable Rank;
  int32_t RankLevel = 0;              // the rank window selected there, 0..7
  std::vector<RevengeEntry> Revenge;  // up to six, chosen at every regular stage end
  std::vector<Text> RevengeTexts;     // their unit texts, in list order
  int32_t PreviousRevengeDraw = -1;   // kept across problems and lessons

  // Input from the history window.
  TrainingSource Training;
};

}  // namespace quill
