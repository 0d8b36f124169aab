/*
 * Runs the screen on which the key sentences of each dialogue mode are edited. Open builds the
 * picture and then lets input in by setting the mode. Typed keys pass through romaji_ until they
 * form text; typed, pasted and composed text then goes through Enter, which checks that the file
 * can hold it. TextChanged copies the box back into RecordState after each change, so switching
 * modes or leaving needs no separate save. DrawBox redraws the text in BackBuffer and sends out
 * only the changed rows.
 */
#include "screens/editor/EditorScreen.h"

#include <algorithm>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/KeySentences.h"
#include "heroine/Sound.h"
#include "platform/VirtualKeys.h"
#include "records/ShiftJis.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "screens/ScreenKit.h"
#include "typing/Alphabet.h"

namespace quill {

namespace {

constexpr Pixel kBoxBack = Rgb(0, 0, 0);
constexpr Pixel kInk = Rgb(171, 199, 219);
// Shown but not taking input: the same text, quieter.
constexpr Pixel kInkDisabled = Rgb(105, 139, 164);
constexpr Pixel kSelectionBack = Rgb(46, 98, 168);
constexpr Pixel kSelectionInk = Rgb(255, 255, 255);
constexpr Pixel kPendingInk = Rgb(51, 170, 255);
constexpr Pixel kReplyInk = Rgb(153, 187, 209);
constexpr Pixel kRefusalInk = Rgb(254, 109, 145);
constexpr int kFontHeight = 12;
// Half a blink: the cursor shows for ten frames and is hidden for the next ten.
constexpr int kBlinkFrames = 10;
constexpr int kRefusalShownFrames = 40;

constexpr Rect kReplyStrip{563, 493, 206, 14};
constexpr Rect kUnderFace{560, 493, 208, 14};
constexpr Rect kRefusalLine{239, 36, 320, 16};
constexpr Rect kRefusalFrame{248, 53, 302, 495};
constexpr Rect kInitialize{582, 237, 75, 11};
constexpr Rect kTitle{560, 261, 209, 19};

// An empty string counts as ASCII, so TextInput ignores it. The cast matters where char is signed,
// since bytes from 0x80 up would compare as negative.
bool IsAscii(const std::string& s) {
  return std::all_of(s.begin(), s.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// CR LF and lone CRs as the text box's line breaks.
Text WithLineBreaks(TextView t) {
  Text out;
  for (size_t i = 0; i < t.size(); ++i) {
    if (t[i] == u'\r') {
      out += u'\n';
      // Skips the LF of a pair, so that CR LF gives one break and not two.
      if (i + 1 < t.size() && t[i + 1] == u'\n') ++i;
    } else {
      out += t[i];
    }
  }
  return out;
}

// The pending keys as an input method shows them: small letters.
Text PendingShown(TextView glyphs) {
  Text out;
  // Full-width capitals become plain small letters; other characters pass unchanged.
  for (char16_t g : glyphs)
    out += g >= u'Ａ' && g <= u'Ｚ' ? static_cast<char16_t>(u'a' + (g - u'Ａ')) : g;
  return out;
}

}  // namespace

TEditorScreen::TEditorScreen(TQuillMainFm& fm)
    : fm_(fm), painter_(fm.Plat(), kFontHeight), box_(kEditorTextBox, painter_) {}

bool TEditorScreen::OwnsMode(int mode) const {
  return IsEditorScreen(mode);
}

// ---- building ----------------------------------------------------------------

void TEditorScreen::DrawFrame() {
  Compositor& sc = fm_.Screen;
  // DrawHelpFrame repaints the whole backdrop, so the editor's own pieces must follow it. The
  // panel colour it returns is kept for later clearing of the reply strip, the refusal sign and
  // the text box.
  panel_ = DrawHelpFrame(sc);
  sc.CopyToBack(sc.ButtonSheet, Rect{170, 228, 75, 11}, kInitialize);
  sc.CopyToBack(sc.ButtonSheet, Rect{136, 200, 209, 19}, kTitle);
  fm_.Hero().DrawFacePanel();
  sc.BackBuffer.Fill(kUnderFace, panel_);
}

void TEditorScreen::BuildIndicatorStrip() {
  // Two cells: a quiet plate with a dark lamp, and a lit one with the lamp on.
  const int w = kEditingIndicator.W;
  const int h = kEditingIndicator.H;
  // The cells are stacked, quiet one on top; DrawIndicator selects the lit one by starting a cell
  // height further down.
  indicator_ = Surface(w, 2 * h);
  for (int on = 0; on < 2; ++on) {
    const int top = on * h;
    for (int y = 0; y < h; ++y) {
      // Runs from 0 on the first row to 255 on the last, so the lit plate's red goes from 44 to
      // 26. The height must be at least 2, or the divisor is zero.
      const int t = 255 * y / (h - 1);
      auto mix = [t](int a, int b) { return a + (b - a) * t / 255; };
      const Pixel row = on ? Rgb(mix(44, 26), mix(62, 36), mix(118, 76))
                           : Rgb(mix(34, 20), mix(45, 27), mix(88, 55));
      indicator_.Fill(Rect{0, top + y, w, 1}, row);
    }
    if (on) {
      indicator_.Frame(Rect{0, top, w, h}, Rgb(153, 213, 255));
      indicator_.Frame(Rect{1, top + 1, w - 2, h - 2}, Rgb(40, 92, 165));
    } else {
      indicator_.Fill(Rect{0, top, w, 1}, Rgb(159, 180, 216));
      indicator_.Fill(Rect{0, top, 1, h}, Rgb(159, 180, 216));
      indicator_.Fill(Rect{0, top + h - 1, w, 1}, Rgb(10, 13, 28));
      indicator_.Fill(Rect{w - 1, top, 1, h}, Rgb(10, 13, 28));
    }
    const Rect lamp{8, top + 5, 7, 7};
    indicator_.Fill(lamp, on ? Rgb(120, 230, 255) : Rgb(8, 10, 22));
    indicator_.Frame(lamp, on ? Rgb(51, 170, 255) : Rgb(74, 90, 130));
    const TextView caption = on ? u"キー文章 編集中" : u"キー文章 編集停止";
    // Starts to the right of the lamp, which ends at 15, and leaves four pixels free at the right
    // edge.
    const Rect area{20, top, w - 24, h};
    painter_.Draw(indicator_, caption, area.X + (area.W - painter_.Width(caption)) / 2, top + 2,
                  on ? Rgb(255, 255, 255) : Rgb(105, 139, 164), area);
  }
}

void TEditorScreen::Open() {
  // The input handlers that test for kEditor turn input away while the picture is half built.
  fm_.ScreenMode = mode::kEditorBuilding;
  // Her speech of the screen left behind stops here.
  fm_.Screen.Patterns.CancelPatterns(1);
  fm_.Hero().CloseMouth();
  fm_.Screen.Clicks.ClearClicks();
  // The family comes before everything that measures or draws text: the box is laid out with this
  // painter, and the indicator captions are drawn with it.
  painter_.SetFamily(ChooseTextFace(fm_.Glyph->FontNames()));
  box_.Relayout();
  editing_ = false;
  romaji_.Clear();
  // Drops a countdown left from an earlier visit, which would otherwise clear the sign's area in
  // the new picture.
  refusalFrames_ = 0;
  DrawFrame();
  BuildIndicatorStrip();
  DrawIndicator();
  ShowDialogueMode();
  fm_.Panel->DrawKeyboardFrame(1);
  fm_.Screen.Repaint();
  fm_.Audio().SelectMusic(2);
  fm_.ScreenMode = mode::kEditor;
}

// ---- the steps ---------------------------------------------------------------

void TEditorScreen::ShowDialogueMode() {
  // The wrapped value serves as an index into the sentence lists below.
  shown_ = WrapDialogueMode(shown_);
  Compositor& sc = fm_.Screen;
  sc.BackBuffer.Fill(kReplyStrip, panel_);
  // 666 is the middle of the strip: 563 + 206 / 2.
  painter_.DrawCentred(sc.BackBuffer, DialogueModeOf(shown_).Reply, 666, 494, kReplyInk,
                       kReplyStrip);
  sc.ShowBack(kReplyStrip);
  // The text box holds the list as a text with a line end after every line.
  std::vector<Text> lines = fm_.RecordState.KeySentences[static_cast<size_t>(shown_)];
  // Two sentences become three lines, the last one empty; TextChanged takes that line off again.
  // An empty list stays empty.
  if (!lines.empty()) lines.emplace_back();
  box_.SetLines(std::move(lines));
  romaji_.Clear();
  DrawBox();
}

void TEditorScreen::ChangeMode(int delta) {
  // Editing is not switched off here, so a change of mode while editing carries on in the other
  // mode's text.
  shown_ = WrapDialogueMode(shown_ + delta);
  ShowDialogueMode();
  fm_.PlayEffect(kEffectPage);
}

void TEditorScreen::StartEditing() {
  editing_ = true;
  // Starts the blink in its visible half, so the cursor appears at once.
  blink_ = 0;
  DrawIndicator();
  DrawBox();
  fm_.PlayEffect(kEffectConfirm);
  // Marked as editing begins, even if nothing is typed afterwards; TextChanged does not set the
  // flag itself.
  fm_.RecordState.KeySentencesModified = true;
}

void TEditorScreen::StopEditing() {
  // Lets Leave call this without checking, and keeps the page sound from playing when nothing was
  // being edited.
  if (!editing_) return;
  editing_ = false;
  // Keys that have not yet formed a kana are discarded, not entered.
  romaji_.Clear();
  DrawIndicator();
  DrawBox();
  fm_.PlayEffect(kEffectPage);
}

void TEditorScreen::ReactionVoiceTest() {
  // With no sheet given, the pressed picture is made from what BackBuffer holds at this moment.
  AnimatePress(fm_.Screen, kHelpVoiceTest, nullptr, Rect{});
  React(fm_, shown_);
}

void TEditorScreen::InitializeKeySentences() {
  AnimatePress(fm_.Screen, kInitialize, nullptr, Rect{});
  fm_.RecordState.KeySentences[static_cast<size_t>(shown_)] =
      fm_.DefaultKeySentences[static_cast<size_t>(shown_)];
  fm_.RecordState.KeySentencesModified = true;
  // Reloads the box from the restored list; otherwise the next edit would write the old text back
  // over it.
  ShowDialogueMode();
  fm_.PlayEffect(kEffectPage);
}

void TEditorScreen::Leave() {
  StopEditing();
  fm_.LeaveScreen();
  fm_.Lessons.Stage.LessonKind = kRegularStage;
  // The return to typing waits for the end of the press animation and does not happen if that is
  // cancelled. KeepCommonArea must run first, because the typing screen is brought back from
  // CleanScreen. The callback uses this object, which therefore has to outlive the animation.
  AnimatePress(fm_.Screen, kHelpOk, &fm_.Screen.ButtonSheet, kPressedOk, [this] {
    KeepCommonArea(fm_.Screen);
    fm_.ReturnToTyping();
  });
  // The text box goes at once; the frame stays until the typing screen returns.
  fm_.Screen.BackBuffer.Fill(kEditorTextBox, panel_);
  fm_.Screen.ShowBack(kEditorTextBox);
  fm_.PlayEffect(kEffectConfirm);
}

// ---- the text ----------------------------------------------------------------

void TEditorScreen::DrawIndicator() {
  fm_.Screen.BlitToScreen(
      indicator_,
      Rect{0, editing_ ? kEditingIndicator.H : 0, kEditingIndicator.W, kEditingIndicator.H},
      kEditingIndicator);
}

void TEditorScreen::DrawBox() {
  Surface& back = fm_.Screen.BackBuffer;
  // The box's own cursor is suppressed while keys are pending, since the pending text draws one at
  // its end.
  const bool cursorOn = editing_ && blink_ < kBlinkFrames;
  box_.Draw(back,
            TTextBox::Colours{kBoxBack, editing_ ? kInk : kInkDisabled, kSelectionBack,
                              kSelectionInk, kInk},
            cursorOn && !romaji_.HasPending());
  int x = 0, y = 0;
  if (editing_ && romaji_.HasPending() && box_.CursorPoint(x, y)) {
    // The keys waiting for their kana, over the text as an input method shows them.
    const Text shown = PendingShown(romaji_.Pending());
    const Rect inner{kEditorTextBox.X + TTextBox::kMargin, kEditorTextBox.Y + TTextBox::kMargin,
                     kEditorTextBox.W - 2 * TTextBox::kMargin,
                     kEditorTextBox.H - 2 * TTextBox::kMargin};
    // Without a usable font the measured width is 0; six pixels a key keep the underline visible,
    // so two keys still get 12.
    const int w = std::max(painter_.Width(shown), 6 * static_cast<int>(shown.size()));
    // Near the right edge the pending text moves left so that it ends inside the box.
    x = std::min(x, inner.Right() - w);
    back.Fill(Rect{x, y, w + 1, box_.LineHeight()}, kBoxBack);
    painter_.Draw(back, shown, x, y, kPendingInk, inner);
    back.Fill(Rect{x, y + box_.LineHeight() - 1, w, 1}, kPendingInk);
    back.Fill(Rect{x + w, y, 1, box_.LineHeight()}, kInk);
  }
  // A key changes a row or two: only the rows that differ from the window go
  // out, which keeps each key cheap to show.
  const Surface& front = fm_.Screen.MainScreen.Front();
  const Rect& b = kEditorTextBox;
  auto rowDiffers = [&](int row) {
    return !std::equal(back.Row(row) + b.X, back.Row(row) + b.Right(), front.Row(row) + b.X);
  };
  // Finds the first and last differing rows and sends the band between them, including equal rows
  // in the middle. If rows 100 and 115 are the outermost, 16 rows go out. If none differs, first
  // reaches the bottom and nothing is shown.
  int first = b.Y;
  while (first < b.Bottom() && !rowDiffers(first)) ++first;
  int last = b.Bottom() - 1;
  while (last > first && !rowDiffers(last)) --last;
  if (first < b.Bottom()) fm_.Screen.ShowBack(Rect{b.X, first, b.W, last - first + 1});
}

void TEditorScreen::TextChanged() {
  // Every change replaces the shown mode's list at once; the text's last line
  // end adds no line.
  std::vector<Text> lines = box_.Lines();
  // Removes one empty line at most, so blank lines typed at the end beyond that are kept.
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  fm_.RecordState.KeySentences[static_cast<size_t>(shown_)] = std::move(lines);
  blink_ = 0;
  DrawBox();
}

// The gate for new text. It either takes the text whole or refuses it, leaves the box as it was
// and answers false.
bool TEditorScreen::Enter(TextView text) {
  // A line feed is the one control character let through; a tab in pasted text refuses the whole
  // paste.
  const bool control = std::any_of(
      text.begin(), text.end(), [](char16_t c) { return (c < 0x20 && c != u'\n') || c == 0x7F; });
  const std::optional<std::string> held = control ? std::nullopt : SjisHeldForm(TextToUtf8(text));
  if (!held) {
    Refuse(u"この文字はキー文章ファイルに保存できません");
    return false;
  }
  // From here on the form the file can hold is used, both for the size check and for the box.
  const Text entered = Utf8ToText(*held);
  // A list longer than the file reader takes would be lost at the next start.
  auto fileBytes = [](TextView t) {
    // A line feed counts twice, once as a Shift-JIS byte and once more here, which matches the two
    // bytes added for each stored line below.
    return ShiftJisByteLength(t) + static_cast<size_t>(std::count(t.begin(), t.end(), u'\n'));
  };
  size_t file = 0;
  for (const Text& line : fm_.RecordState.KeySentences[static_cast<size_t>(shown_)])
    file += ShiftJisByteLength(line) + 2;
  const size_t freed = fileBytes(box_.Selection(u"\n"));
  // The selection's bytes are taken off first: 1000 in the file, 100 selected and 50 entered give
  // 1000 - 100 + 50 + 2 = 952. The min keeps the unsigned subtraction from wrapping below zero.
  if (file - std::min(file, freed) + fileBytes(entered) + 2 > kMaxKeySentenceFileBytes) {
    Refuse(u"これ以上キー文章ファイルに保存できません");
    return false;
  }
  box_.Insert(entered);
  TextChanged();
  return true;
}

void TEditorScreen::Refuse(TextView why) {
  ++refusals_;
  // A further refusal restarts the full 40 frames with the new message.
  refusalFrames_ = kRefusalShownFrames;
  refusal_ = why;
  DrawRefusalSign(true);
  fm_.PlayEffect(kEffectRefuse);
}

void TEditorScreen::DrawRefusalSign(bool on) {
  Surface& back = fm_.Screen.BackBuffer;
  back.Frame(kRefusalFrame, on ? kRefusalInk : panel_);
  // Cleared in both cases, so a new message does not land on top of the previous one; switching
  // off also repaints the frame in the panel colour.
  back.Fill(kRefusalLine, panel_);
  if (on)
    painter_.DrawCentred(back, refusal_, kRefusalLine.X + kRefusalLine.W / 2, kRefusalLine.Y + 2,
                         kRefusalInk, kRefusalLine);
  fm_.Screen.ShowBack(kRefusalFrame);
  fm_.Screen.ShowBack(kRefusalLine);
}

void TEditorScreen::Copy() {
  // Without a selection the clipboard keeps what it had.
  if (box_.HasSelection()) fm_.Plat().SetClipboardText(TextToUtf8(box_.Selection(u"\n")));
}

void TEditorScreen::Cut() {
  if (!box_.HasSelection()) return;
  // The copy has to be taken before the selection is deleted.
  Copy();
  box_.DeleteSelection();
  TextChanged();
}

void TEditorScreen::Paste() {
  // Carriage returns must be converted first, because Enter refuses them as control characters.
  const Text text = WithLineBreaks(Utf8ToText(fm_.Plat().ClipboardText()));
  if (!text.empty()) Enter(text);
}

void TEditorScreen::EditKey(int key, uint32_t shift) {
  const bool extend = (shift & kShift) != 0;
  using Move = TTextBox::Move;
  auto move = [&](Move m) {
    // Pending keys belong to the old cursor position, so a move drops them.
    romaji_.Clear();
    box_.MoveCursor(m, extend);
    blink_ = 0;
    DrawBox();
  };
  switch (key) {
    case vk::kEscape:
      StopEditing();
      return;
    case vk::kBack:
      // Backspace takes back an unfinished key first and touches the text only when none is
      // pending.
      if (romaji_.HasPending()) {
        romaji_.DropLastPending();
        DrawBox();
      } else if (box_.Backspace()) {
        TextChanged();
      }
      return;
    case vk::kDelete:
      romaji_.Clear();
      if (extend)
        Cut();
      else if (box_.DeleteForward())
        TextChanged();
      else
        DrawBox();
      return;
    case vk::kInsert:
      // Insert without Shift does nothing.
      if (extend) Paste();
      return;
    case vk::kReturn:
      romaji_.Clear();
      Enter(u"\n");
      return;
    case vk::kSpace:
      romaji_.Clear();
      // The space bar enters a full-width space.
      Enter(u"　");
      return;
    case vk::kLeft:
      return move(Move::Left);
    case vk::kRight:
      return move(Move::Right);
    case vk::kUp:
      return move(Move::Up);
    case vk::kDown:
      return move(Move::Down);
    case vk::kHome:
      return move(Move::LineStart);
    case vk::kEnd:
      return move(Move::LineEnd);
    case vk::kPrior:
      return move(Move::PageUp);
    case vk::kNext:
      return move(Move::PageDown);
    default:
      break;
  }
  const std::optional<int> index = KeyIndexOfKey(key, extend);
  if (!index) return;
  if (extend && *index < unit::kFirstDigit) {
    // Shift with a letter gives the capital itself, as a key-by-key stage types it.
    romaji_.Clear();
    Enter(Text(1, KeyGlyph(*index)));
    return;
  }
  // Press returns an empty text while the keys are still incomplete; the box is then redrawn to
  // show them pending.
  const Text done = romaji_.Press(*index, extend);
  if (!done.empty())
    Enter(done);
  else
    DrawBox();
}

// ---- input -------------------------------------------------------------------

void TEditorScreen::KeyDown(int key, uint32_t shift) {
  if (fm_.ScreenMode != mode::kEditor) return;
  if (editing_) {
    EditKey(key, shift);
    return;
  }
  switch (key) {
    case vk::kLeft:
      fm_.ClickControl(ControlId::EditorModeLeft);
      return;
    case vk::kRight:
      fm_.ClickControl(ControlId::EditorModeRight);
      return;
    case 'S':
      fm_.ClickControl(ControlId::EditorText);
      return;
    case 'V':
      fm_.ClickControl(ControlId::EditorVoiceTest);
      return;
    case 'I':
      fm_.ClickControl(ControlId::EditorInitialize);
      return;
    case vk::kReturn:
    case vk::kSpace:
      fm_.ClickControl(ControlId::EditorOk);
      return;
    default:
      return;
  }
}

bool TEditorScreen::EditingShortcut(int key, uint32_t shift) {
  // Alt keeps every shortcut; Ctrl gives the text box its usual keys.
  if ((shift & kAlt) || !(shift & kCtrl) || fm_.ScreenMode != mode::kEditor) return false;
  // Copying leaves pending keys alone, while the other shortcuts drop them. With Ctrl, Home and
  // End go to the ends of the text instead of the line.
  switch (key) {
    case 'C':
    case vk::kInsert:
      Copy();
      return true;
    case 'X':
      romaji_.Clear();
      Cut();
      return true;
    case 'V':
      romaji_.Clear();
      Paste();
      return true;
    case 'A':
      romaji_.Clear();
      box_.SelectAll();
      DrawBox();
      return true;
    case vk::kHome:
    case vk::kEnd:
      romaji_.Clear();
      box_.MoveCursor(key == vk::kHome ? TTextBox::Move::TextStart : TTextBox::Move::TextEnd,
                      (shift & kShift) != 0);
      DrawBox();
      return true;
    default:
      return false;
  }
}

void TEditorScreen::TextInput(const std::string& utf8) {
  // Plain ASCII arrives with every key press as well; those keys have typed
  // already. What an input method composes is not ASCII.
  if (!editing_ || fm_.ScreenMode != mode::kEditor || IsAscii(utf8)) return;
  // A composed text replaces keys still waiting in romaji_.
  romaji_.Clear();
  Enter(WithLineBreaks(Utf8ToText(utf8)));
}

void TEditorScreen::ControlPressed(const Control& c, int x, int y, uint32_t shift) {
  switch (c.Id) {
    case ControlId::EditorOk:
      Leave();
      return;
    case ControlId::EditorText:
      // The first press only switches editing on, wherever it lands. After that, a press inside
      // the box places the cursor, and one elsewhere on the control, which is the whole middle
      // column, ends editing.
      if (!editing_) {
        StartEditing();
      } else if (kEditorTextBox.Contains(x, y)) {
        // In the box the press places the cursor; moving with the button held selects.
        romaji_.Clear();
        box_.PlaceAt(x, y, (shift & kShift) != 0);
        blink_ = 0;
        DrawBox();
        fm_.HoldRepeatState = hold::kTextSelect;
      } else {
        StopEditing();
      }
      return;
    case ControlId::EditorModeLeft:
    case ControlId::EditorModeRight:
      ChangeMode(c.Id == ControlId::EditorModeLeft ? -1 : +1);
      return;
    case ControlId::EditorVoiceTest:
      ReactionVoiceTest();
      return;
    case ControlId::EditorInitialize:
      InitializeKeySentences();
      return;
    default:
      return;
  }
}

void TEditorScreen::HintFor(const Control& c, std::string& title, std::string& text) const {
  // In other cases both strings stay as the caller passed them.
  if (c.Id == ControlId::EditorText && editing_) EditingTextHint(title, text);
}

void TEditorScreen::PointerDragged(int x, int y) {
  if (!editing_) return;
  // Extends the selection from the place where the press put the cursor.
  box_.PlaceAt(x, y, true);
  DrawBox();
}

bool TEditorScreen::WheelStep(bool down, uint32_t, int x, int y) {
  if (fm_.ScreenMode != mode::kEditor) return false;
  // These areas come before the text box, so the wheel changes the mode there even while editing.
  // The first one encloses both arrows and the voice test button.
  for (const Rect& area : {Rect{618, 449, 87, 33}, Rect{592, 493, 148, 14}, Rect{581, 233, 154, 20},
                           Rect{239, 10, 320, 29}}) {
    if (area.Contains(x, y)) {
      fm_.ClickControl(down ? ControlId::EditorModeRight : ControlId::EditorModeLeft);
      return true;
    }
  }
  if (editing_ && kEditorTextBox.Contains(x, y)) {
    box_.Scroll(down ? 3 : -3);
    DrawBox();
    return true;
  }
  return false;
}

void TEditorScreen::FrameStep() {
  // Counted before the editing check, so the sign is also cleared after editing has stopped.
  if (refusalFrames_ > 0 && --refusalFrames_ == 0) DrawRefusalSign(false);
  if (fm_.ScreenMode != mode::kEditor || !editing_) return;
  if (++blink_ >= 2 * kBlinkFrames) blink_ = 0;
  // The counter runs from 0 to 19, and the box is redrawn only at 0 and 10, where the cursor
  // appears or disappears.
  if (blink_ == 0 || blink_ == kBlinkFrames) DrawBox();
}

}  // namespace quill
