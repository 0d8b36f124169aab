/*
 * Cuts a problem text into the cells that are typed one after another and gives each its kana and
 * romaji guide. BuildUnitList walks the text once, looking one character ahead, and takes the
 * guides from the player's habits. Negative entries mark special cells, which UnitOfEntry maps
 * back to real units.
 */
#include "typing/UnitList.h"

namespace quill {

namespace {

constexpr char16_t kBlank = u'　';
constexpr char16_t kEndOfText = u'空';
constexpr char16_t kSmallTsu = u'っ';
constexpr char16_t kN = u'ん';

}  // namespace

int UnitOfEntry(int entry) {
  switch (entry) {
    case kShortN:
      return unit::kN;
    case kDoubleTsu:
      return unit::kSmallTsu;
    case kEndMark:
      return unit::kSpaceBar;
    default:
      return entry >= 0 && entry < kUnitCount ? entry : 0;
  }
}

// A stored slot that is out of range or names an empty form falls back to slot 0, so a damaged
// habit cannot select a missing form.
int RomajiHabits::SlotOf(int u) const {
  if (u < 0 || u >= kUnitCount) return 0;
  int slot = PreferredForm[u];
  return slot >= 0 && slot < kSlotCount && !FormsOf(u)[slot].Empty() ? slot : 0;
}

void RomajiHabits::Sanitize() {
  for (int u = 0; u < kUnitCount; ++u) PreferredForm[u] = static_cast<std::int8_t>(SlotOf(u));
  NNFlag = NNFlag ? 1 : 0;
}

Text RomajiGuide(int u, const RomajiHabits& habits) {
  const RomajiForm& form = habits.PreferredFormOf(u);
  Text guide = FormText(form);
  guide.append(static_cast<std::size_t>(MaxFormLength(u) - form.length), kBlank);
  return guide;
}

std::vector<UnitCell> BuildUnitList(TextView problem, const RomajiHabits& habits) {
  if (problem.size() > kMaxProblemCharacters) problem = problem.substr(0, kMaxProblemCharacters);
  std::vector<UnitCell> cells;
  cells.reserve(problem.size() + 1);
  bool doublingGuard = false;
  std::size_t i = 0;
  while (i < problem.size()) {
    char16_t c1 = problem[i];
    char16_t c2 = i + 1 < problem.size() ? problem[i + 1] : u'\0';
    UnitCell cell;
    std::size_t used = 1;
    // Pairs are tried first; otherwise the first character of a compound kana would be taken as a
    // unit of its own.
    if (auto pair = c2 ? UnitOfPair(c1, c2) : std::nullopt) {
      cell.entry = *pair;
      used = 2;
      doublingGuard = false;
    } else if (c1 == kN && c2 && IsShortNFollower(c2)) {
      cell.entry = kShortN;
      doublingGuard = false;
    } else if (c1 == kSmallTsu && !doublingGuard && c2 && IsDoubleFollower(c2)) {
      cell.entry = kDoubleTsu;
      // Keeps two DoubleTsu cells from standing side by side: a っ right after one becomes an
      // ordinary unit, which clears the guard.
      doublingGuard = true;
    } else {
      cell.entry = UnitOfCharacter(c1).value_or(0);
      doublingGuard = false;
    }

    switch (cell.entry) {
      case kShortN:
        cell.kana = Text(1, kN);
        cell.guide = u"Ｎ　";
        break;
      case kDoubleTsu:
        cell.kana = Text(1, kSmallTsu);
        cell.guide = Text(1, kBlank);
        break;
      default:
        cell.kana = KanaOfUnit(cell.entry);
        cell.guide = RomajiGuide(cell.entry, habits);
    }
    cells.push_back(std::move(cell));

    i += used;
    // The mark goes in front of 空, which then becomes a cell of its own on the next round.
    if (i < problem.size() && problem[i] == kEndOfText)
      cells.push_back(UnitCell{kEndMark, Text(), Text()});
  }
  return cells;
}

Text ShownGuide(const std::vector<UnitCell>& cells, std::size_t index) {
  if (index >= cells.size()) return Text();
  const UnitCell& cell = cells[index];
  // っ shows the first glyph of the next cell's guide, the key that is typed double.
  if (cell.entry == kDoubleTsu && index + 1 < cells.size() && !cells[index + 1].guide.empty())
    return Text(1, cells[index + 1].guide[0]);
  return cell.guide;
}

}  // namespace quill
