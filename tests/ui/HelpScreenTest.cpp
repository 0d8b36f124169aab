// The help screen through the whole program: entered from the typing screen,
// the version block and instructions, the romaji check list walked with keys,
// clicks and the wheel, the voice test, and leaving by OK.
#include "TestWav.h"
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "heroine/Heroine.h"
#include "heroine/Sound.h"
#include "screens/help/HelpScreen.h"
#include "screens/help/HelpVersion.h"
#include "typing/Alphabet.h"

namespace quill {
namespace {

class HelpTest : public AppTest {
 protected:
  // The typing screen, then Ctrl+H and the flash that leads to the help screen.
  void OpenHelp() {
    Start();
    Run("key ctrl+H\nframes 8");
    ASSERT_EQ(Main().ScreenMode, mode::kHelp);
  }
  HelpScreen& Help() { return *static_cast<HelpScreen*>(Main().FindScreen(ScreenId::Help)); }
  // Clicks the middle of a cell of the list.
  void ClickCell(VoiceCell c) {
    const Rect r = VoiceCellRect(c);
    Run("click " + std::to_string(r.X + r.W / 2) + " " + std::to_string(r.Y + r.H / 2));
  }
  std::vector<std::string> EffectsSince(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What != "stop") out.push_back(Plat().Sounds[i].Name);
    return out;
  }
  const Surface& Window() { return Plat().WindowOf(WindowId::Main).Screen; }
};

TEST_F(HelpTest, TheSelectionMovesThroughTheListAsTheArrowsSay) {
  OpenHelp();
  EXPECT_EQ(Help().Selection(), (VoiceCell{4, 0}));  // あ at first
  struct Case {
    VoiceCell from;
    const char* key;
    VoiceCell to;
  } cases[] = {
      {{0, 0}, "LEFT", {20, 9}},          // before Ａ: the last cell of the last row
      {{20, 9}, "RIGHT", {0, 0}},         // and back round
      {{4, 14}, "RIGHT", {5, 0}},         // past the end of a row: the next one
      {{5, 0}, "LEFT", {4, 14}},          // before its start: the end of the one above
      {{2, 20}, "shift+RIGHT", {3, 20}},  // 21 cells to 21: the column stays
      {{8, 15}, "shift+RIGHT", {9, 8}},   // to the nine small kana: their last
      {{0, 3}, "shift+LEFT", {20, 3}},    // a row up from the first row: the last
      {{0, 3}, "UP", {20, 3}},            // the up arrow is Shift with left
      {{13, 12}, "DOWN", {14, 9}},        // the down arrow is Shift with right
      {{20, 5}, "shift+RIGHT", {0, 5}},
  };
  for (const Case& c : cases) {
    ClickCell(c.from);
    ASSERT_EQ(Help().Selection(), c.from) << c.key;
    const size_t before = Plat().Sounds.size();
    Run(std::string("key ") + c.key);
    EXPECT_EQ(Help().Selection(), c.to) << c.from.Row << "," << c.from.Column << " " << c.key;
    EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE2"}) << c.key;
  }
}

TEST_F(HelpTest, APressOnTheListPicksTheCellUnderItClampedToTheRow) {
  OpenHelp();
  struct Case {
    int x, y;
    VoiceCell picked;
  } cases[] = {
      {250, 288, {0, 0}},  // Ａ
      {248 + 12 * 5 + 3, 286 + 13 * 7 + 2, {7, 5}},
      {550, 300, {1, 12}},  // right of Ｚ: the row's last cell
      {300, 557, {20, 2}},  // the list's bottom edge: row 20, 22-pixel cells
      {555, 557, {20, 9}},
  };
  for (const Case& c : cases) {
    Run("click " + std::to_string(c.x) + " " + std::to_string(c.y));
    EXPECT_EQ(Help().Selection(), c.picked) << c.x << "," << c.y;
  }
  // Below the list is no longer the list: nothing is picked, the window is dragged.
  Run("press 300 559");
  EXPECT_EQ(Main().HoldRepeatState, hold::kWindowDrag);
  Run("release 300 559");
  EXPECT_EQ(Help().Selection(), (VoiceCell{20, 9}));
}

TEST_F(HelpTest, TheWheelStepsAlongTheListOrARowAtATime) {
  OpenHelp();
  ClickCell({5, 3});
  Run("wheel down 300 400");  // over the list: one cell on
  EXPECT_EQ(Help().Selection(), (VoiceCell{5, 4}));
  Run("wheel up 650 455");  // over the arrows: a row up
  EXPECT_EQ(Help().Selection(), (VoiceCell{4, 4}));
  Run("wheel down 620 235 shift");  // over History with Shift: a row down
  EXPECT_EQ(Help().Selection(), (VoiceCell{5, 4}));
  Run("wheel down 400 150");  // over the instructions: the pointer's business
  EXPECT_EQ(Help().Selection(), (VoiceCell{5, 4}));
}

TEST_F(HelpTest, TheVoiceTestOfAPairSpeaksItsTwoHalves) {
  WriteFile(VoiceFileName(88), TestWav(100));   // き
  WriteFile(VoiceFileName(145), TestWav(100));  // ゃ
  OpenHelp();
  const std::optional<VoiceCell> kya = VoiceCellOf(162);
  ASSERT_TRUE(kya);
  ClickCell(*kya);
  const Surface faceBefore = Window();
  const size_t before = Plat().Sounds.size();
  Run("key V\nframes 3");
  EXPECT_EQ(EffectsSince(before), (std::vector<std::string>{"z089.wav", "z146.wav"}));
  // Her face beside the list moves with the voice: the panel follows her picture.
  const Surface& picture = Main().Hero().Picture;
  bool same = true;
  bool moved = false;
  for (int y = 0; y < kFaceCore.H; ++y) {
    for (int x = 0; x < kFaceCore.W; ++x) {
      const Pixel shown = Window().Get(kFacePanelX + x, kFacePanelY + y);
      same = same && shown == picture.Get(kFaceCore.X + x, kFaceCore.Y + y);
      moved = moved || shown != faceBefore.Get(kFacePanelX + x, kFacePanelY + y);
    }
  }
  EXPECT_TRUE(same);
  EXPECT_TRUE(moved);
}

TEST_F(HelpTest, TheVersionBlockAndTheInstructionsAreCentredLinesInTheirColours) {
  Plat().Fonts = {"IPAPGothic"};  // the stand-in font draws each character as a box
  OpenHelp();
  const Surface& w = Window();
  const Pixel panel = Main().Screen.CleanScreen.Get(731, 51);
  // A line of n characters of the stand-in face is 11 n pixels wide.
  auto startOf = [](size_t characters) {
    return (kMainWidth - 11 * static_cast<int>(characters)) / 2;
  };
  struct Case {
    int y;  // top of the line
    std::string text;
    Pixel colour;
  } cases[] = {
      {8, kFileDescription, Rgb(105, 139, 164)},
      {21, std::string("ver") + kFileVersion, Rgb(105, 139, 164)},
      {34, kLegalCopyright, Rgb(105, 139, 164)},
      {49, "thank you for your typing!!", Rgb(105, 139, 164)},
      {74, ">>チップヒントの出し方<<", Rgb(153, 187, 209)},
  };
  for (const Case& c : cases) {
    const size_t characters = Utf8ToText(c.text).size();
    const int x0 = startOf(characters);
    const int x1 = x0 + 11 * static_cast<int>(characters);
    EXPECT_EQ(w.Get(x1 - 3, c.y + 5), c.colour) << c.text;
    EXPECT_EQ(w.Get(x1 + 2, c.y + 5), panel) << c.text;
    // The keyboard image, drawn last, covers the left end of the wider lines.
    if (Rect{99, 23, 90, 25}.Contains(x0 + 3, c.y + 5)) continue;
    EXPECT_EQ(w.Get(x0 + 3, c.y + 5), c.colour) << c.text;
  }
  // The list in its own colour, the selection (あ) lit.
  const Rect a = VoiceCellRect({4, 0});
  const Rect ka = VoiceCellRect({4, 1});
  EXPECT_EQ(w.Get(a.X + 4, a.Y + 4), Rgb(153, 187, 209));
  EXPECT_EQ(w.Get(ka.X + 4, ka.Y + 4), Rgb(63, 77, 88));
}

TEST_F(HelpTest, TheFormsOfTheSelectionAreShownWithTheirKeyGuides) {
  OpenHelp();
  const Surface& w = Window();
  const Pixel panel = Main().Screen.CleanScreen.Get(731, 51);
  auto drawn = [&](int area) {
    // An empty form leaves its area in the panel's colour.
    for (int y = 254 + 107 * area; y < 296 + 107 * area; ++y)
      for (int x = 70; x < 177; ++x)
        if (w.Get(x, y) != panel) return true;
    return false;
  };
  struct Case {
    char16_t character;
    std::vector<bool> forms;
  } cases[] = {
      {u'し', {true, true, true}},  // si, ci, shi
      {u'あ', {true, false, false}},
      {u'ぢ', {true, false, false}},
      {u'￥', {true, false, false}},  // the top-row key's own form only
  };
  for (const Case& c : cases) {
    const std::optional<int> unit = UnitOfCharacter(c.character);
    ASSERT_TRUE(unit);
    ClickCell(*VoiceCellOf(*unit));
    for (int i = 0; i < 3; ++i)
      EXPECT_EQ(drawn(i), c.forms[static_cast<size_t>(i)]) << *unit << " " << i;
  }
  ASSERT_FALSE(FormsOf(38)[1].Empty());
}

TEST_F(HelpTest, OkLeavesForTheTypingScreenAfterItsFlash) {
  OpenHelp();
  const size_t before = Plat().Sounds.size();
  Run("key SPACE");
  EXPECT_EQ(Main().ScreenMode, mode::kHelpLeaving);
  EXPECT_EQ(Main().Lessons.Stage.LessonKind, kRegularStage);
  EXPECT_EQ(EffectsSince(before).front(), "SE0");
  Run("frames 5");  // OK shows pressed
  EXPECT_EQ(Main().ScreenMode, mode::kHelpLeaving);
  Run("frames 5");
  EXPECT_TRUE(IsTypingScreen(Main().ScreenMode));
  EXPECT_EQ(Main().Lessons.Stage.ProblemNumber, 1);
}

}  // namespace
}  // namespace quill
