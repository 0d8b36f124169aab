// The chip hint: a right press on a control opens it near the press; while it is
// open the program stands still; a click, a key release or a wheel turn closes it.
#include "SurfaceCompare.h"
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "heroine/Sound.h"
#include "lessons/StageCatalogue.h"
#include "records/Settings.h"
#include "screens/typing/TypingScreen.h"
#include "ui/QuillChipHintU.h"

namespace quill {
namespace {

class ChipHintTest : public AppTest {
 protected:
  const HeadlessPlatform::Window& Hint() { return Plat().WindowOf(WindowId::ChipHint); }
  TQuillChipHint& Chip() { return Main().ChipHint(); }
  // Opens the hint of the control under (x, y) of the main window.
  void OpenAt(int x, int y) {
    Run("click " + std::to_string(x) + " " + std::to_string(y) + " right");
    ASSERT_TRUE(Hint().Visible) << x << "," << y;
  }
};

TEST_F(ChipHintTest, ARightPressOnExitShowsItsHintAndTheProgramStandsStill) {
  Plat().Fonts = {"IPAPGothic"};
  Start();
  Plat().ShowWindow(WindowId::Key, true);
  const size_t mark = Plat().Sounds.size();
  OpenAt(720, 20);
  EXPECT_EQ(Chip().Title(), "ｅＸｉｔ　　(Ctrl+X) or (Alt+X)\n終了");
  EXPECT_EQ(Chip().Text(), "このプログラムを終了します。");
  EXPECT_EQ(Chip().FontFamily(), "IPAPGothic");
  EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE2"});
  // Both labels are drawn in the face found (the stand-in draws each character as a box).
  auto expectLabelsInked = [](const Surface& shown) {
    for (const Rect& label : {kChipHintLabel1, kChipHintLabel2}) {
      int inked = 0;
      for (int y = label.Y; y < label.Bottom(); ++y)
        for (int x = label.X; x < label.Right(); ++x) inked += shown.Get(x, y) == Rgb(20, 26, 51);
      EXPECT_GT(inked, 100) << label.Y;
    }
  };
  expectLabelsInked(Hint().Screen);
  const Surface firstPicture = Chip().Front();
  // The driver reports it and pictures its window.
  const nlohmann::json dump = driver->Dump();
  EXPECT_EQ(dump["chip_hint"]["visible"], true);
  EXPECT_EQ(dump["chip_hint"]["text_lines"],
            nlohmann::json::array({"このプログラムを終了します。"}));
  EXPECT_EQ(dump["key_window_visible"], false);
  Run("shot-hint " + ProgramDir() + "hint.png");
  EXPECT_TRUE(Plat().FileExists(ProgramDir() + "hint.png"));
  // Nothing of the exit: no flash runs, the window stays, no frame is stepped.
  EXPECT_FALSE(Plat().TimerOn);
  EXPECT_FALSE(Plat().WindowOf(WindowId::Key).Visible);
  EXPECT_EQ(Main().CursorShape(), pointer::kResting);
  const int* frames = CountFrames();
  Run("frames 20");
  EXPECT_EQ(*frames, 0);
  EXPECT_EQ(Main().ScreenMode, mode::kReady);
  // The main window's presses go nowhere meanwhile.
  const bool question = ProgramSettings.QuestionVoiceOn;
  Run("click 75 85");
  EXPECT_EQ(ProgramSettings.QuestionVoiceOn, question);
  EXPECT_TRUE(Hint().Visible);
  // A click on the hint closes it: the clock runs again and the keyboard comes back.
  Run("hint click 200 56\nframes 2");
  EXPECT_FALSE(Hint().Visible);
  EXPECT_TRUE(Plat().TimerOn);
  EXPECT_TRUE(Plat().WindowOf(WindowId::Key).Visible);
  EXPECT_EQ(*frames, 2);
  EXPECT_FALSE(driver->Closed());
  // Closed, it keeps no picture; opened again, it draws itself whole again.
  EXPECT_TRUE(Chip().Front().Empty());
  OpenAt(720, 20);
  EXPECT_TRUE(SameRegion(Chip().Front(), Rect{0, 0, kChipHintWidth, kChipHintHeight}, firstPicture,
                         Rect{0, 0, kChipHintWidth, kChipHintHeight}));
}

TEST_F(ChipHintTest, PlacedNearThePressInsideTheScreenEdges) {
  Start();
  // The screen is 1024 × 768; the press is at (720, 20) of the main window.
  struct Case {
    int Left, Top;          // the main window
    int HintLeft, HintTop;  // where the hint goes
  } cases[] = {
      {113, 86, 1024 - 411 - 2, 126},         // near the right edge: pushed left, 2 pixels off it
      {-100, 86, 620 - 60, 106 + 20},         // below and left of the press
      {-100, 587, 560, 607 + 20},             // the last place below the pointer
      {-100, 588, 560, 608 + 20 - 113 - 28},  // one lower: above the pointer
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Top);
    Plat().MoveWindow(WindowId::Main, c.Left, c.Top);
    OpenAt(720, 20);
    EXPECT_EQ(Hint().Left, c.HintLeft);
    EXPECT_EQ(Hint().Top, c.HintTop);
    Run("hint click 200 56");
  }
}

TEST_F(ChipHintTest, KeysCloseItAfterThePauseButShiftAndAltDoNot) {
  Start();
  OpenAt(720, 20);
  Run("hint key SHIFT\nhint key MENU\nhint down A");
  EXPECT_TRUE(Hint().Visible);
  const uint32_t tick = Plat().Tick;
  const size_t mark = Plat().Sounds.size();
  Run("hint up A");
  EXPECT_FALSE(Hint().Visible);
  EXPECT_EQ(Plat().Tick - tick, static_cast<uint32_t>(kChipHintCloseDelayMs));
  EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE3"});
  // Keys that come to the main window meanwhile are the hint's: Space closes it and
  // does not start typing; Ctrl+X does not leave.
  OpenAt(720, 20);
  Run("key ctrl+X");
  EXPECT_FALSE(Hint().Visible);
  OpenAt(720, 20);
  Run("key SPACE\nframes 10");
  EXPECT_FALSE(Hint().Visible);
  EXPECT_EQ(Main().ScreenMode, mode::kReady);
  EXPECT_FALSE(driver->Closed());
  // A wheel turn anywhere closes it the same way.
  OpenAt(720, 20);
  const uint32_t before = Plat().Tick;
  Run("wheel down 400 300");
  EXPECT_FALSE(Hint().Visible);
  EXPECT_EQ(Plat().Tick - before, static_cast<uint32_t>(kChipHintCloseDelayMs));
}

TEST_F(ChipHintTest, DraggingMovesItAndTheReleaseKeepsItOpen) {
  Start();
  OpenAt(720, 20);
  const int left = Hint().Left;
  const int top = Hint().Top;
  size_t mark = Plat().Sounds.size();
  Run("hint press 200 56");
  EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE1"});
  EXPECT_EQ(Main().CursorShape(), pointer::kDragging);
  // The window follows the pointer, so the pointer comes back over the press point.
  Run("hint move 230 66\nhint move 200 56\nhint release 200 56");
  EXPECT_EQ(Hint().Left, left + 30);
  EXPECT_EQ(Hint().Top, top + 10);
  EXPECT_TRUE(Hint().Visible);
  EXPECT_EQ(Main().CursorShape(), pointer::kResting);
  // A right press clicks; pressed and released without moving, it closes.
  mark = Plat().Sounds.size();
  Run("hint press 100 56 right");
  EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE3"});
  EXPECT_TRUE(Hint().Visible);
  Run("hint release 100 56 right");
  EXPECT_FALSE(Hint().Visible);
}

TEST_F(ChipHintTest, TitlesAndTextsBuiltAtThePress) {
  Start();
  Main().Audio().SetVoiceSpeed(-25);
  OpenAt(100, 65);  // the speed slider
  EXPECT_EQ(
      Chip().Title(),
      "Ｖｏｉｃｅ Ｓｐｅｅｄ　　(直接クリック・ドラッグ)\nボイススピード スライダ　 now=[-25]");
  Run("hint click 200 56");
  Main().Audio().SetVoiceSpeed(5);
  OpenAt(150, 60);  // Up
  EXPECT_EQ(Chip().Title(), "Ｕｐ　　(Ctrl+U) or (Alt+U)\nボイススピード アップ　 now=[+5]");
  Run("hint click 200 56");
  OpenAt(130, 440);  // High, at the starting viewpoint
  EXPECT_EQ(Chip().Title(), "ｈＩｇｈ　　(Ctrl+I) or (Alt+I)\nキャラクター視点 高く　 now=[0]");
  Run("hint click 200 56");
  OpenAt(640, 97);  // row 3 of the list: stage 3
  EXPECT_EQ(Chip().Title(), "11　しゃっふる Ｉ　　(直接クリック)\r\nローマ字 単音 準乱順 ステージ");
  EXPECT_EQ(Chip().Text(), StageListHint(3));
  Run("hint click 200 56");
  OpenAt(70, 150);  // the question number
  EXPECT_EQ(Chip().Text(),
            "このステージで、今、何番目の問題が出されているのかを表示します。\r\n"
            "問題番号/最大問題番号 01/20");
}

TEST_F(ChipHintTest, EveryControlOfTheTypingScreenShowsAHintAndDoesNothingElse) {
  Plat().Fonts = {"IPAPGothic"};
  Start();
  for (const std::vector<Control>* table : {&CommonControls(), &TypingControls()}) {
    for (const Control& c : *table) {
      for (const Rect& r : c.Rects) {
        SCOPED_TRACE(std::to_string(r.X) + "," + std::to_string(r.Y));
        const int stage = Main().Lessons.Stage.CurrentStage;
        // A character box of the board over the control's edge opens the history
        // window instead: the press goes where no box lies.
        int px = r.X + 1, py = r.Y + 1;
        for (int i = 0; i < r.W * r.H && Main().Screen.Clicks.FindClick(px, py) >= 0; ++i) {
          px = r.X + i % r.W;
          py = r.Y + i / r.W;
        }
        ASSERT_LT(Main().Screen.Clicks.FindClick(px, py), 0);
        OpenAt(px, py);
        // Two title lines, a text that fits the label, and no action.
        EXPECT_EQ(Chip().TitleLines().size(), 2u);
        EXPECT_FALSE(Chip().Text().empty());
        EXPECT_LE(Chip().TextLines().size(), 5u) << Chip().Text();
        EXPECT_EQ(Main().ScreenMode, mode::kReady);
        EXPECT_EQ(Main().Lessons.Stage.CurrentStage, stage);
        EXPECT_EQ(Main().HoldRepeatState, 0);
        Run("hint click 200 56");
        ASSERT_FALSE(Hint().Visible);
      }
    }
  }
}

TEST(ChipHintWrap, BreaksBetweenJapaneseCharactersAtSpacesAndAtLineBreaks) {
  // Every character 10 pixels wide, lines of 50.
  auto measure = [](const std::string& s) { return 10 * static_cast<int>(Utf8ToText(s).size()); };
  struct Case {
    const char* Text;
    std::vector<std::string> Lines;
  } cases[] = {
      {"あいうえおかきく", {"あいうえお", "かきく"}},
      {"あいうえ。おか", {"あいうえ。", "おか"}},  // the full stop stays with its character
      {"ab cd efgh", {"ab cd", "efgh"}},
      {"Shift同時押し", {"Shift", "同時押し"}},
      {"あい\r\nうえ", {"あい", "うえ"}},
      {"abcdefghij", {"abcde", "fghij"}},  // a word longer than the line is cut
  };
  for (const Case& c : cases) EXPECT_EQ(WrapText(c.Text, 50, measure), c.Lines) << c.Text;
}

TEST(ChipHintShape, AHexagonOfOnePixelRows) {
  const std::vector<PlatformRect> rows = ChipHintShape();
  auto inside = [&](int x, int y) {
    for (const PlatformRect& r : rows)
      if (r.X <= x && x < r.X + r.W && r.Y <= y && y < r.Y + r.H) return true;
    return false;
  };
  EXPECT_TRUE(inside(0, 56));
  EXPECT_TRUE(inside(410, 56));
  EXPECT_FALSE(inside(0, 55));
  EXPECT_TRUE(inside(56, 0));
  EXPECT_FALSE(inside(55, 0));
  EXPECT_TRUE(inside(354, 112));
  EXPECT_FALSE(inside(355, 112));
  EXPECT_TRUE(inside(205, 0));
}

}  // namespace
}  // namespace quill
