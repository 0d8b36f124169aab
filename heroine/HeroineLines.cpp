/*
 * Supplies the heroine's mouth movement from two sources: a stored lip string for a numbered line,
 * and a class worked out for a single character. For a line, LipStringOf finds the letters and
 * LipCells can turn them into digits. For a character, MouthClass reads a table for the key glyphs
 * and goes through the default romaji for kana. Nothing here keeps state between calls.
 */
#include "heroine/HeroineLines.h"

#include <array>

#include "typing/Alphabet.h"

namespace quill {

namespace {

struct LipEntry {
  int Line;
  std::string_view Lips;
};

constexpr std::string_view kDefaultLips =
    "aaauuuuaaaaaaaaaa         aaa aaiiiooouueeoouuuooouuoooo ";

// Searched from the top by Line, so the rows may stand in any order; if a number occurred twice,
// the first row would win.
constexpr LipEntry kLines[] = {
    {-31, "uuiiooioouuiiuueuunuuuuu   "},
    {-30, "iinniioouueeuuuuu   "},
    {-29, "aannaaiiaaiiaaa   "},
    {-28, "oouuuaaaeeaanneeuueeee   "},
    {500, kDefaultLips},
    {510, "iiioonnnooooo   "},
    {511, "eiieoooooooo    "},
    {512, "iiiiooouuuuu    "},
    {520, "aa aaanneeuuooeeuuuuu    "},
    {521, "iiieeenneeuuuuuu         "},
    {522, "ouueeuuueeeuuunneeuuuuu  "},
    {530, "aaaaaaaaaa           aaaiiiaaaooouuu "},
    {531, "aaaaaa            aaaooooooo        aaaoooooo "},
    {532, "uuu    uuuuunnnn          iiiaauuuoooo "},
    {533, "uuuaaannnaaaiiieeuuu "},
    {550, "nneeenneeeee          aaaaeeeennnnaaa "},
    {551, "oooiioooiii "},
    {552, "iiinnnooouuuu         iiieeeuuuu "},
    {570, "aaaoouu       oouuoouuo     iiuuueeeiinniiiiaaaeeennnaaa    "},
    {580, "aaiii        oooaaaii iiaaaooouuu  "},
    {600, "iinnneennaaooaaoooaaauuuueeeiiiii "},
    {601, "naaaa         aaannneeeoooaaiiooooo "},
};

// Units 0..71 in the order of the key glyphs: the mouth shape on which the
// character's spoken Japanese name ends.
constexpr std::array<unsigned char, kKeyCount> kKeyMouths = {
    // Ａ..Ｚ
    3,
    1,
    1,
    1,
    1,
    2,
    1,
    1,
    1,
    1,
    3,
    2,
    5,
    2,
    4,
    1,
    2,
    2,
    2,
    1,
    2,
    1,
    2,
    2,
    1,
    4,
    // ０..９
    4,
    1,
    1,
    5,
    5,
    4,
    2,
    0,
    1,
    2,
    // ー＾￥＠「；：」、。・
    2,
    0,
    5,
    4,
    1,
    1,
    5,
    1,
    5,
    2,
    1,
    // 円 空
    5,
    2,
    // ！”＃＄％＆’（）
    1,
    2,
    2,
    2,
    4,
    4,
    2,
    0,
    4,
    // the full-width space
    2,
    // ＝～｜‘｛＋＊｝＜＞？＿
    2,
    0,
    0,
    1,
    4,
    2,
    0,
    2,
    1,
    1,
    0,
    0,
    // 実
    5,
};

// A single kana ends on the vowel its default romaji ends on (ん on n).
int KanaMouth(int u) {
  const RomajiForm& f = FormsOf(u)[0];
  // An empty form has no last key, so it must be caught before length - 1 is used as an index.
  if (f.Empty()) return 0;
  switch (f.keys[f.length - 1]) {
    case 0:
      return 0;  // A
    case 8:
      return 1;  // I
    case 20:
      return 2;  // U
    case 4:
      return 3;  // E
    case 14:
      return 4;  // O
    case 13:
      return 5;  // N
    default:
      return 0;
  }
}

}  // namespace

std::optional<std::string_view> LipStringOf(int lineNumber) {
  // Must come before the search: this line has no row in the table, so it would otherwise fall
  // through to the default string.
  if (lineNumber == line::kRefill) return std::nullopt;
  for (const LipEntry& e : kLines)
    if (e.Line == lineNumber) return e.Lips;
  return kDefaultLips;
}

std::string LipCells(std::string_view lips) {
  static constexpr std::string_view kVowels = "aiueon";
  std::string cells;
  cells.reserve(lips.size());
  for (char c : lips) {
    const size_t at = kVowels.find(c);
    // Digits run one above the MouthClass value of the same vowel, because '0' is kept for blanks:
    // "ai " becomes "120".
    cells.push_back(at == std::string_view::npos ? '0' : static_cast<char>('1' + at));
  }
  return cells;
}

int MouthClass(int c) {
  if (c >= 0 && c < kKeyCount) return kKeyMouths[static_cast<size_t>(c)];
  if (c >= kFirstKanaUnit && c < kFirstPairUnit) return KanaMouth(c);
  // A pair kana ends on its second half, so きゃ takes the class of ゃ.
  if (c >= kFirstPairUnit && c < kUnitCount) return KanaMouth(PairParts(c).second);
  // -16 gives 0 and -11 gives 5, in the same vowel order as the tables.
  if (c >= -16 && c <= -11) return c + 16;
  switch (c) {
    case -4:
      return 1;
    case -2:
      return 2;
    case -1:
      return 5;
    default:
      return 0;
  }
}

}  // namespace quill
