// Every problem a stage or a lesson can bring fits the problem board: all its units
// and the closing 空 on the problem line, and the END mark after them on the typed line.
// A problem that overflows can never be cleared.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "lessons/LessonState.h"
#include "lessons/ProblemGenerator.h"
#include "lessons/Random.h"
#include "lessons/TDataU.h"
#include "typing/Alphabet.h"
#include "typing/BoardLayout.h"
#include "typing/UnitList.h"

namespace quill {
namespace {

bool Fits(const Text& problem) {
  const RomajiHabits habits;  // the guide is padded to the longest form: habits change no width
  return ProblemFitsBoard(BuildUnitList(problem, habits));
}

// How far the cursor moves over a text laid out on one line.
int WidthOf(const Text& text) {
  const RomajiHabits habits;
  const std::vector<UnitCell> cells = BuildUnitList(text, habits);
  BoardCursor c;
  c.X = kBoardLeft + 1;  // not at the margin: the separating strokes count
  c.PrevHadKana = true;
  for (std::size_t i = 0; i < cells.size(); ++i)
    c.Advance(static_cast<int>(ShownGuide(cells, i).size()),
              static_cast<int>(cells[i].kana.size()));
  return c.X - kBoardLeft - 1;
}

// The index in 0..count-1 whose item is widest.
int32_t Widest(int32_t count, const std::function<Text(int32_t)>& item) {
  int32_t best = 0;
  for (int32_t i = 1; i < count; ++i)
    if (WidthOf(item(i)) > WidthOf(item(best))) best = i;
  return best;
}

// Draws that answer every range with one chosen position (the last one of a shorter
// range), so that every random item of a problem is the same.
class ChosenDraws : public TRandom {
 public:
  explicit ChosenDraws(int32_t choice) : choice_(choice) {}
  int32_t Random(int32_t n) override { return n <= 0 ? 0 : std::min(choice_, n - 1); }

 private:
  int32_t choice_;
};

// The problems that do not fit, as "label: text".
struct Overflows {
  std::vector<std::string> Found;
  void Check(const Text& problem, const std::string& label) {
    if (!Fits(problem) && Found.size() < 40) Found.push_back(label + ": " + TextToUtf8(problem));
  }
};

void ExpectNone(const Overflows& o) {
  std::string all;
  for (const std::string& s : o.Found) all += "\n  " + s;
  EXPECT_TRUE(o.Found.empty()) << o.Found.size() << " overflow the board:" << all;
}

TEST(BoardFit, EveryRecordOfTheSentenceTables) {
  const ContentTables& t = BuiltInContent();
  Overflows o;
  const std::pair<const char*, const TextTable*> tables[] = {
      {"ending", &t.Endings}, {"short", &t.Short}, {"long", &t.Long}, {"credits", &t.Credits}};
  for (const auto& [name, table] : tables)
    for (int32_t i = 0; i < table->Size(); ++i)
      o.Check(table->Record(i) + u"空", std::string(name) + " " + std::to_string(i));
  ExpectNone(o);
}

// Problems 1 and 2 cover the odd and the even recipe of every random stage and lesson.
std::vector<Text> Problems(LessonState& lessons, const ContentTables& tables, TRandom& random,
                           int32_t count = 2) {
  std::vector<Text> out;
  for (int32_t n = 1; n <= count; ++n) out.push_back(GenerateProblem(lessons, tables, random, n));
  return out;
}

TEST(BoardFit, EveryWordAndEveryCombinationOnTheirStages) {
  const ContentTables& all = BuiltInContent();
  ContentTables t = all;
  LessonState lessons;
  ChosenDraws draws(0);
  Overflows o;
  // A table of one word makes both recipes that word four times over.
  lessons.Stage.CurrentStage = 7;
  for (int32_t i = 0; i < all.Words.Size(); ++i) {
    t.Words = MakeTable(layout::kWords, {all.Words.Record(i)});
    for (const Text& p : Problems(lessons, t, draws)) o.Check(p, "word " + std::to_string(i));
  }
  lessons.Stage.CurrentStage = 8;
  for (int32_t s = 0; s < all.Subjects.Size(); ++s) {
    t.Subjects = MakeTable(layout::kSubjects, {all.Subjects.Record(s)});
    for (int32_t p = 0; p < all.Places.Size(); ++p) {
      t.Places = MakeTable(layout::kPlaces, {all.Places.Record(p)});
      lessons.Content.CombinationToggle = 0;
      o.Check(GenerateProblem(lessons, t, draws, 1),
              "subject " + std::to_string(s) + " place " + std::to_string(p));
    }
  }
  ExpectNone(o);
}

TEST(BoardFit, EveryRegularStageWithItsWidestDraws) {
  const ContentTables& t = BuiltInContent();
  const int32_t widestKana = Widest(72, [](int32_t i) { return KanaOfUnit(kFirstKanaUnit + i); });
  const int32_t widestPair =
      Widest(kPairCount, [](int32_t i) { return KanaOfUnit(kFirstPairUnit + i); });
  Overflows o;
  for (int32_t stage : {0, 1, 2, 3, 4, 5, 6, 9, 10, 11, 14}) {
    // The kana and pair stages draw from ranges of their own size; letters and
    // symbols are all one width.
    ChosenDraws draws(stage == 6 ? widestPair : widestKana);
    LessonState lessons;
    lessons.Stage.CurrentStage = stage;
    const auto problems = Problems(lessons, t, draws, StageEntryOf(stage).ProblemCount);
    for (size_t n = 0; n < problems.size(); ++n)
      o.Check(problems[n], "stage " + std::to_string(stage) + " problem " + std::to_string(n + 1));
  }
  ExpectNone(o);
}

TEST(BoardFit, SpecialLessonsWithTheirWidestItems) {
  const ContentTables& t = BuiltInContent();
  Overflows o;
  for (int32_t stage = 0; stage < kStageCount; ++stage) {
    LessonState lessons;
    lessons.Stage.CurrentStage = stage;
    // Finger lessons: every cell of the finger's row, one cell per problem.
    for (int32_t kind = kFingerLessonFirst; kind <= kFingerLessonLast; ++kind) {
      lessons.Stage.LessonKind = kind;
      for (int32_t cell = 0; cell < 60; ++cell) {
        ChosenDraws draws(kFingerCellBytes * cell);
        for (const Text& p : Problems(lessons, t, draws))
          o.Check(p, "stage " + std::to_string(stage) + " finger lesson " + std::to_string(kind));
      }
    }
  }
  // The weak-twelve, revenge and training recipes do not depend on the stage: every
  // unit as their item.
  const int32_t widestUnit = Widest(kUnitCount, KanaOfUnit);
  for (int32_t u = 0; u < kUnitCount; ++u) {
    const Text text = KanaOfUnit(u);
    const std::string label = "unit " + std::to_string(u) + " " + TextToUtf8(text);
    LessonState lessons;
    lessons.Stage.CurrentStage = 12;
    ChosenDraws draws(0);
    lessons.Stage.LessonKind = 2;
    for (auto& level : lessons.Rank.Units)
      for (auto& measure : level)
        for (auto& category : measure) category.fill(static_cast<int16_t>(u));
    for (const Text& p : Problems(lessons, t, draws)) o.Check(p, "weak twelve " + label);
    lessons.Stage.LessonKind = kRevengeLesson;
    lessons.RevengeTexts.assign(kRevengeEntries, text);
    for (const Text& p : Problems(lessons, t, draws, 4)) o.Check(p, "revenge " + label);
    lessons.Stage.LessonKind = kTrainingFromWeak;
    lessons.Training.TrainingText = text;
    lessons.Training.Separator = text == u"；" || text == u"：" ? u"・" : u"；";
    for (const std::vector<Text>& items : {std::vector<Text>{}, {KanaOfUnit(widestUnit)}}) {
      lessons.Training.Items = items;
      for (const Text& p : Problems(lessons, t, draws)) o.Check(p, "training " + label);
    }
  }
  ExpectNone(o);
}

}  // namespace
}  // namespace quill
