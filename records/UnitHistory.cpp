/*
 * Prepares one unit's records for display and practice. The outcome and speed rings are unrolled
 * into lists, RankMisses counts the wrong keys in an outcome list, and BuildTraining turns that
 * ranking into lesson items. For a kana unit, a wrong letter is worked into the romaji spelling to
 * find the kana the player may have mixed up. The remaining functions step through units and scale
 * or format values.
 */
#include "records/UnitHistory.h"

#include <algorithm>
#include <cstdio>

#include "typing/Alphabet.h"

namespace quill {

std::vector<uint8_t> OutcomesOldestFirst(const UnitRecord& r) {
  std::vector<uint8_t> out;
  for (int i = 0; i < kUnitOutcomeSlots; ++i) {
    // The walk starts one slot after OutcomePos, wraps round and ends on OutcomePos itself, which
    // is thus taken as the newest. Slots holding 0 are empty and left out.
    const uint8_t b = r.Outcomes[static_cast<size_t>((r.OutcomePos + 1 + i) % kUnitOutcomeSlots)];
    if (b != 0) out.push_back(b);
  }
  return out;
}

std::vector<uint16_t> SpeedsOldestFirst(const UnitRecord& r) {
  std::vector<uint16_t> out;
  for (int i = 0; i < kUnitSpeedSlots; ++i) {
    const uint16_t s = r.Speeds[static_cast<size_t>((r.SpeedPos + 1 + i) % kUnitSpeedSlots)];
    if (s != 0) out.push_back(s);
  }
  return out;
}

MissRanking RankMisses(const std::vector<uint8_t>& outcomes) {
  std::array<int, kKeyCount> counts{};
  for (uint8_t b : outcomes)
    if (b >= 2 && b - 2 < kKeyCount) ++counts[static_cast<size_t>(b - 2)];
  std::vector<MissRankEntry> items;
  for (int k = 0; k < kKeyCount; ++k)
    if (counts[static_cast<size_t>(k)] > 0) items.push_back({k, counts[static_cast<size_t>(k)]});
  // The items were added in key order and the sort is stable, which is what keeps equal counts in
  // key order.
  std::stable_sort(items.begin(), items.end(), [](const MissRankEntry& a, const MissRankEntry& b) {
    return a.Count > b.Count;
  });
  MissRanking ranking{};
  // Keys beyond the ninth are dropped; unused places keep Count 0, which BuildTraining skips.
  for (size_t i = 0; i < ranking.size() && i < items.size(); ++i) ranking[i] = items[i];
  return ranking;
}

int StepUnit(int unit, int delta) {
  const int s = delta < 0 ? -1 : 1;
  const int steps = delta < 0 ? -delta : delta;
  for (int i = 0; i < steps; ++i) {
    // Adding kUnitCount keeps the index from going negative: from unit 0 a step of -1 reaches
    // kUnitCount - 1. Skipped units are passed within the same step, so they do not use up part of
    // a delta of 5.
    unit = ((unit + s) % kUnitCount + kUnitCount) % kUnitCount;
    // The keys that have no character of their own are never shown by stepping.
    if (unit == unit::kYenLower || unit == unit::kSpaceBar)
      unit = s > 0 ? unit::kSpaceBar + 1 : unit::kYenLower - 1;
    else if (unit == unit::kShiftZero || unit == unit::kEnter)
      unit = ((unit + s) % kUnitCount + kUnitCount) % kUnitCount;
  }
  return unit;
}

int SpeedGraphY(int ms) {
  // Values outside 1..1200 land on the ends of the scale. 600 ms gives 599 * 96 / 1199 = 47, so
  // row 454.
  return (std::clamp(ms, 1, 1200) - 1) * 96 / 1199 + 407;
}

std::string AccuracyFourDigits(int32_t accuracy) {
  const int a = std::clamp(accuracy, 0, 9999);
  char text[16];
  std::snprintf(text, sizeof text, "%02d.%02d", a / 100, a % 100);
  return text;
}

std::string SpeedFourDigits(int32_t ms) {
  const int v = std::clamp(ms, 0, 9999);
  char text[16];
  std::snprintf(text, sizeof text, "%d`%03d", v / 1000, v % 1000);
  return text;
}

namespace {

bool IsVowel(char16_t c) {
  return TextView(u"ＡＩＵＥＯ").find(c) != TextView::npos;
}

// The kana whose romaji forms hold the spelling; empty when no kana is spelled so.
Text KanaSpelled(const Text& romaji) {
  // Units are tried in order, so if several kana share a spelling the lowest unit is returned.
  if (romaji.empty()) return {};
  for (int u = kFirstKanaUnit; u < kUnitCount; ++u)
    for (const RomajiForm& f : FormsOf(u))
      if (!f.Empty() && FormText(f) == romaji) return KanaOfUnit(u);
  return {};
}

// What a wrong letter k suggests the player confuses with the romaji r.
std::array<Text, 3> Candidates(const Text& r, char16_t k) {
  // r must not be empty, since front and back are taken; BuildTraining checks this first.
  const size_t l = r.size();
  const char16_t first = r.front();
  const char16_t last = r.back();
  const Text kt(1, k);
  std::array<Text, 3> c;
  if (!IsVowel(k)) {
    const size_t p = r.find(k);
    if (p == Text::npos) {
      // A consonant that is not in the spelling: for KYA and a wrong S the candidates are SA, SYA
      // and KSA.
      c[0] = kt + last;
      c[1] = l >= 3 ? kt + r.substr(1) : c[0];
      if (l >= 2) c[2] = Text(1, first) + kt + last;
    } else if (p >= 1) {
      // The letter comes later in the spelling, as if the start was left out: KYA with Y gives YA
      // twice. When it is the first letter there are no candidates.
      c[0] = r.substr(p);
      c[1] = c[0];
    }
  } else if (k != last) {
    c[0] = r.substr(0, l - 1) + kt;
    c[1] = c[0];
    c[2] = kt;
  } else {
    // The final vowel typed too early: KYA with A gives A, YA and KA, while KA gives A twice. A
    // one-letter spelling gives nothing.
    if (l >= 2) c[0] = kt;
    if (l >= 3) {
      c[1] = r.substr(1);
      c[2] = Text(1, first) + last;
    } else {
      c[1] = c[0];
    }
  }
  return c;
}

}  // namespace

TrainingSource BuildTraining(int unit, const MissRanking& ranking, const Text& preferredForm) {
  TrainingSource t;
  t.TrainingText = KanaOfUnit(unit);
  // A unit whose text is ； or ： gets another separator, so the separator is never the text being
  // trained.
  t.Separator = t.TrainingText == u"；" || t.TrainingText == u"：" ? u"・" : u"；";
  auto append = [&t](const Text& item, int count) {
    for (int i = 0; i < count; ++i) t.Items.push_back(item);
  };
  for (const MissRankEntry& e : ranking) {
    if (e.Count < 1) continue;
    const Text wrong(1, KeyGlyph(e.Key));
    // Key units, and wrong keys from kFirstDigit up, use the wrong key's glyph directly; only the
    // rest goes through romaji.
    if (unit < kKeyCount || e.Key >= unit::kFirstDigit) {
      append(wrong, e.Count);
      continue;
    }
    if (preferredForm.empty()) continue;
    for (const Text& candidate : Candidates(preferredForm, wrong[0])) {
      const Text kana = KanaSpelled(candidate);
      if (!kana.empty() && kana != t.TrainingText) append(kana, e.Count);
    }
  }
  return t;
}

}  // namespace quill
