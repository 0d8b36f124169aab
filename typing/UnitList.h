// Cutting a problem text into the units the player types, with the romaji guide of
// each, and the player's romaji habits that the guide follows.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "typing/Alphabet.h"
#include "typing/Text.h"

namespace quill {

// Marks of a unit list besides the units 0..271.
inline constexpr int kShortN = -1;     // ん typed as a single n before the next unit's consonant
inline constexpr int kDoubleTsu = -2;  // っ typed by doubling the next unit's first key
inline constexpr int kEndMark = -100;  // the problem is typed to its end here

// The unit a list entry stands for: ShortN is ん (143), DoubleTsu っ (148); units pass
// through. The EndMark stands for the end-of-text mark 空 (48).
int UnitOfEntry(int entry);

// A problem text holds at most this many characters (255 Shift_JIS bytes).
inline constexpr std::size_t kMaxProblemCharacters = kMaxTextBytes / 2;

// Program-wide and saved with the records: the romaji form the player uses per unit,
// and whether the player types ん in full where one n would do.
struct RomajiHabits {
  std::array<std::int8_t, kUnitCount> PreferredForm{};
  std::uint8_t NNFlag = 0;

  // The slot shown for the unit: PreferredForm when it names a form, else slot 0
  // (loaded data may hold anything).
  int SlotOf(int unit) const;
  const RomajiForm& PreferredFormOf(int unit) const { return FormsOf(unit)[SlotOf(unit)]; }
  // Resets every slot that names no form to 0 and the flag to 0 or 1; for loaders.
  void Sanitize();
};

struct UnitCell {
  int entry = 0;  // a unit 0..271 or one of the marks
  Text kana;   // what the problem line shows: the unit's characters, ん, っ; empty at the EndMark
  Text guide;  // romaji guide glyphs over it; empty at the EndMark
};

// Cuts the problem text (the first kMaxProblemCharacters characters of it). A text
// ending in 空 gives a list ending in the EndMark and the unit 48; a character outside
// the alphabet counts as unit 0.
std::vector<UnitCell> BuildUnitList(TextView problem, const RomajiHabits& habits);

// The guide of a plain unit: its preferred form padded with "　" to MaxFormLength.
Text RomajiGuide(int unit, const RomajiHabits& habits);
// The guide as the board finally shows it: a DoubleTsu's blank carries the first
// glyph of the next unit's guide, which is the consonant to double.
Text ShownGuide(const std::vector<UnitCell>& cells, std::size_t index);

}  // namespace quill
