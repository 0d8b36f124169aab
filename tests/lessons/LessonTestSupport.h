// Shared helpers of the lesson tests: scripted random draws, synthetic content tables of
// the full sizes, and cutting a problem text into its items.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "lessons/Random.h"
#include "lessons/TDataU.h"
#include "typing/Alphabet.h"
#include "typing/Text.h"

namespace quill::test {

// Answers from a script, then repeats the last answer (clamped to the range asked for);
// records every range asked for.
class ScriptedRandom : public TRandom {
 public:
  explicit ScriptedRandom(std::vector<int32_t> script = {})
      : script_(script.begin(), script.end()) {}
  int32_t Random(int32_t n) override {
    Asked.push_back(n);
    if (!script_.empty()) {
      last_ = script_.front();
      script_.pop_front();
    }
    if (n <= 0) return 0;
    return last_ < n ? last_ : n - 1;
  }
  std::vector<int32_t> Asked;

 private:
  std::deque<int32_t> script_;
  int32_t last_ = 0;
};

// Full-width digits of a number.
inline Text Digits(int32_t n) {
  Text t;
  for (char c : std::to_string(n)) t += static_cast<char16_t>(u'０' + (c - '0'));
  return t;
}

// Record i of a synthetic table: a kana tag and the record number, so a problem names the
// record it came from.
inline Text Tagged(char16_t tag, int32_t i) {
  return Text(1, tag) + Digits(i);
}

inline std::vector<Text> TaggedRecords(char16_t tag, int32_t count) {
  std::vector<Text> v;
  for (int32_t i = 0; i < count; ++i) v.push_back(Tagged(tag, i));
  return v;
}

// The record number of a tagged text, or -1 when the text is not one.
inline int32_t TagNumber(char16_t tag, TextView t) {
  if (t.size() < 2 || t[0] != tag) return -1;
  int32_t n = 0;
  for (size_t i = 1; i < t.size(); ++i) {
    if (t[i] < u'０' || t[i] > u'９') return -1;
    n = n * 10 + (t[i] - u'０');
  }
  return n;
}

// The built-in drills with synthetic prose tables of the full sizes.
inline ContentTables FullSizeTables() {
  ContentTables c = BuiltInDrills();
  c.Words = MakeTable(layout::kWords, TaggedRecords(u'ご', 7640));
  c.Subjects = MakeTable(layout::kSubjects, TaggedRecords(u'し', 100));
  c.Places = MakeTable(layout::kPlaces, TaggedRecords(u'ば', 70));
  c.Endings = MakeTable(layout::kEndings, TaggedRecords(u'お', 116));
  c.Short = MakeTable(layout::kShort, TaggedRecords(u'た', 501));
  c.Long = MakeTable(layout::kLong, TaggedRecords(u'な', 745));
  c.Credits = MakeTable(layout::kCredits, TaggedRecords(u'く', 74));
  return c;
}

// Cuts a text into items: a compound kana of the pair list is one item, any other
// character another.
inline std::vector<Text> Items(TextView t) {
  std::vector<Text> items;
  for (size_t i = 0; i < t.size();) {
    if (i + 1 < t.size() && UnitOfPair(t[i], t[i + 1])) {
      items.emplace_back(t.substr(i, 2));
      i += 2;
    } else {
      items.emplace_back(t.substr(i, 1));
      i += 1;
    }
  }
  return items;
}

// The body of a problem: the text without its end mark (which must be there).
inline Text Body(const Text& problem) {
  if (problem.empty() || problem.back() != u'空') return u"<no end mark>";
  return problem.substr(0, problem.size() - 1);
}

inline std::string U8(TextView t) {
  return TextToUtf8(t);
}

}  // namespace quill::test
