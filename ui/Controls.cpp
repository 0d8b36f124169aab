/*
 * Keeps the controls shared by the screens as a table, and searches such tables by point or by id.
 * A press goes through HitControl, and the id of the control it returns then selects the action or
 * the hint wording. DrawControlImages paints the same entries, so a control's picture and its
 * clickable area come from one record. The search functions take the list as a parameter, which
 * lets a single screen's own table be used in the same way. List order matters, because the first
 * match wins.
 */
#include "ui/Controls.h"

namespace quill {

namespace {

// Uses StageRowRect, as StageRowAt does, so a point that hits the StageRow control also yields a
// row number for its hint.
std::vector<Rect> StageRows() {
  std::vector<Rect> rows;
  for (int i = 0; i < kVisibleStageRows; ++i) rows.push_back(StageRowRect(i));
  return rows;
}

}  // namespace

// The list is built on the first call and lives until the program ends, so pointers that
// HitControl and FindControl return into it stay valid.
const std::vector<Control>& CommonControls() {
  // Some rectangles overlap, and the entry listed earlier takes the shared area. VoiceSlider must
  // stay ahead of Down and Up: (100, 65) lies in both the slider and Down and goes to the slider,
  // while (100, 58) is above the slider and reaches Down. In the same way MeterSignal precedes
  // FeelingMeter, whose third rectangle also covers (85, 177).
  static const std::vector<Control> controls = {
      {ControlId::Exit,
       {{717, 14, 27, 23}},
       "ｅＸｉｔ　　(Ctrl+X) or (Alt+X)\n終了",
       "このプログラムを終了します。",
       false,
       {0, 0, 27, 23}},
      {ControlId::Mini,
       {{695, 23, 22, 14}},
       "Ｍｉｎｉ　　(Ctrl+M) or (Alt+M)\n最小化",
       "タスクバーに収納、最小化します。\r\n再び元の大きさに戻すと、このプログラム全体が画面中央の"
       "お勧め位置へ再配置されます。",
       false,
       {0, 23, 22, 14}},
      {ControlId::StageRow, StageRows(), "", "", false, {}},
      {ControlId::Back,
       {{609, 17, 52, 15}},
       "Ｂａｃｋ　　(Ctrl+B) or (Alt+B) or (Alt+↑)\nチャプターレッスン 戻す",
       "ステージを１つ前に戻します。\r\n英字、ローマ字、単語、短文、長文等、各種ステージがあります"
       "。"
       "このボタン上のマウスホイール回転でステージ間を移動する事もできます。",
       false,
       {0, 37, 52, 15}},
      {ControlId::Next,
       {{634, 32, 52, 13}},
       "Ｎｅｘｔ　　(Ctrl+N) or (Alt+N) or (Alt+↓)\nチャプターレッスン 進む",
       "ステージを１つ先に進めます。\r\n英字、ローマ字、単語、短文、長文等、各種ステージがあります"
       "。"
       "このボタン上のマウスホイール回転でステージ間を移動する事もできます。",
       false,
       {0, 52, 52, 13}},
      {ControlId::VoiceSlider,
       {{97, 62, 68, 8}},
       "Ｖｏｉｃｅ Ｓｐｅｅｄ　　(直接クリック・ドラッグ)\nボイススピード スライダ　 now=[",
       "問題文読み上げボイスの速度を調整します。\r\nマウスで直接クリック、またはドラッグして調整"
       "できます。",
       false,
       {}},
      {ControlId::Down,
       {{83, 56, 44, 22}},
       "Ｄｏｗｎ　　(Ctrl+D) or (Alt+D)\nボイススピード ダウン　 now=[",
       "問題文読み上げボイスの速度を遅くします。\r\nこのボタンを１回押す毎に、１単位だけ速度が低下"
       "。"
       "押しつづけると連続低下します。",
       false,
       {0, 65, 44, 22}},
      {ControlId::Up,
       {{149, 56, 29, 22}},
       "Ｕｐ　　(Ctrl+U) or (Alt+U)\nボイススピード アップ　 now=[",
       "問題文読み上げボイスの速度を速くします。\r\nこのボタンを１回押す毎に、１単位だけ速度が上昇"
       "。"
       "押しつづけると連続上昇します。",
       false,
       {0, 87, 29, 22}},
      {ControlId::KeyBoard,
       {{98, 16, 93, 32}},
       "Ｋｅｙ ｂｏａｒｄ　　(Ctrl+K) or (Alt+K)\nキーボード・イメージ",
       "どの指を使うといいのかヒントが表示されます。\r\nまた、左上にある固定キーボード・イメージを"
       "クリックする度に、追尾型キーボード・イメージの表示ＯＮ/ＯＦＦが変更できます。",
       false,
       {}},
      {ControlId::Question,
       {{73, 82, 69, 12}},
       "Ｑｕｅｓｔｉｏｎ　　(Ctrl+Q) or (Alt+Q)\n問題文読み上げボイス",
       "このボイスのＯＮ/ＯＦＦを変更できます。\r\n出題された問題文を自動的に読み上げるボイスです。"
       "不要な場合には、ここのチェックを外しておいて下さい。",
       false,
       {0, 109, 69, 12}},
      {ControlId::Answer,
       {{69, 94, 60, 12}},
       "Ａｎｓｗｅｒ　　(Ctrl+A) or (Alt+A)\nプレイヤー打込みボイス",
       "このボイスのＯＮ/ＯＦＦを変更できます。\r\nプレイヤーが打込んだ文字を読み上げるボイスです。"
       "不要な場合には、ここのチェックを外しておいて下さい。",
       false,
       {0, 121, 60, 12}},
      {ControlId::Music,
       {{65, 106, 48, 12}},
       "ｍｕｓｉＣ　　(Ctrl+C) or (Alt+C)\nミュージック",
       "ミュージックのＯＮ/ＯＦＦを変更できます。\r\n不要な場合には、ここのチェックを外しておいて"
       "下さい。",
       false,
       {0, 133, 48, 12}},
      {ControlId::GaugeReaction,
       {{61, 118, 108, 12}},
       "ｇａｕｇｅ Ｒｅａｃｔｉｏｎ　　(Ctrl+R) or (Alt+R)\nゲージ リアクション",
       "感情メーターの可動ＯＮ/ＯＦＦを変更できます。\r\nタイピング学習には直接関係の無いイベントや"
       "演出が不要な場合には、ここのチェックを外しておいて下さい。",
       false,
       {0, 145, 108, 12}},
      {ControlId::WorkClock,
       {{89, 143, 75, 10}},
       "ＷＯＲＫ hour:min:sec　　(表示のみ)\nワークタイム 時:分:秒",
       "このプログラムを起動してから、タイピングした時間の合計を表示します。\r\n打込み中だけ時間が"
       "進みます。",
       true,
       {}},
      {ControlId::QuestionNumber,
       {{69, 146, 15, 11}},
       "Ｑｕｅｓｔｉｏｎ Ｎｕｍｂｅｒ　　(表示のみ)\n問題番号",
       "",
       true,
       {}},
      {ControlId::QuestionGauge,
       {{85, 153, 59, 8}},
       "Ｑｕｅｓｔｉｏｎ Ｇａｕｇｅ　　(表示のみ)\n問題進行ゲージ",
       "このステージの進行状況を表示します。\r\nオレンジ：完了　ホワイト：出題中　ブルー：未解\r\n"
       "ゲージ下に付く目印は簡易成績グラフです。",
       true,
       {}},
      {ControlId::StageMissGauge,
       {{63, 161, 97, 5}},
       "Ｓｔａｇｅ Ｍｉｓｓ Ｇａｕｇｅ　　(表示のみ)\nステージミスゲージ (上側のゲージ)",
       "ステージ内での合計ミス状況を表示します。\r\nミスが蓄積してゲージが０になると、感情メーター"
       "が下がってしまいます。逆に、ミス無しで問題を打込めば、感情メーターが上昇します。",
       true,
       {}},
      {ControlId::QuestionMissGauge,
       {{62, 166, 97, 5}},
       "Ｑｕｅｓｔｉｏｎ Ｍｉｓｓ Ｇａｕｇｅ　　(表示のみ)\n問題ミスゲージ (下側のゲージ)",
       "この問題の中でのミス状況を表示します。\r\n１つの問題で５回ミスするとゲージがいっぱいになり"
       "、"
       "感情メーターが下がってしまいます。",
       true,
       {}},
      {ControlId::DressMark,
       {{45, 158, 17, 16}},
       "Ｄｒｅｓｓ Ｃｈａｎｇｅ Ｍａｒｋ　　(表示のみ)\nハート型 衣装チェンジマーク",
       "感情メーターが最大値に近づくと光ります。\r\n最大値に到達すると衣装チェンジします。",
       true,
       {}},
      {ControlId::MeterSignal,
       {{81, 172, 14, 7}},
       "Ｆｅｅｌｉｎｇ Ｍｅｔｅｒ Ｓｉｇｎａｌ　　(表示のみ)\n感情メーター 変化シグナル",
       "感情メーターが変化する時に点滅します。\r\n左向きは低下、右向きは上昇の合図です。",
       true,
       {}},
      {ControlId::FeelingMeter,
       {{45, 145, 19, 13}, {32, 151, 13, 25}, {39, 176, 98, 8}},
       "Ｆｅｅｌｉｎｇ Ｍｅｔｅｒ　　(表示のみ)\n感情メーター",
       "最大値に到達すると衣装チェンジします。\r\n感情メーターを上昇させるには、ミスをしないで問題"
       "を"
       "打込んで下さい。「ｇａｕｇｅ Ｒｅａｃｔｉｏｎ」でメーターの可動ＯＮ/ＯＦＦを設定できます。",
       true,
       {}},
  };
  return controls;
}

// The result points into the caller's list, so that list must outlive it and stay unchanged while
// the pointer is in use.
const Control* HitControl(const std::vector<Control>& controls, int x, int y,
                          bool skipDisplayOnly) {
  for (const Control& c : controls) {
    // A skipped control does not block the point: the search goes on to later entries that may lie
    // under it.
    if (skipDisplayOnly && c.DisplayOnly) continue;
    // A control may consist of several rectangles, such as the three of FeelingMeter; a hit in one
    // is enough.
    for (const Rect& r : c.Rects)
      if (r.Contains(x, y)) return &c;
  }
  return nullptr;
}

void DrawControlImages(Compositor& screen, const std::vector<Control>& controls) {
  for (const Control& c : controls) {
    // Controls without a picture are left alone, and the test for an empty rectangle list protects
    // the front() calls below.
    if (c.Sheet.Empty() || c.Rects.empty()) continue;
    // The place comes from the first rectangle but the size from the sheet entry, so source and
    // destination are equally large. Exit, for example, copies 27 × 23 pixels from (0, 0) to (717,
    // 14).
    screen.CopyToBack(screen.ButtonSheet, c.Sheet,
                      Rect{c.Rects.front().X, c.Rects.front().Y, c.Sheet.W, c.Sheet.H});
  }
}

// A linear search that returns the first entry with the id. As with HitControl, the pointer is
// into the list passed in.
const Control* FindControl(const std::vector<Control>& controls, ControlId id) {
  for (const Control& c : controls)
    if (c.Id == id) return &c;
  return nullptr;
}

}  // namespace quill
