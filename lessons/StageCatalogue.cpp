/*
 * Holds the fixed table of stages and decides which stage and problem are current. StepStage and
 * ChooseStage only mark a stage as current; EnterStage then resets the run to problem 1 and moves
 * the content positions. NextProblem walks on from there, by plain counting in a special lesson
 * and by the Cleared flags in a regular stage, where each step also advances the content. The
 * label functions join display texts with CR LF.
 */
#include "lessons/StageCatalogue.h"

#include "lessons/LessonState.h"
#include "lessons/ProblemGenerator.h"

namespace quill {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A row's position is its stage number, which the switches in the problem generator also use, so
// rows cannot be reordered alone. The numbers are romaji, symbols, announce, partner and problem
// count; the 01, 11, 21 in the names are display text.
const std::array<StageEntry, kStageCount> kStages = {{
    {"01　ＷＡＲＭＵＰ　　(直接クリック)", "英字 指慣らし ステージ",
     "ＦＪＦＪ　ＦＪＦＪ　ＦＪＦＪ ", 0, 0, 0, 3, 20},
    {"02　ＳＨＵＦＦＬ　　(直接クリック)", "英字 準乱順 ステージ", "ＺＡＭＫ　ＺＡＭＫ　ＺＡＭＫ ",
     0, 0, 0, 3, 20},
    {"03　ＲＡＮＤＯＭ　　(直接クリック)", "英字 完全乱順 ステージ", "ＪＺＤＥＳＯＢＨＰＫＣＥＷ",
     0, 0, 1, 3, 20},
    {"11　しゃっふる Ｉ　　(直接クリック)", "ローマ字 単音 準乱順 ステージ",
     "あいうえ　あいうえ　あいうえ ", 1, 0, 0, 2, 20},
    {"12　らんだむ Ｉ　　(直接クリック)", "ローマ字 単音 完全乱順 ステージ",
     "きぺてたさりぞぱねずんつる", 1, 0, 1, 2, 20},
    {"21　しゃっふる ＩＩ　　(直接クリック)", "ローマ字 拗音 指慣らし ステージ",
     "きゃきゅきょ　きゃきゅきょ ", 1, 0, 0, 2, 20},
    {"22　らんだむ ＩＩ　　(直接クリック)", "ローマ字 拗音 乱順 ステージ",
     "みょぐぇつぁぴゃ　みょぐぇつぁぴゃ", 1, 0, 1, 2, 20},
    {"31　たんご×４　　(直接クリック)", "単語 ステージ", "みかん　りんご　ばなな　いちご ", 1, 0, 1,
     2, 20},
    {"32　くみあわせ　　(直接クリック)", "言葉合わせ ステージ", "だれが、いつ、どこで、なにを", 1,
     0, 1, 2, 20},
    {"41　！？！？！？　　(直接クリック)", "特殊記号 指慣らし ステージ", "１２３４５６７８９０", 0,
     1, 0, 12, 20},
    {"42　ＳＨＵＦＦＬ　　(直接クリック)", "特殊記号 準乱順 ステージ",
     "＠５＆％　＠５＆％　＠５＆％ ", 0, 1, 0, 12, 20},
    {"43　ＲＡＮＤＯＭ　　(直接クリック)", "特殊記号 完全乱順 ステージ",
     "＊＃＜４＞？（￥；！６＋＠", 0, 1, 1, 12, 20},
    {"51　「はお！」　　(直接クリック)", "短文 慣用句 ステージ", "きょうはよいてんきです", 1, 1, 1,
     11, 20},
    // The opening of the first introductory long sentence.
    {"52　ちょうぶん　　(直接クリック)", "長文 ステージ", "たいぴんぐのれんしゅうは、１にち", 1, 1,
     1, 11, 20},
    {"61　ＣＲＥＤＩＴ　　(直接クリック)", "超長文 ステージ", "スタッフリストを打込みます", 1, 1, 1,
     11, 74},
}};

// Titles and names share one index, the lesson kind minus 21. The keys skip 5 and 6, so index 4
// (kind 25) shows 7.
constexpr std::array<std::string_view, 8> kFingerTitles = {
    "Ｆｉｎｇｅｒ １　　(1)", "Ｆｉｎｇｅｒ ２　　(2)", "Ｆｉｎｇｅｒ ３　　(3)",
    "Ｆｉｎｇｅｒ ４　　(4)", "Ｆｉｎｇｅｒ ７　　(7)", "Ｆｉｎｇｅｒ ８　　(8)",
    "Ｆｉｎｇｅｒ ９　　(9)", "Ｆｉｎｇｅｒ ０　　(0)"};
constexpr std::array<std::string_view, 8> kFingerNames = {
    "弱点克服レッスン 左手小指",   "弱点克服レッスン 左手薬指",   "弱点克服レッスン 左手中指",
    "弱点克服レッスン 左手人差指", "弱点克服レッスン 右手人差指", "弱点克服レッスン 右手中指",
    "弱点克服レッスン 右手薬指",   "弱点克服レッスン 右手小指"};

std::string Join(std::string_view a, std::string_view b) {
  std::string s(a);
  s += kCrLf;
  s += b;
  return s;
}

void BeginStageChange(StageState& s, int32_t stage, bool onTypingScreen) {
  if (onTypingScreen) s.LessonKind = kRegularStage;
  s.CurrentStage = stage;
}

}  // namespace

const std::array<StageEntry, kStageCount>& StageEntries() {
  return kStages;
}

const StageEntry& StageEntryOf(int32_t stage) {
  return kStages[stage >= 0 && stage < kStageCount ? stage : 0];
}

std::string StageLabel(int32_t stage) {
  const StageEntry& r = StageEntryOf(stage);
  return Join(r.Name, r.Description);
}

std::string StageListHint(int32_t stage) {
  std::string s = "「";
  s += StageEntryOf(stage).Sample;
  s += "…」";
  s += kCrLf;
  s += "マウスクリックでステージを直接選びます。";
  s += kCrLf;
  s += "このラベル上のマウスホイール回転でステージ間を移動する事もできます。";
  return s;
}

std::string LessonLabel(int32_t kind) {
  if (kind >= kFingerLessonFirst && kind <= kFingerLessonLast) {
    int32_t f = kind - kFingerLessonFirst;
    return Join(kFingerTitles[f], kFingerNames[f]);
  }
  constexpr std::string_view kAccuracy = "％（正確性） 特別レッスン";
  constexpr std::string_view kSpeed = "SPEED（スピード） 特別レッスン";
  switch (kind) {
    case 0:
    case 1:
      return Join("英字またはローマ字単音　　(T)", kAccuracy);
    case 2:
      return Join("ローマ字拗音　　(G)", kAccuracy);
    case 3:
      return Join("記号　　(F)", kAccuracy);
    case 10:
    case 11:
      return Join("英字またはローマ字単音　　(Y)", kSpeed);
    case 12:
      return Join("拗音　　(H)", kSpeed);
    case 13:
      return Join("記号　　(J)", kSpeed);
    case kRevengeLesson:
      return Join("ＥＸＴＲＡ ＲＥＶＥＮＧＥ　　(E)", "特別復讐レッスン");
    default:
      return {};
  }
}

// Leaves LessonKind as it is. EnterContent sets the position for problem 1, so AdvanceContent is
// first needed for the problem after it.
void EnterStage(LessonState& lessons, const ContentTables& tables, TRandom& random, int32_t stage) {
  StageState& s = lessons.Stage;
  s.CurrentStage = stage;
  s.ProblemNumber = 1;
  s.Cleared.fill(false);
  EnterContent(lessons.Content, tables, random, stage);
}

int32_t ProblemCount(const StageState& s) {
  if (SpecialLessonRuns(s)) return kLessonProblems;
  return StageEntryOf(s.CurrentStage).ProblemCount;
}

bool NextProblem(LessonState& lessons, const ContentTables& tables, TRandom& random) {
  StageState& s = lessons.Stage;
  // Special lesson kinds start at -10 and kRegularStage is -200, so one comparison separates them.
  // Special lessons count straight up to 20 and ignore Cleared.
  if (s.LessonKind >= kTrainingFromHelp) {
    if (s.ProblemNumber < kLessonProblems) {
      ++s.ProblemNumber;
      return true;
    }
    return false;
  }
  const int32_t count = ProblemCount(s);
  int32_t n = s.ProblemNumber;
  // Searches in a circle from the number after the current one, which is itself tried last. At
  // problem 19 of 20 the order is 20, 1, 2 and so on up to 19. Skipped numbers do not advance the
  // content; one step is made per problem found.
  for (int32_t tries = 0; tries < count; ++tries) {
    n = n >= count ? 1 : n + 1;
    if (!s.Cleared[n]) {
      s.ProblemNumber = n;
      AdvanceContent(lessons.Content, tables, random, s.CurrentStage);
      return true;
    }
  }
  return false;
}

bool StepStage(StageState& s, int32_t delta, bool onTypingScreen) {
  if (delta == 0) return false;
  // Just the sign of delta counts. From the initial -1, forward reaches stage 0 and back fails.
  const int32_t target = s.CurrentStage + (delta < 0 ? -1 : 1);
  if (target < 0 || target >= kStageCount) return false;
  BeginStageChange(s, target, onTypingScreen);
  return true;
}

bool ChooseStage(StageState& s, int32_t stage, bool onTypingScreen) {
  if (stage < 0 || stage >= kStageCount) return false;
  BeginStageChange(s, stage, onTypingScreen);
  return true;
}

StageAnnouncement AnnouncementLines(const StageState& s) {
  const StageEntry& r = StageEntryOf(s.CurrentStage);
  StageAnnouncement a;
  // Romaji is tested first because the sentence stages set both flags: stage 12 gives 510, while
  // stage 9, with symbols only, gives 512.
  a.InputLine = r.RomajiStage ? 510 : (r.Symbols ? 512 : 511);
  a.KindLine = SpecialLessonRuns(s) ? 522 : 520 + r.Announce;
  return a;
}

}  // namespace quill
