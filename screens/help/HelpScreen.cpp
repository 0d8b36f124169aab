/*
 * Draws the help page into the back buffer and moves one selected cell about the character list.
 * Keys and wheel steps are turned into control clicks, while ControlPressed holds the actions
 * themselves. The VoiceList functions supply the cell geometry and the rules for walking the list;
 * selection_ records which cell is lit. Open has to run before cells are drawn, since it fetches
 * the panel colour used to erase them.
 */
#include "screens/help/HelpScreen.h"

#include <memory>
#include <string>

#include "app/QuillMainU.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "platform/VirtualKeys.h"
#include "render/Glyphs.h"
#include "render/Instruments.h"
#include "screens/ScreenKit.h"
#include "screens/help/HelpVersion.h"
#include "screens/typing/TypingScreen.h"
#include "typing/Alphabet.h"
#include "ui/QuillRirekiU.h"

namespace quill {

namespace {

constexpr Pixel kLineColour = Rgb(105, 139, 164);
constexpr Pixel kHeadingColour = Rgb(153, 187, 209);
constexpr Pixel kCellColour = Rgb(63, 77, 88);
constexpr Pixel kSelectedColour = Rgb(153, 187, 209);
constexpr int kTextHeight = 12;
// Where the three romaji forms of the selection are shown.
constexpr int kFormAreaX = 70;
// Each area starts 107 pixels below the one before, and its cell sits 17 below the area's top (254
// gives 271). ShowSelection indexes both tables up to kSlotCount, so they need an entry for every
// slot.
constexpr int kFormAreaY[3] = {254, 361, 468};
constexpr int kFormX = 73;
constexpr int kFormY[3] = {271, 378, 485};

struct Line {
  int Gap;
  std::string Text;
};

// Gap is extra space above a line, on top of the 13 pixels each line takes. The 17 lines and their
// gaps (46 in all) run from y 8 to 275, which leaves 11 pixels before the voice list at 286, so
// there is no room for another line.
std::vector<Line> Instructions() {
  return {{0, kFileDescription},
          {0, std::string("ver") + kFileVersion},
          {0, kLegalCopyright},
          {2, "thank you for your typing!!"},
          {12, ">>チップヒントの出し方<<"},
          {2, "各ボタンの上で右クリックするとチップヒントが表示されます。"},
          {0, "操作方法を知りたい時には 「右クリック」 が基本です。"},
          {8, ">>練習ステージを選ぶ方法<<"},
          {2, "画面右のリストで練習ステージを選べます。"},
          {0, "ステージ名を右クリックし、チップヒントを参照して下さい。"},
          {8, ">>空白に始まり空白に終わる！<<"},
          {2, "最初にスペースキーを押すとタイピングを開始します。"},
          {0, "打込みの最後にスペースキーを押すと、"},
          {0, "次の問題に移ります。"},
          {8, ">>ランキング参加方法<<"},
          {2, "成績(Score)表示中にこのプログラムを"},
          {0, "終了させて下さい。"}};
}

}  // namespace

HelpScreen::HelpScreen(TQuillMainFm& fm) : fm_(fm) {}

bool HelpScreen::OwnsMode(int mode) const {
  return IsHelpScreen(mode);
}

// The mode stays at kHelpBuilding until the last step, so WheelStep and HistoryClosedOn, which
// test for kHelp, do not draw on a half-built page. DrawFrame comes before the cells because it
// sets panel_. selection_ is not reset, so the page reopens on the character last chosen.
void HelpScreen::Open() {
  fm_.ScreenMode = mode::kHelpBuilding;
  fm_.Hero().CloseMouth();
  fm_.Screen.Clicks.ClearClicks();
  DrawFrame();
  DrawInstructions();
  for (int row = 0; row < kVoiceRows; ++row) {
    for (int col = 0; col < VoiceRowLength(row); ++col) {
      const VoiceCell cell{row, col};
      DrawCell(cell, false);
      // A character box: a right press opens its history.
      const Rect r = VoiceCellRect(cell);
      fm_.Screen.Clicks.AddClick(r.X, r.Y, r.W - 1, r.H - 1, VoiceUnitAt(cell));
    }
  }
  ShowSelection();
  fm_.Panel->DrawKeyboardFrame(1);
  fm_.DrawStageList();
  fm_.Screen.Repaint();
  fm_.Audio().SelectMusic(2);
  fm_.ScreenMode = mode::kHelp;
}

void HelpScreen::DrawFrame() {
  Compositor& sc = fm_.Screen;
  panel_ = DrawHelpFrame(sc);
  sc.CopyToBack(sc.ButtonSheet, Rect{136, 87, 209, 19}, Rect{560, 261, 209, 19});
  sc.CopyToBack(sc.ButtonSheet, Rect{280, 171, 70, 11}, Rect{585, 237, 70, 11});
  fm_.Hero().DrawFacePanel();
}

// The installed face the screen's text is drawn in ("" when there is none).
const std::string& HelpScreen::Face() const {
  // Face returns a reference, so the empty name has to outlive the call.
  static const std::string none;
  const std::vector<std::string>& faces = fm_.Glyph->FontNames();
  return faces.empty() ? none : faces.front();
}

void HelpScreen::DrawInstructions() {
  Surface& back = fm_.Screen.BackBuffer;
  int y = 8;
  for (const Line& line : Instructions()) {
    y += line.Gap;
    // With position 0, rfind can match at the very start alone, so this is a starts-with test:
    // lines opening with >> get the heading colour.
    const Pixel colour = line.Text.rfind('>', 0) == 0 ? kHeadingColour : kLineColour;
    DrawTextCentred(fm_.Plat(), Face(), kTextHeight, line.Text, back, Rect{0, y, kMainWidth, 13},
                    colour);
    y += 13;
  }
}

void HelpScreen::DrawCell(VoiceCell cell, bool selected) {
  const int unit = VoiceUnitAt(cell);
  if (unit < 0) return;
  const Rect r = VoiceCellRect(cell);
  Surface& back = fm_.Screen.BackBuffer;
  back.Fill(r, panel_);
  DrawTextCentred(fm_.Plat(), Face(), kTextHeight, TextToUtf8(KanaOfUnit(unit)), back, r,
                  selected ? kSelectedColour : kCellColour);
}

void HelpScreen::ShowSelection() {
  DrawCell(selection_, true);
  const int unit = SelectedUnit();
  const RomajiForms& forms = FormsOf(unit);
  const Text kana = KanaOfUnit(unit);
  // Either yen key types either yen character: the list shows only the key's own.
  const int shown = unit == unit::kYen ? 1 : kSlotCount;
  for (int i = 0; i < kSlotCount; ++i) {
    const Rect area{kFormAreaX, kFormAreaY[i], 107, 42};
    // Cleared for every slot, even one with no form to draw, so nothing of the previous character
    // stays behind. For the yen unit shown is 1, and the areas after the first are left blank.
    fm_.Screen.BackBuffer.Fill(area, panel_);
    if (i < shown && !forms[static_cast<size_t>(i)].Empty())
      fm_.Typing().Cycle().DrawLooseCell(kFormX, kFormY[i], FormText(forms[static_cast<size_t>(i)]),
                                         kana);
  }
}

void HelpScreen::MoveTo(VoiceCell cell) {
  // Has to come before the assignment: selection_ is the one note of which cell is lit, and
  // afterwards the old cell could not be found to restore its colour.
  DrawCell(selection_, false);
  selection_ = cell;
  ShowSelection();
  fm_.Screen.Repaint();
  fm_.PlayEffect(2);
}

void HelpScreen::HistoryClosedOn(int unit) {
  const std::optional<VoiceCell> cell = VoiceCellOf(unit);
  if (!cell || *cell == selection_) return;
  if (fm_.ScreenMode != mode::kHelp) {
    // Off the help page nothing may be drawn, so the choice is just stored and the next Open shows
    // it.
    selection_ = *cell;
    return;
  }
  DrawCell(selection_, false);
  selection_ = *cell;
  ShowSelection();
  fm_.Screen.Repaint();
}

void HelpScreen::KeyDown(int vk, uint32_t shift) {
  switch (vk) {
    case vk::kLeft:
      fm_.ClickControl(ControlId::VoiceLeft, shift);
      break;
    case vk::kRight:
      fm_.ClickControl(ControlId::VoiceRight, shift);
      break;
    // Up and Down borrow the arrow controls with Shift forced on, which makes VoiceLeft and
    // VoiceRight step a whole row.
    case vk::kUp:
      fm_.ClickControl(ControlId::VoiceLeft, kShift);
      break;
    case vk::kDown:
      fm_.ClickControl(ControlId::VoiceRight, kShift);
      break;
    case vk::kReturn:
    case vk::kEscape:
    case vk::kSpace:
      fm_.ClickControl(ControlId::HelpOk);
      break;
    case 'H':
      fm_.ClickControl(ControlId::History);
      break;
    case 'V':
      fm_.ClickControl(ControlId::VoiceTest);
      break;
    default:
      break;
  }
}

void HelpScreen::ControlPressed(const Control& c, int x, int y, uint32_t shift) {
  const bool withShift = (shift & kShift) != 0;
  switch (c.Id) {
    case ControlId::HelpOk:
      Leave(c);
      return;
    case ControlId::VoiceLeft:
      MoveTo(VoiceLeft(selection_, withShift));
      return;
    case ControlId::VoiceRight:
      MoveTo(VoiceRight(selection_, withShift));
      return;
    case ControlId::VoiceList:
      MoveTo(VoiceCellAt(x, y));
      return;
    case ControlId::VoiceTest:
      fm_.Audio().SayCharacter(SelectedUnit());
      return;
    case ControlId::History:
      // The pointer goes until the history window puts up its own.
      fm_.SetCursorShape(pointer::kHidden);
      fm_.RirekiFm().OpenHistory(SelectedUnit());
      fm_.PlayEffect(3);
      return;
    default:
      return;
  }
}

void HelpScreen::Leave(const Control& ok) {
  fm_.LeaveScreen();
  fm_.Lessons.Stage.LessonKind = kRegularStage;
  // The callback captures this, so the screen object must still exist whenever AnimatePress runs
  // it. front() needs the OK control to have at least one rectangle.
  AnimatePress(fm_.Screen, ok.Rects.front(), &fm_.Screen.ButtonSheet, kPressedOk, [this] {
    KeepCommonArea(fm_.Screen);
    fm_.ReturnToTyping();
  });
  fm_.PlayEffect(0);
}

bool HelpScreen::WheelStep(bool down, uint32_t shift, int x, int y) {
  if (fm_.ScreenMode != mode::kHelp) return false;
  auto in = [&](int rx, int ry, int rw, int rh) { return Rect{rx, ry, rw, rh}.Contains(x, y); };
  // Over the test button, the list or the History button: a step along the
  // list; over the arrows or the OK button: a row at a time.
  if (in(619, 471, 86, 11) || kVoiceListArea.Contains(x, y) || in(579, 229, 85, 27)) {
    // Rolling down moves forward: from row 0, column 3 it goes to column 4, or with Shift held to
    // row 1, column 3.
    fm_.ClickControl(down ? ControlId::VoiceRight : ControlId::VoiceLeft, shift);
    return true;
  }
  if (in(640, 449, 44, 19) || in(664, 229, 76, 27)) {
    fm_.ClickControl(down ? ControlId::VoiceRight : ControlId::VoiceLeft, kShift);
    return true;
  }
  return false;
}

}  // namespace quill
