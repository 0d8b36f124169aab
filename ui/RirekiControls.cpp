// The controls of the history window: rectangles, hint titles and texts (the
// titles with a value in them are completed when the hint opens).
#include "ui/QuillRirekiU.h"

namespace quill {

namespace {

// Builds nine hint areas as three columns by three rows, filled left to right and then down. Index
// 5, for instance, gives column 2 and row 1, so its rectangle starts at x = 257 + 198 - 4 = 451
// and y = 261 + 21 + 3 = 285.
std::vector<Rect> RankingRects() {
  std::vector<Rect> r;
  // The column step of 99 against a width of 98 leaves one pixel between neighbours, and the row
  // step of 21 against a height of 14 leaves seven, so the areas never overlap.
  for (int i = 0; i < 9; ++i)
    r.push_back(Rect{257 + 99 * (i % 3) - 4, 261 + 21 * (i / 3) + 3, 98, 14});
  return r;
}

}  // namespace

// Hands out a reference to one shared, constant list, so callers can keep it without copying.
// Coordinates are fixed pixels, and a control may own several rectangles: KeyboardImage has two
// that overlap between x 138 and 172, together covering an outline that one rectangle could not.
const std::vector<Control>& RirekiControls() {
  // Built on the first call, which is also the only time RankingRects runs; later calls return the
  // same vector. When moving an entry, check its neighbours: SpanLeft ends at x = 632 + 22 = 654,
  // exactly where SpanRight begins.
  static const std::vector<Control> controls = {
      {ControlId::RirekiOk,
       {{702, 303, 64, 26}},
       "ＯＫ　　(Space) or (Enter) or (Esc)\n履歴の確認",
       "正確性＆スピードの履歴表示を終了します。",
       false,
       {}},
      {ControlId::Training,
       {{571, 286, 90, 11}},
       "ｔｒａｉｎｉｎｇ　　(BackSpace)\nミスタッチ傾向対策・集中課題",
       "この文字のための集中課題を出題します。\r\n打込み結果が履歴表へ直接影響するので、弱点を消し"
       "たい時に便利です。出題を高速スキップさせるには、Ｅｓｃキーを押したままに。",
       false,
       {}},
      {ControlId::SpanLeft,
       {{632, 430, 22, 19}},
       "ＳＰＡＮ ＣＨＡＮＧＥ　　(←)\nスピード履歴 表示変更",
       "表示方法を下記２種類の中で変更できます。\r\n・グラフ表示\r\n・数値表示",
       false,
       {}},
      {ControlId::SpanRight,
       {{654, 430, 22, 19}},
       "ＳＰＡＮ ＣＨＡＮＧＥ　　(→)\nスピード履歴 表示変更",
       "表示方法を下記２種類の中で変更できます。\r\n・グラフ表示\r\n・数値表示",
       false,
       {}},
      {ControlId::UnitBack,
       {{307, 22, 27, 17}},
       "Ｂａｃｋ　　(↑) or (マウスホイール)\n文字チェンジ",
       "対象となっている文字を変更します。\r\n文字順の逆方向へ移動します。Shift同時押しで５つ個飛"
       "ばしに高速移動します。",
       false,
       {}},
      {ControlId::UnitNext,
       {{307, 40, 27, 17}},
       "Ｎｅｘｔ　　(↓) or (マウスホイール)\n文字チェンジ",
       "対象となっている文字を変更します。\r\n文字順の正方向へ移動します。Shift同時押しで５つ個飛"
       "ばしに高速移動します。",
       false,
       {}},
      {ControlId::MissTouchKey,
       {{90, 114, 608, 144}},
       "ｍｉｓｓ ｔｏｕｃｈ ｋｅｙ　　(各キー入力)\nミス入力キー",
       "間違って打込んだ文字です。\r\n各キーをクリックまたは直接入力すれば、その位置をキーボー"
       "ド・イメージに黄色で確認できます。",
       false,
       {}},
      {ControlId::MissTouchRanking,
       RankingRects(),
       "ｍｉｓｓ ｔｏｕｃｈ ｒａｎｋｉｎｇ　　(各キー入力)\nミス集計ランキング",
       "ミス入力が記録されたキーのうち、回数の多いものを９つピックアップします。各キーをクリッ"
       "クまたは直接入力すれば、その位置をキーボード・イメージに黄色で確認できます。",
       false,
       {}},
      {ControlId::TargetCharacter,
       {{243, 18, 56, 43}},
       "対象文字　　　(表示のみ)\n",
       "この文字についての詳細情報です。\r\n左肩の数字が正確性（ここでは３桁簡易表示）、右肩の数"
       "字がスピード（ここでは２桁簡易表示）を示します。",
       true,
       {}},
      {ControlId::UnitAccuracy,
       {{17, 177, 55, 27}},
       "％　　(表示のみ)\nこの文字の正確性　４桁精度表示",
       "過去２５６回分の打込み履歴から算出される正確性（％）です。",
       true,
       {}},
      {ControlId::UnitSpeed,
       {{103, 437, 57, 27}},
       "sec/hit　　(表示のみ)\n この文字のスピード　４桁精度表示",
       "過去６４回分の打込みスピードから算出される平均スピード（秒/打）です。グラフ中の点線は"
       "、この平均スピードを示しています。",
       true,
       {}},
      {ControlId::MissHistory,
       {{354, 98, 88, 17}},
       "ｍｉｓｓ ｈｉｓｔｏｒｙ　　(表示のみ)\n打込み履歴・ミス入力履歴",
       "過去２５６回分の打込み履歴です。\r\nＯＫ!!は正解入力、赤や紫の文字はミス入力を表します "
       "（紫の０はShift同時押しの０、紫の￥は下段キーを使った￥です）",
       true,
       {}},
      {ControlId::SpeedHistory,
       {{348, 376, 100, 17}},
       "ｓｐｅｅｄ ｈｉｓｔｏｒｙ　　(表示のみ)\nスピード履歴 sec/hit",
       "過去６４回分の打込みスピード履歴です。\r\n表示方法を方向キーの ← → で変更できます。グ"
       "ラフ中の点線は、平均スピードを示しています。",
       true,
       {}},
      {ControlId::KeyboardImage,
       {{92, 262, 80, 44}, {138, 279, 102, 27}},
       "Ｋｅｙ ｂｏａｒｄ　　(各キー入力)\nキーボード・イメージ",
       "赤：ミス　青：正解　黄：各キー入力",
       true,
       {}},
  };
  return controls;
}

}  // namespace quill
