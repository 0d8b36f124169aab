// The controls of the tea break: rectangles, hint titles and texts.
#include "screens/tea/TeaScreen.h"

namespace quill {

// The titles of the hanger, High and Low stop in mid-phrase because TTeaScreen::HintFor appends
// the current value, plus the closing bracket for the two view buttons. Changing these endings
// means changing that method as well. The cup's rectangle is wider than its picture by 5 pixels on
// each side.
const std::vector<Control>& TeaControls() {
  static const std::vector<Control> controls = {
      {ControlId::TeaEsc,
       {{48, 507, 46, 17}},
       "Ｅｓｃ　　(Esc)\nお茶飲み休憩モード終了",
       "お茶飲み休憩モードを終了して、タイピング画面に戻ります。\r\nＥｓｃキーでも同じ事が"
       "できます。",
       false,
       {}},
      {ControlId::TeaCup,
       {{140, 520, 33, 28}},
       "Ｔｅａ Ｃｕｐ　　(Space)\nティーカップ",
       "彼女のティーカップに紅茶をつぎ足します。\r\nスペースキーでも同じ事ができます。",
       false,
       {}},
      {ControlId::TeaHanger,
       {{174, 520, 34, 28}},
       "Ｄｒｅｓｓ Ｈａｎｇｅｒ　　(Enter)\nドレス・ハンガー　　now number ",
       "ある条件を満たせば、このボタンで簡単に衣裳チェンジできるようになります。Shift同時押しで"
       "逆方向チェンジします。",
       false,
       {}},
      {ControlId::High,
       {{124, 434, 45, 15}},
       "ｈＩｇｈ　　(I)\nキャラクター視点 高く　 now=[",
       "キャラクターを見る視点を高くします。\r\n押しつづけると視点が連続して移動します。",
       false,
       {}},
      {ControlId::Low,
       {{142, 449, 44, 13}},
       "Ｌｏｗ　　(L)\nキャラクター視点 低く　 now=[",
       "キャラクターを見る視点を低くします。\r\n押しつづけると視点が連続して移動します。",
       false,
       {}},
  };
  return controls;
}

}  // namespace quill
