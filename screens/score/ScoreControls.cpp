// The controls of the score screen: rectangles, hint titles and texts.
#include "lessons/StageCatalogue.h"
#include "screens/score/ScoreScreen.h"

namespace quill {

namespace {

// Appended to one sentence in both span buttons, so it has to begin with its own line break. The
// bullets run in the order of the span values 0, 1 and 2, the order in which the buttons step.
constexpr const char* kSpanLines =
    "\r\n・初期の成長記録（初回練習日付）\r\n・最近の成長記録（ＮＯＷ）\r\n・最も最近の２０回分の記"
    "録"
    "（×２０ ＮＯＷ）";
// Shared ending for the hints of the two graph read-outs; like the span text it opens with a line
// break because a sentence comes before it.
constexpr const char* kGraphLines =
    "\r\n練習を始めた頃から現在までの成績推移を表示します。方向キーの左右でグラフをスクロールできま"
    "す"
    "（ＳＰＡＮ ＣＨＡＮＧＥ）";

// One control per stage row of the slanted table, titled like the stage list.
void AddStageRows(std::vector<Control>& controls) {
  // Each row lies 5 pixels right of and 15 below the one above, so row 3 is at x 243, y 61.
  // ScoreScreen works the stage number back out of that y and repeats the same rectangles for the
  // wheel, so the three places must change together.
  for (int i = 0; i < kStageCount; ++i) {
    const StageEntry& s = StageEntryOf(i);
    controls.push_back(Control{
        ControlId::ScoreStageRow,
        {{228 + 5 * i, 16 + 15 * i, 335, 15}},
        std::string(s.Name) + "\n" + std::string(s.Description),
        "「" + std::string(s.Sample) +
            "…」\r\nマウスクリックでステージを直接選びます。\r\nこのラベル上のマウスホイール回転で"
            "\r\nステージ間を移動する事もできます。",
        false,
        {}});
  }
}

}  // namespace

const std::vector<Control>& ScoreControls() {
  // Built on the first call and kept for the rest of the run, so references into the list stay
  // valid. Nothing may depend on it changing later.
  static const std::vector<Control> controls = [] {
    // For the buttons the first rectangle is also the place where ScoreScreen draws the pressed
    // picture, so moving it moves the animation too.
    std::vector<Control> c = {
        {ControlId::ScoreOk,
         {{676, 230, 64, 26}},
         "ＯＫ　　(Space) or (Enter) or (Esc)\n成績の確認",
         "成績表示画面を終了します。",
         false,
         {}},
        {ControlId::ScoreSpanBack,
         {{69, 230, 22, 19}},
         "ＳＰＡＮ ＣＨＡＮＧＥ　　(←)\n成績グラフ 旧方向にスクロール",
         std::string("下記３段階の中で、旧方向にスクロールします。") + kSpanLines,
         false,
         {}},
        {ControlId::ScoreSpanForward,
         {{91, 230, 22, 19}},
         "ＳＰＡＮ ＣＨＡＮＧＥ　　(→)\n成績グラフ 新方向にスクロール",
         std::string("下記３段階の中で、新方向にスクロールします。") + kSpanLines,
         false,
         {}},
        {ControlId::ScoreBack,
         {{198, 150, 50, 15}},
         "Ｂａｃｋ　　(B) or (↑)\nチャプターレッスン 戻す",
         "ステージを１つ前に戻します。\r\nこのボタン上のマウスホイール回転でステージ間を移動する事"
         "も"
         "できます。",
         false,
         {}},
        {ControlId::ScoreNext,
         {{207, 165, 50, 15}},
         "Ｎｅｘｔ　　(N) or (↓)\nチャプターレッスン 進む",
         "ステージを１つ先に進めます。\r\nこのボタン上のマウスホイール回転でステージ間を移動する事"
         "も"
         "できます。",
         false,
         {}},
        {ControlId::WebExit,
         {{220, 94, 20, 23}},
         "ｗｅｂ　ｅＸｉｔ　　(X)\n終了 ＷＥＢランキングへ",
         "このプログラムを終了します。\r\n終了後、成績保存テキストデータがテキストエディターで開か"
         "れます。ランキングへ参加するには、そのテキストに書かれている指示に従って下さい。",
         false,
         {}},
    };
    // The stage rows go in ahead of the read-outs, and some rectangles overlap: NewScore reaches x
    // 303 while row 12 starts at x 288, y 196. A search that stops at the first hit therefore
    // depends on this order.
    AddStageRows(c);
    // A read-out with two rectangles gives one hint for two places. For the table columns the
    // second is the first moved by 86 and 266, as 314, 2 becomes 400, 268.
    const std::vector<Control> readOuts = {
        {ControlId::NewScore,
         {{166, 186, 137, 85}, {304, 258, 87, 12}},
         "ＮＥＷ ＳＣＯＲＥ　　(表示のみ)\nあなたの成績です☆",
         "ランキングに参加するには、上の ｗｅｂ Ｘ ボタンでこのプログラムを終了させます。終了後、"
         "成績保存テキストデータがテキストエディターで開かれるので、書かれている指示に従って下さい"
         "。",
         true,
         {}},
        {ControlId::StageExact,
         {{314, 2, 26, 16}, {400, 268, 26, 16}},
         "ｓｔａｇｅＥＸＡＣＴ ％　　(表示のみ)\n各ステージ正確性",
         "各ステージの平均正確性（％）を表示しています。",
         true,
         {}},
        {ControlId::StageSpeed,
         {{388, 2, 50, 16}, {474, 268, 50, 16}},
         "ｓｔａｇｅＳＰＥＥＤ sec/hit　　(表示のみ)\n各ステージスピード",
         "各ステージの平均スピード（秒/打）を表示しています。",
         true,
         {}},
        {ControlId::StageWork,
         {{461, 2, 43, 16}, {547, 268, 43, 16}},
         "ｓｔａｇｅＷＯＲＫ hour:min　　(表示のみ)\n各ステージ練習時間",
         "各ステージの総合練習時間（時：分）を表示しています。",
         true,
         {}},
        {ControlId::GraphExact,
         {{125, 275, 30, 16}},
         "ｇｒａｐｈＥＸＡＣＴ ％　　(表示のみ)\n成績グラフ・正確性",
         std::string("正確性の成長の様子です。") + kGraphLines,
         true,
         {}},
        {ControlId::GraphSpeed,
         {{643, 275, 61, 13}},
         "ｇｒａｐｈＳＰＥＥＤ sec/hit　　(表示のみ)\n成績グラフ・スピード",
         std::string("スピードの成長の様子です。") + kGraphLines,
         true,
         {}},
        {ControlId::SpanLabel,
         {{62, 534, 302, 12}, {438, 534, 302, 12}},
         "ＳＰＡＮ ＬＡＢＥＬ　　(表示のみ)\n成績グラフ 時間ラベル",
         "「初回練習日付」 …初期の成長記録\r\n「ＮＯＷ」 …最近の成長記録\r\n「×２０ ＮＯＷ」 …最も"
         "最近の２０回分の記録\r\n　（方向キーの左右でスクロールできます）",
         true,
         {}},
    };
    c.insert(c.end(), readOuts.begin(), readOuts.end());
    return c;
  }();
  return controls;
}

}  // namespace quill
