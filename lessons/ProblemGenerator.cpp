/*
 * Builds the text of one problem from the lesson state, the content tables and the random
 * generator. GenerateProblem picks a builder by LessonKind, or by CurrentStage when no special
 * lesson matches, then cuts the result and adds the end mark. The builders join short items drawn
 * by the small Random helpers, often through ShufflePattern or Repeat. Combination endings and the
 * short and long sentences are instead read at positions in ContentPositions, which EnterContent
 * and AdvanceContent move beforehand; the orders those positions index must have been made first.
 */
#include "lessons/ProblemGenerator.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "lessons/Random.h"
#include "typing/Alphabet.h"
#include "typing/BoardLayout.h"
#include "typing/UnitList.h"

namespace quill {

namespace {

constexpr char16_t kEndMarkChar = u'空';
constexpr char16_t kFullWidthSpace = u'　';
constexpr TextView kComma = u"、";
constexpr TextView kFullStop = u"。";
constexpr int32_t kLetterUnits = 26;
constexpr int32_t kBasicKanaUnits = 72;  // あ..ん without the small kana

// Room for the body of a problem, leaving the end mark its two bytes.
constexpr size_t kMaxBodyBytes = kMaxTextBytes - 2;

// A uniformly random permutation of 0..n-1.
std::vector<int32_t> Permutation(int32_t n, TRandom& random) {
  std::vector<int32_t> v(static_cast<size_t>(std::max(n, 0)));
  std::iota(v.begin(), v.end(), 0);
  // Fisher-Yates from the back: position i swaps with one of 0..i, itself included, which keeps
  // every order equally likely. For n of 1 or less no draw is made.
  for (int32_t i = n - 1; i > 0; --i) std::swap(v[i], v[random.Random(i + 1)]);
  return v;
}

// The text with its end mark fits the problem board (romaji habits change no width).
bool FitsBoard(const Text& body) {
  return ProblemFitsBoard(BuildUnitList(body + kEndMarkChar, RomajiHabits{}));
}

Text Repeat(const std::function<Text()>& item, int32_t times) {
  Text t;
  for (int32_t i = 0; i < times; ++i) t += item();
  return t;
}

Text RandomLetter(TRandom& r) {
  return KanaOfUnit(r.Random(kLetterUnits));
}
Text RandomKana(TRandom& r) {
  return KanaOfUnit(kFirstKanaUnit + r.Random(kBasicKanaUnits));
}
Text RandomPair(TRandom& r) {
  return KanaOfUnit(kFirstPairUnit + r.Random(kPairCount));
}
Text RandomSymbol(TRandom& r) {
  const TextView keys = SymbolKeys();
  return Text(1, keys[static_cast<size_t>(r.Random(static_cast<int32_t>(keys.size())))]);
}
// Draws among the first Count records. With a Count of 0 the index is 0, and Record answers an
// index past its end with an empty text.
const Text& RandomRecord(const TextTable& t, TRandom& r) {
  return t.Record(r.Random(t.Count));
}

Text Words(const ContentTables& tables, TRandom& r, int32_t problemNumber) {
  Text t;
  // An odd problem draws one word and writes it four times, w、w、w、w。, while an even one draws four
  // times and may repeat a word.
  if (problemNumber % 2 == 1) {
    const Text w = RandomRecord(tables.Words, r);
    for (int i = 0; i < 4; ++i) {
      t += w;
      t += i < 3 ? kComma : kFullStop;
    }
  } else {
    for (int i = 0; i < 4; ++i) {
      t += RandomRecord(tables.Words, r);
      t += i < 3 ? kComma : kFullStop;
    }
  }
  return t;
}

// The sentence is spread over two problems: toggle 0 gives a random subject and place, toggle 1
// the ending at CombinationIndex in the shuffled order. AdvanceContent flips the toggle between
// them.
Text Combination(const ContentPositions& c, const ContentTables& tables, TRandom& r) {
  if (c.CombinationToggle == 0) {
    Text t = RandomRecord(tables.Subjects, r);
    t += u"が、";
    t += RandomRecord(tables.Places, r);
    t += u"で、";
    return t;
  }
  // The order holds 0..Count-1, so the + 1 reads records 1..Count and passes over record 0.
  return tables.Endings.Record(c.EndingOrder.At(c.CombinationIndex) + 1);
}

Text RegularProblem(LessonState& lessons, const ContentTables& tables, TRandom& r, int32_t n) {
  const ContentPositions& c = lessons.Content;
  // The case numbers are positions in the stage table, so both must change together. An unknown
  // stage, such as the -1 before a choice, is built as stage 0.
  switch (lessons.Stage.CurrentStage) {
    default:
    case 0:
      return DrillToGlyphs(std::string_view(tables.LetterDrills[(n - 1) % kDrillRecords]));
    case 1:
      return ShufflePattern(7, [&] { return RandomLetter(r); });
    case 2:
      return Repeat([&] { return RandomLetter(r); }, 27);
    case 3:
      return ShufflePattern(5, [&] { return RandomKana(r); });
    case 4:
      return Repeat([&] { return RandomKana(r); }, 21);
    case 5: {
      const Text& drill = tables.CompoundDrills.Record(n - 1);
      return drill + drill;
    }
    case 6:
      if (n % 2 == 1) return ShufflePattern(5, [&] { return RandomPair(r); });
      return Repeat([&] { return RandomPair(r); }, 21);
    case 7:
      return Words(tables, r, n);
    case 8:
      return Combination(c, tables, r);
    case 9:
      return DrillToGlyphs(std::string_view(tables.SymbolDrills[(n - 1) % kDrillRecords]));
    case 10:
      return ShufflePattern(7, [&] { return RandomSymbol(r); });
    case 11:
      return Repeat([&] { return RandomSymbol(r); }, 27);
    case 12:
      return tables.Short.Record(c.ShortOrder.At(c.ShortIndex) + 1);
    case 13:
      return tables.Long.Record(c.LongOrder.At(c.LongIndex) + kLongGroupSize);
    case 14:
      return tables.Credits.Record(n - 1);
  }
}

// A cell is a character and "　", or a compound kana.
Text FingerProblem(const LessonState& lessons, const ContentTables& tables, TRandom& r, int32_t n) {
  const int32_t finger = lessons.Stage.LessonKind - kFingerLessonFirst;
  const StageEntry& stage = StageEntryOf(lessons.Stage.CurrentStage);
  Text row = (stage.RomajiStage ? tables.KanaCells : tables.LetterCells).Record(finger);
  // Symbol stages double the letter or kana cells, which halves the relative weight of symbols.
  // The first finger's three letters and two symbols make 3 + 3 + 2 = 8 cells, so a symbol comes
  // up one time in four.
  if (stage.Symbols) row = row + row + tables.SymbolCells.Record(finger);
  const int32_t rowBytes = static_cast<int32_t>(row.size() / 2) * kFingerCellBytes;
  auto cell = [&]() -> Text {
    if (rowBytes == 0) return {};
    // Draws a byte offset and rounds it down to a cell, which is uniform because each cell spans
    // the same number of bytes. The factor 2 turns the cell number into a character index.
    const size_t at = static_cast<size_t>(r.Random(rowBytes) / kFingerCellBytes) * 2;
    if (row[at + 1] == kFullWidthSpace) return Text(1, row[at]);
    return row.substr(at, 2);
  };
  if (n % 2 == 1) return ShufflePattern(5, cell);
  return Repeat(cell, 21);
}

Text WeakTwelveProblem(const LessonState& lessons, TRandom& r, int32_t n) {
  const int32_t category = lessons.Stage.LessonKind % 10;
  const int32_t measure = lessons.Stage.LessonKind / 10;
  const int32_t level = std::clamp(lessons.RankLevel, 0, kRankLevels - 1);
  const auto& units = lessons.Rank.Units[level][measure][category];
  auto item = [&] { return KanaOfUnit(units[static_cast<size_t>(r.Random(kRankUnits))]); };
  if (n % 2 == 1) return ShufflePattern(5, item);
  return Repeat(item, 21);
}

// Problem 1 lists the entries once in order and problem 2 lists each twice. From problem 3 on they
// are drawn: odd numbers give 15 single draws, even ones 8 draws written twice, 16 items.
Text RevengeProblem(LessonState& lessons, TRandom& r, int32_t n) {
  const auto count =
      static_cast<int32_t>(std::min<size_t>(lessons.RevengeTexts.size(), kRevengeEntries));
  if (count == 0) return {};
  auto entry = [&](int32_t i) { return RevengeItem(lessons.RevengeTexts[static_cast<size_t>(i)]); };
  Text t;
  if (n == 1) {
    for (int32_t i = 0; i < count; ++i) t += entry(i);
    return t;
  }
  if (n == 2) {
    for (int32_t i = 0; i < count; ++i) t += entry(i) + entry(i);
    return t;
  }
  // Draw again, at most ten times more, while the draw repeats the one before.
  auto draw = [&] {
    int32_t d = r.Random(count);
    // The limit matters with a single entry, where each draw is 0 and the loop would otherwise not
    // end.
    for (int i = 0; i < 10 && d == lessons.PreviousRevengeDraw; ++i) d = r.Random(count);
    lessons.PreviousRevengeDraw = d;
    return entry(d);
  };
  if (n % 2 == 1) return Repeat(draw, 15);
  for (int i = 0; i < 8; ++i) {
    const Text item = draw();
    t += item + item;
  }
  return t;
}

// Odd problems repeat text and separator 16 times. Even ones double the text before each separator
// or, when Items exist, make 8 rounds of text, separator, random item, separator.
Text TrainingProblem(const LessonState& lessons, TRandom& r, int32_t n) {
  const TrainingSource& src = lessons.Training;
  const Text& t = src.TrainingText;
  const Text& s = src.Separator;
  Text out;
  if (n % 2 == 1) {
    for (int i = 0; i < 16; ++i) out += t + s;
  } else if (src.Items.empty()) {
    // Ten times, or as often as the board holds it: a compound kana of three romaji
    // letters fits nine times, and a problem past the board could never be cleared.
    for (int i = 0; i < 10 && FitsBoard(out + t + t + s); ++i) out += t + t + s;
  } else {
    const auto count = static_cast<int32_t>(src.Items.size());
    for (int i = 0; i < 8; ++i) out += t + s + src.Items[static_cast<size_t>(r.Random(count))] + s;
  }
  return out;
}

bool IsWeakTwelve(int32_t kind) {
  return (kind >= 0 && kind <= 3) || (kind >= 10 && kind <= 13);
}

void CutToBytes(Text& text, size_t maxBytes) {
  while (!text.empty() && ShiftJisByteLength(text) > maxBytes) text.pop_back();
}

// The short and long indexes wrap past the table's last position onto their sentinels.
void WrapShort(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  if (c.ShortIndex > tables.Short.Count - 1) {
    // It is -1, not 0, because both callers increment first: the next step lands on 0, the first
    // place of the new order.
    c.ShortIndex = -1;
    MakeShortOrder(c, tables, random);
  }
}

void WrapLong(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  if (c.LongIndex > tables.Long.Count - 1) {
    c.LongIndex = -kLongGroupSize;
    MakeLongOrder(c, tables, random);
  }
}

}  // namespace

Text ShufflePattern(int32_t n, const std::function<Text()>& itemSource) {
  std::array<Text, 4> slot;
  for (Text& s : slot) s = itemSource();
  const Text all = slot[0] + slot[1] + slot[2] + slot[3];
  Text t;
  for (int32_t i = 0; i < n - 1; ++i) t += all;
  t += slot[0] + slot[0] + slot[1] + slot[1];
  t += all;
  return t;
}

Text RevengeItem(const Text& entry) {
  static constexpr TextView kSmallKana = u"ぁゃぃぅゅぇぉょ";
  if (entry.size() == 1 && kSmallKana.find(entry[0]) != TextView::npos) return u"！" + entry;
  if (entry == u"っ") return entry + u"！";
  return entry;
}

Text GenerateProblem(LessonState& lessons, const ContentTables& tables, TRandom& random,
                     int32_t problemNumber) {
  lessons.Stage.ProblemNumber = problemNumber;
  // The number is stored as given, but texts are built from at least 1, since several builders
  // index with n - 1.
  const int32_t n = std::max(problemNumber, 1);
  const int32_t kind = lessons.Stage.LessonKind;
  Text t;
  if (kind >= kFingerLessonFirst && kind <= kFingerLessonLast) {
    t = FingerProblem(lessons, tables, random, n);
  } else if (IsWeakTwelve(kind)) {
    t = WeakTwelveProblem(lessons, random, n);
  } else if (kind == kRevengeLesson) {
    t = RevengeProblem(lessons, random, n);
  } else if (kind == kTrainingFromHelp || kind == kTrainingFromWeak) {
    t = TrainingProblem(lessons, random, n);
  } else {
    t = RegularProblem(lessons, tables, random, n);
  }
  // The cut comes before the mark is added, so an overlong body cannot lose its end mark.
  CutToBytes(t, kMaxBodyBytes);
  t += kEndMarkChar;
  return t;
}

void MakeEndingOrder(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  c.EndingOrder.Values = Permutation(tables.Endings.Count, random);
}

void MakeShortOrder(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  c.ShortOrder.Values = Permutation(tables.Short.Count, random);
}

void MakeLongOrder(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  // Whole groups are shuffled, and sentences keep their order inside a group. With groups of five,
  // group 2 contributes positions 10..14.
  const std::vector<int32_t> groups = Permutation(tables.Long.Count / kLongGroupSize, random);
  c.LongOrder.Values.clear();
  for (int32_t g : groups)
    for (int32_t i = 0; i < kLongGroupSize; ++i)
      c.LongOrder.Values.push_back(g * kLongGroupSize + i);
}

void MakeContentOrders(ContentPositions& c, const ContentTables& tables, TRandom& random) {
  MakeEndingOrder(c, tables, random);
  MakeShortOrder(c, tables, random);
  MakeLongOrder(c, tables, random);
}

void EnterContent(ContentPositions& c, const ContentTables& tables, TRandom& random,
                  int32_t stage) {
  switch (stage) {
    case 8:
      // CombinationIndex stays, so endings continue where the last visit stopped.
      c.CombinationToggle = 0;
      break;
    case 12:
      ++c.ShortIndex;
      WrapShort(c, tables, random);
      break;
    // The + 6 below is one more than a group of five. With that size index 3 gives 0 and index 4
    // gives 5, so a group left before its last sentence starts over, while -5 stays -5.
    case 13:
      // Start of the group holding index + 1; C++ division truncates toward zero.
      c.LongIndex = ((c.LongIndex + 6) / kLongGroupSize) * kLongGroupSize - kLongGroupSize;
      WrapLong(c, tables, random);
      break;
    default:
      break;
  }
}

void AdvanceContent(ContentPositions& c, const ContentTables& tables, TRandom& random,
                    int32_t stage) {
  switch (stage) {
    case 8:
      c.CombinationToggle ^= 1;
      // The ending position moves only when the toggle turns to 1, so two advances move it once
      // and each new ending follows a subject-and-place problem.
      if (c.CombinationToggle == 1) {
        ++c.CombinationIndex;
        if (c.CombinationIndex > tables.Endings.Count - 1) {
          c.CombinationIndex = -1;
          MakeEndingOrder(c, tables, random);
        }
      }
      break;
    case 12:
      ++c.ShortIndex;
      WrapShort(c, tables, random);
      break;
    case 13:
      ++c.LongIndex;
      WrapLong(c, tables, random);
      break;
    default:
      break;
  }
}

}  // namespace quill
