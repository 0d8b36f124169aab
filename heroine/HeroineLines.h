// The heroine's spoken lines with their lip strings, the mouth shape each
// character ends on, and the mood bands of the feeling meter.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quill {

// Lines spoken on set occasions (the voice file of line n is VoiceFileName(n)).
namespace line {
inline constexpr int kWeakScreen = -31;
inline constexpr int kNewRecord = -30;
inline constexpr int kStageScore = -29;
inline constexpr int kStageScoreDrop = -28;
inline constexpr int kGreeting = 500;
inline constexpr int kStageFirst = 510;   // + 0 romaji, 1 plain, 2 symbols
inline constexpr int kStageSecond = 520;  // + announcement kind, 2 for lessons
inline constexpr int kReaction = 530;     // + dialogue mode 0..3
inline constexpr int kIdleChatter = 550;  // + 0..2
inline constexpr int kBreakSuggestion = 570;
inline constexpr int kEnterBreak = 580;
inline constexpr int kRefill = 590;  // voice only
inline constexpr int kHanger = 600;  // + 0..1
}  // namespace line

// The lip string of a line: one letter of "aiueon" or a blank per frame. Lines
// without a string of their own use the greeting's; a voice-only line has none.
std::optional<std::string_view> LipStringOf(int lineNumber);

// A lip string as mouth cells, one digit a frame: a → '1' … n → '6', anything else '0'.
std::string LipCells(std::string_view lips);

// The vowel a character ends on: 0 a, 1 i, 2 u, 3 e, 4 o, 5 n. Defined for the
// units 0..271 and the short voices -16..-1; anything else gives 0.
int MouthClass(int c);

// The expression the meter's value shows: 2 above 30, 1 above 11, else 0.
constexpr int ExpressionOfMeter(int v) {
  return v > 30 ? 2 : v > 11 ? 1 : 0;
}

}  // namespace quill
