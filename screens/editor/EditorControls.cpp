// The controls of the reaction editor: rectangles, hint titles and texts.
#include "screens/editor/EditorScreen.h"

namespace quill {

// Built on the first call and kept until the program ends, so the returned reference can be held.
// The rectangles repeat the numbers of kHelpOk, kHelpArrows and kHelpVoiceTest instead of using
// them, so a button that moves has to be changed in both places. The two arrows split kHelpArrows:
// 640 + 22 = 662, and 22 + 22 is its width of 44. The two entries marked as display only in their
// titles carry true, and ControlPressed does nothing for them.
const std::vector<Control>& EditorControls() {
  static const std::vector<Control> controls = {
      {ControlId::EditorOk,
       {{674, 230, 64, 26}},
       "ＯＫ　　(Space) or (Enter)\nＲｅａｃｔｉｏｎＥｄｉｔｏｒ終了",
       "リアクション エディターを終了して、タイピング画面に戻ります。\r\n編集したキー文章は、"
       "プログラムの終了時に保存されます。",
       false,
       {}},
      // While the text is edited its hint is kEditingTextHint's.
      {ControlId::EditorText,
       {{238, 4, 322, 558}},
       "Ｓｔａｒｔ ｅｄｉｔｉｎｇ　　(S)\n編集開始",
       "キー文章の編集を開始します。\r\n画面中央に表示されているのがキー文章です。"
       "この文にキャラクターが反応します。自由に編集・追加・削除できます。",
       false,
       {}},
      {ControlId::EditorModeLeft,
       {{640, 449, 22, 19}},
       "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(←)\nボイスチェンジ",
       "台詞モードを変更します。\r\n前の台詞モードへ移動します。このボタン上のマウスホイール回転"
       "でも変更できます。",
       false,
       {}},
      {ControlId::EditorModeRight,
       {{662, 449, 22, 19}},
       "ＶＯＩＣＥ ＣＨＡＮＧＥ　　(→)\nボイスチェンジ",
       "台詞モードを変更します。\r\n次の台詞モードへ移動します。このボタン上のマウスホイール回転"
       "でも変更できます。",
       false,
       {}},
      {ControlId::EditorVoiceTest,
       {{619, 471, 86, 11}},
       "Ｖｏｉｃｅ ｔｅｓｔ　　(V)\nボイステスト",
       "表示中の台詞モードの反応をテストします。\r\nキャラクターが台詞を喋って、表情が変わり"
       "ます。",
       false,
       {}},
      {ControlId::EditorInitialize,
       {{582, 237, 75, 11}},
       "Ｉｎｉｔｉａｌｉｚｅ　　(I)\n初期状態に戻す",
       "表示中の台詞モードのキー文章を、初期状態に戻します。\r\n編集した内容は元に戻せません。",
       false,
       {}},
      {ControlId::EditorTitle,
       {{560, 261, 209, 19}},
       "ＲＥＡＣＴＩＯＮ ＥＤＩＴＯＲ　　(表示のみ)\nリアクション エディターです☆",
       "キャラクターが反応するキー文章を編集する画面です。\r\n各ボタンの上で右クリックすると、"
       "チップヒントが表示されます。",
       true,
       {}},
      {ControlId::EditorCharacterText,
       {{592, 493, 148, 14}},
       "Ｃｈａｒａｃｔｅｒ’ｓ Ｔｅｘｔ　　(表示のみ)\nキャラクターの台詞",
       "設定されているキー文章をフリーモードで打込むと、キャラクターがこの台詞を喋って、反応を"
       "返してきます。すぐ上のボタンで、発声テスト＆台詞モードの変更ができます。",
       true,
       {}},
  };
  return controls;
}

// Overwrites both strings completely. HintFor calls it only while editing is on, when the table's
// invitation to start no longer fits.
void EditingTextHint(std::string& title, std::string& text) {
  title = "ＥＳＣＡＰＥ　　(ESC)\n編集停止";
  text =
      "キー文章の編集を停止します。\r\n編集中の文章の外側をクリックしても、編集を停止"
      "できます。";
}

}  // namespace quill
