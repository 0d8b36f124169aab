// The typing alphabet: 272 character units, their romaji forms, the JIS keyboard's
// key indexes and fingers, the drill byte code and the character sets the matcher
// consults. All of it is constant data, built once on first use.
//
// Unit index space:
//   0..71    key units (letters, digits, symbols, 空 space bar, 　 Shift+0, 実 Enter);
//            a unit in this range is also the key index of that key
//   72..152  single kana (72..143 basic, 144..152 small kana)
//   153..271 the 119 compound kana of the pair list
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "typing/Text.h"

namespace quill {

inline constexpr int kUnitCount = 272;
inline constexpr int kKeyCount = 72;         // units 0..71
inline constexpr int kCharacterCount = 153;  // units of the character list
inline constexpr int kPairCount = 119;       // units 153..271
inline constexpr int kFirstKanaUnit = 72;
inline constexpr int kFirstSmallKanaUnit = 144;
inline constexpr int kFirstPairUnit = 153;

// Units with a rule of their own.
namespace unit {
inline constexpr int kLetterN = 13;     // Ｎ
inline constexpr int kFirstDigit = 26;  // ０
inline constexpr int kYen = 38;         // ￥, the top-row yen key
inline constexpr int kYenLower = 47;    // 円, the bottom-row yen/backslash key
inline constexpr int kSpaceBar = 48;    // 空, also the end-of-text mark of a problem
inline constexpr int kApostrophe = 55;  // ’ (Shift+7), used by the form n' of ん
inline constexpr int kShiftZero = 58;   // 　 (Shift+0, types nothing)
inline constexpr int kQuestion = 69;    // ？, shown for an unreadable run in free mode
inline constexpr int kLastSymbol = 70;  // ＿
inline constexpr int kEnter = 71;       // 実
inline constexpr int kN = 143;          // ん
inline constexpr int kSmallTsu = 148;   // っ
}  // namespace unit

inline constexpr int kSlotCount = 3;    // romaji forms per unit
inline constexpr int kMaxFormKeys = 4;  // glyphs of the longest romaji form

// One romaji form: the key indexes of its glyphs. length 0 marks an empty slot.
struct RomajiForm {
  std::array<std::uint8_t, kMaxFormKeys> keys{};
  std::uint8_t length = 0;

  bool Empty() const { return length == 0; }
};
using RomajiForms = std::array<RomajiForm, kSlotCount>;

// The 153 characters of units 0..152, unit n being character n.
TextView CharacterList();
// The 119 pairs, pair k (unit 153 + k) at characters 2k and 2k + 1.
TextView PairList();

// The two single-character units of a pair unit 153..271 (きゃ gives 88 and 145).
std::pair<int, int> PairParts(int pairUnit);

// The unit's character (0..152) or two characters (153..271); empty when out of range.
Text KanaOfUnit(int unit);
// The glyph of key index 0..71 ("Ｋ", "。", "空" ...).
char16_t KeyGlyph(int keyIndex);

// A one-character text in the character list, a two-character text in the pair list;
// nothing for any other text.
std::optional<int> UnitOfText(TextView text);
std::optional<int> UnitOfCharacter(char16_t c);
std::optional<int> UnitOfPair(char16_t first, char16_t second);

// The romaji table: up to three forms per unit in slot order (slot 0 the default).
const RomajiForms& FormsOf(int unit);
Text FormText(const RomajiForm& form);
// Glyphs of the unit's longest form (3 for し, 4 for っ, 1 for a key unit).
int MaxFormLength(int unit);

// The JIS keyboard: a Windows virtual-key code and Shift to a key index 0..71.
// Space bar, Enter, Escape and unknown keys give nothing.
std::optional<int> KeyIndexOfKey(int virtualKey, bool shift);
// 0 = left little finger .. 3 = left index, 4 = right index .. 7 = right little.
int FingerOfKey(int keyIndex);

// One-byte drill code to key index ("A"/"a" 0, "\" 38, 0xB4 47, "!" 49 ...).
std::optional<int> DrillCode(std::uint8_t byte);
// Drill bytes to key glyphs; bytes without a key are dropped.
Text DrillToGlyphs(std::string_view bytes);
// The same for drill text that has been decoded from Shift_JIS: ASCII maps as its
// byte and U+FF74 (what byte 0xB4 decodes to) as the bottom-row yen key.
Text DrillToGlyphs(TextView decoded);

// Digits and symbols typed with a single key: units 26..70 without 48 and 58.
bool IsSymbolKey(int unit);
TextView SymbolKeys();
// Characters after which ん may be typed as a single n: SymbolKeys, then the kana.
bool IsShortNFollower(char16_t c);
TextView ShortNFollowers();
// Kana before which っ is typed by doubling the next consonant.
bool IsDoubleFollower(char16_t c);
TextView DoubleFollowers();
// Free mode's two-key readings (key indexes): n + symbol or consonant gives ん,
// a doubled consonant gives っ.
bool IsInFreeNList(int firstKey, int secondKey);
bool IsInFreeDoubleList(int firstKey, int secondKey);
std::span<const std::array<std::uint8_t, 2>> FreeNList();
std::span<const std::array<std::uint8_t, 2>> FreeDoubleList();

// LimitLevel 0..3 selects how many compound kana the weak-point rankings consider.
inline constexpr int kLimitLevelCount = 4;
inline constexpr int kDefaultLimitLevel = 1;
// The pair units of a level's list (levels are nested); a bad level reads as the default.
std::span<const int> LimitList(int level);
bool IsInLimitList(int level, int unit);
// Step of the rankings' windows: (pairs - 13) / 6, at most 12.
int LimitWindowStep(int level);
// One step up or down, wrapping 3 -> 0 and 0 -> 3.
int StepLimitLevel(int level, int delta);

}  // namespace quill
