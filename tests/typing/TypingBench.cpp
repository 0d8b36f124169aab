// Judging speed: a long sentence problem typed with mixed romaji forms.
#include <benchmark/benchmark.h>

#include <vector>

#include "typing/RomajiMatcher.h"

namespace quill {
namespace {

// The closing 空 gives the list its EndMark, where MixedKeys stops and which typing must reach.
const Text kSentence =
    u"きょうはともだちといっしょにしんぶんをよんで、ちかくのこうえんへさんぽにいきました。"
    u"そこでちいさなねこをみつけたので、いえにつれてかえりました。ちゃんとみずもあげたよ。空";

// The keys of the sentence, choosing a different form slot unit after unit so that
// default and alternative spellings, short n and doubled consonants all occur.
std::vector<int> MixedKeys(const std::vector<UnitCell>& cells) {
  // Forms are all chosen before any key is written, because a doubled っ needs the form of the cell
  // after it.
  std::vector<const RomajiForm*> chosen(cells.size(), nullptr);
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (cells[i].entry < 0) continue;
    const RomajiForms& forms = FormsOf(cells[i].entry);
    int count = 0;
    while (count < kSlotCount && !forms[count].Empty()) ++count;
    // The cell index picks the slot: with three forms, cells 3, 4 and 5 take slots 0, 1 and 2.
    chosen[i] = &forms[i % count];
  }
  std::vector<int> keys;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    int e = cells[i].entry;
    if (e == kEndMark) break;
    if (e == kShortN) {
      keys.push_back(unit::kLetterN);
      if (i % 3 == 0) keys.push_back(unit::kLetterN);  // now and then the full nn
    } else if (e == kDoubleTsu) {
      // Must be the first key of the very form typed next: っ before ca needs c, and then c a
      // follows.
      keys.push_back(chosen[i + 1]->keys[0]);
    } else {
      for (int k = 0; k < chosen[i]->length; ++k) keys.push_back(chosen[i]->keys[k]);
    }
  }
  return keys;
}

void TypeLongSentence(benchmark::State& state, JudgeMode mode) {
  RomajiHabits habits;
  TypingObserver quiet;
  RomajiMatcher matcher(habits, quiet);
  const std::vector<int> keys = MixedKeys(matcher.BuildUnitList(kSentence, ProblemKind::Romaji));
  std::uint32_t now = 0;
  for (auto _ : state) {
    matcher.BuildUnitList(kSentence, ProblemKind::Romaji);
    matcher.StartTyping(mode, now);
    for (int k : keys) {
      // The clock keeps running across iterations, 97 ms a key, so times do not jump back at a
      // restart.
      bool hit = matcher.JudgeKey(k, false, now += 97);
      benchmark::DoNotOptimize(hit);
    }
    // Free mode does not judge against the problem, so only typing mode can check that the keys
    // fit.
    if (mode == JudgeMode::Typing && !matcher.EndReached()) {
      state.SkipWithError("the mixed keys did not type the sentence");
      break;
    }
  }
  state.counters["keys"] = static_cast<double>(keys.size());
  // Inverting the rate turns keys per second into time per key, whatever the number of iterations.
  state.counters["per_key"] = benchmark::Counter(
      static_cast<double>(keys.size()),
      benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_TypeLongSentence(benchmark::State& state) {
  TypeLongSentence(state, JudgeMode::Typing);
}
void BM_FreeModeLongSentence(benchmark::State& state) {
  TypeLongSentence(state, JudgeMode::Free);
}

void BM_BuildUnitList(benchmark::State& state) {
  RomajiHabits habits;
  for (auto _ : state) benchmark::DoNotOptimize(BuildUnitList(kSentence, habits));
}

BENCHMARK(BM_TypeLongSentence);
BENCHMARK(BM_FreeModeLongSentence);
BENCHMARK(BM_BuildUnitList);

}  // namespace
}  // namespace quill
