// The controls of the weak-point screen: rectangles, hint titles and texts.
#include "lessons/StageCatalogue.h"
#include "screens/weak/WeakScreen.h"

namespace quill {

namespace {

// Closes the hint text of each lesson control, after a line of its own.
constexpr const char* kPracticeNote =
    "このレッスン内では、どんなに失敗しても成績や弱点データに影響を与えません。出題を高速スキップ"
    "させるにはＥｓｃキーを押したままに。";
// The eight names stand in the order of the rank levels' scale, and the closing line break lets
// the scrolling hints continue below them.
constexpr const char* kLevelLine = "Worst Bad2 Bad3 Bad4 Bad5 Bad6 Bad7 Best\r\n";

// A lesson's hint title as the controls write it: its two lines joined by "\n".
std::string TitleOf(int lessonKind) {
  // Only the first "\r\n" is replaced: "A\r\nB" becomes "A\nB", and a label without one is
  // returned unchanged.
  const std::string t = LessonLabel(lessonKind);
  const size_t crlf = t.find("\r\n");
  if (crlf == std::string::npos) return t;
  return t.substr(0, crlf) + "\n" + t.substr(crlf + 2);
}

// Gives a lesson control one rectangle; the finger buttons add their second one afterwards.
Control Lesson(ControlId id, Rect r, int lessonKind, const std::string& firstLine) {
  return Control{id, {r}, TitleOf(lessonKind), firstLine + "\r\n" + kPracticeNote, false, {}};
}

}  // namespace

// Builds the whole list anew from its two arguments. The current level is written into the hint
// texts here, so after a level change they stay out of date until the list is built again.
std::vector<Control> WeakControls(int rankLevel, bool okOffered) {
  // The mask keeps the index within the eight names: 7 stays 7, and 8 becomes 0.
  const std::string now = std::string("現在 [") + kRankLevelNames[rankLevel & 7] + "]";
  std::vector<Control> c;
  if (okOffered)
    c.push_back({ControlId::WeakOk,
                 {{471, 65, 64, 26}},
                 "ＯＫ　　(Space) or (Enter)\n次のステージに進む",
                 "弱点表示画面を終了し、次のステージに進みます。",
                 false,
                 {}});
  c.push_back({ControlId::ExtraRevenge,
               {{264, 29, 136, 11}},
               TitleOf(kRevengeLesson),
               std::string("今回特に苦戦した６文字の復讐戦です。\r\n") + kPracticeNote,
               false,
               {}});
  c.push_back({ControlId::WeakCancel,
               {{480, 22, 46, 24}},
               "ＣＡＮＳＥＬ　　(Esc)\nリトライ",
               "弱点表示画面を終了し、今のステージに再挑戦します。",
               false,
               {}});
  c.push_back(
      {ControlId::Limit,
       {{372, 492, 53, 12}},
       "Ｌｉｍｉｔ　　(L)\n特殊ローマ字のリストアップを制限",
       "ここを押す度に制限レベルが変化します。\r\n白い点が大きくなるほど制限レベルが強くなり、"
       "珍しいローマ字をリストから外していきます。",
       false,
       {}});
  c.push_back({ControlId::RankBack,
               {{377, 543, 22, 19}},
               "ＳＰＡＮ ＣＨＡＮＧＥ　　(←)\n苦手文字表示 苦手方向にスクロール",
               std::string(kLevelLine) + "上記８段階の中で、苦手方向にスクロールします。" + now,
               false,
               {}});
  // Starts at x = 399, exactly where the back button ends (377 + 22), so the two touch without
  // overlapping.
  c.push_back({ControlId::RankForward,
               {{399, 543, 22, 19}},
               "ＳＰＡＮ ＣＨＡＮＧＥ　　(→)\n苦手文字表示 得意方向にスクロール",
               std::string(kLevelLine) + "上記８段階の中で、得意方向にスクロールします。" + now,
               false,
               {}});
  c.push_back(
      {ControlId::RankGauge,
       {{357, 523, 84, 18}},
       "ＳＰＡＮ ＧＡＵＧＥ　　(←) or (→)\n苦手文字表示 スクロールゲージ",
       std::string(kLevelLine) +
           "上記８段階の中で、現在位置を赤で示します。左に行くほど苦手、右に行くほど得意な文字"
           "の表示です。" +
           now,
       false,
       {}});
  // Each finger has a button on the accuracy side and the same one 211 pixels right.
  for (int f = 0; f < 8; ++f) {
    const int k = f % 4;
    // The first four buttons climb to the right, from (192, 149) to (231, 101), and the last four
    // descend from (304, 101) to (343, 149).
    const Rect left =
        f < 4 ? Rect{192 + 13 * k, 149 - 16 * k, 52, 11} : Rect{304 + 13 * k, 101 + 16 * k, 52, 11};
    // Adding f to both the control id and the lesson number requires each set of eight to be
    // consecutive and in the same finger order.
    Control finger = Lesson(static_cast<ControlId>(static_cast<int>(ControlId::FingerLesson0) + f),
                            left, kFingerLessonFirst + f, "指ごとに特別レッスンが受けられます。");
    // Both rectangles belong to one control, so either side leads to the same lesson. For f = 0
    // the second starts at x = 403.
    finger.Rects.push_back(Rect{left.X + 211, left.Y, left.W, left.H});
    c.push_back(std::move(finger));
  }
  const std::string twelve = "苦手１２文字の特別レッスンが受けられます。";
  // The speed lessons below use the accuracy lesson numbers plus 10: 0, 2 and 3 become 10, 12 and
  // 13.
  c.push_back(Lesson(ControlId::AccuracyLetters, {243, 222, 112, 11}, 0, twelve));
  c.push_back(Lesson(ControlId::AccuracyCompound, {276, 328, 112, 11}, 2, twelve));
  c.push_back(Lesson(ControlId::AccuracySymbols, {243, 434, 112, 11}, 3, twelve));
  c.push_back(Lesson(ControlId::SpeedLetters, {443, 222, 112, 11}, 10, twelve));
  c.push_back(Lesson(ControlId::SpeedCompound, {410, 328, 112, 11}, 12, twelve));
  c.push_back(Lesson(ControlId::SpeedSymbols, {443, 434, 112, 11}, 13, twelve));
  // This entry and the two side headings pass true as the fifth field, matching the display-only
  // note in their titles; the other controls pass false.
  c.push_back(
      {ControlId::RevengeSix,
       {{253, 52, 179, 38}},
       "ＲＥＶＥＮＧＥ ６　　(表示のみ)\n特別復讐レッスン対象",
       "今回特に苦戦した６文字です。\r\nすぐ上のボタンで特別復讐レッスンが受けられます。表示中の"
       "３桁数字（正確性）と２桁数字（スピード）は、今回の打込み限定の集計です。",
       true,
       {}});
  c.push_back({ControlId::ExactSide,
               {{350, 193, 42, 10}},
               "ＥＸＡＣＴｓｉｄｅ ％　　(表示のみ)\n正確性サイド",
               "画面左半分は正確性についての分析です。",
               true,
               {}});
  c.push_back({ControlId::SpeedSide,
               {{406, 193, 45, 10}},
               "ＳＰＥＥＤｓｉｄｅ sec/hit　　(表示のみ)\nスピードサイド",
               "画面右半分はスピードについての分析です。",
               true,
               {}});
  return c;
}

}  // namespace quill
