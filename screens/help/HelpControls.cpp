// The controls of the help screen: rectangles, hint titles and texts.
#include "screens/help/HelpScreen.h"

namespace quill {

// An entry also needs a case in HelpScreen::ControlPressed before this screen acts on a press;
// HelpTitle has none and falls to the default. Some positions are repeated as plain numbers in
// HelpScreen.cpp: DrawFrame copies art to the History and HelpTitle rectangles, and WheelStep
// tests the VoiceTest one and a 44-pixel strip from x 640 that spans both arrows. Moving one of
// these controls means changing those numbers too.
const std::vector<Control>& HelpControls() {
  // Built on the first call and kept, so the returned reference stays valid for later callers.
  static const std::vector<Control> controls = {
      {ControlId::HelpOk,
       {{674, 230, 64, 26}},
       "ＯＫ　　(Space) or (Enter) or (Esc)\nＨＥＬＰ終了",
       "ヘルプ画面を終了して、タイピング画面に戻ります。\r\n現在のステージを最初の問題から始めます"
       "。",
       false,
       {}},
      {ControlId::VoiceLeft,
       {{640, 449, 22, 19}},
       "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(←)\nボイスチェンジ",
       "発声テストする文字を変更します。\r\n左方向へ移動します。Shift同時押し、または↓キーで下方向"
       "へ移動します。左のボイスリストから直接クリックして選択する事もできます。",
       false,
       {}},
      {ControlId::VoiceRight,
       {{662, 449, 22, 19}},
       "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(→)\nボイスチェンジ",
       "発声テストする文字を変更します。\r\n右方向へ移動します。Shift同時押しで下方向、↑キーで上方"
       "向へ移動します。左のボイスリストから直接クリックして選択する事もできます。",
       false,
       {}},
      {ControlId::VoiceList,
       {kVoiceListArea},
       "ＶＯＩＣＥ ＬＩＳＴ　　(直接クリック）\nボイスリスト",
       "英数字・ローマ字チェックの一覧です。\r\n発声テストする文字をリストから直接クリックして選択"
       "で"
       "きます。また、方向キーを使って上下左右に移動する事も可能です。",
       false,
       {}},
      {ControlId::VoiceTest,
       {{619, 471, 86, 11}},
       "Ｖｏｉｃｅ ｔｅｓｔ　　(V)\nボイステスト",
       "選んだ文字をキャラクターが発声します。\r\nボイスファイルが無い時には何も聞こえません。",
       false,
       {}},
      {ControlId::History,
       {{585, 237, 70, 11}},
       "Ｈｉｓｔｏｒｙ　　(H) or (大文字右クリック)\n正確性＆スピードの履歴表示画面へ",
       "この文字の詳細情報を表示します。\r\nタイピング出題文などの中の大文字を右クリックした時にも"
       "、"
       "同様な詳細情報が表示されます。",
       false,
       {}},
      {ControlId::HelpTitle,
       {{560, 261, 209, 19}},
       "ＨＥＬＰ　　(表示のみ)\nヘルプ画面です☆",
       "このプログラムの使い方と、ローマ字のチェック一覧を表示しています。\r\n各ボタンの上で右クリ"
       "ッ"
       "クすると、そのボタンの説明が表示されます。",
       true,
       {}},
  };
  return controls;
}

}  // namespace quill
