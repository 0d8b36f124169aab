// The floating keyboard window through the whole program: switched on by the
// opening, following the typing position, toggled by the Key board control and
// by a click on itself, hidden while the main window is minimised, passing its
// input on to the main window.
#include "app/AppFixture.h"
#include "render/Instruments.h"
#include "screens/typing/TypingScreen.h"
#include "ui/QuillKeyU.h"

namespace quill {
namespace {

class KeyWindowTest : public AppTest {
 protected:
  const HeadlessPlatform::Window& KeyWin() { return Plat().WindowOf(WindowId::Key); }
  // Where the floating keyboard sits, relative to the main window's client area.
  std::pair<int, int> Offset() {
    const auto& m = Plat().WindowOf(WindowId::Main);
    return {KeyWin().Left - m.Left, KeyWin().Top - m.Top};
  }
  std::vector<std::string> EffectsSince(size_t from) {
    std::vector<std::string> out;
    for (size_t i = from; i < Plat().Sounds.size(); ++i)
      if (Plat().Sounds[i].What == "effect") out.push_back(Plat().Sounds[i].Name);
    return out;
  }
};

TEST_F(KeyWindowTest, TheOpeningShowsItParkedBesideTheMainWindow) {
  StartBare();
  EXPECT_FALSE(KeyWin().Visible);
  EXPECT_FALSE(KeyWin().Shape.empty());
  EXPECT_TRUE(KeyWin().StayOnTop);
  // Shaped like a slanted keyboard: the corners of the rectangle are cut away.
  EXPECT_FALSE(Plat().InShape(WindowId::Key, 0, 0));
  EXPECT_TRUE(Plat().InShape(WindowId::Key, 0, 10));
  EXPECT_FALSE(Plat().InShape(WindowId::Key, 131, 2));
  EXPECT_TRUE(Plat().InShape(WindowId::Key, 131, 20));
  EXPECT_FALSE(Plat().InShape(WindowId::Key, 131, 30));
  for (int i = 0; i < 40 && !Main().KeyWindowReady; ++i) Run("frames 1");
  ASSERT_TRUE(Main().KeyWindowReady);
  EXPECT_TRUE(KeyWin().Visible);
  // Parked at (-7, 188): the window's corner sits one pixel left and two up.
  EXPECT_EQ(Offset(), std::make_pair(-7 - 1, 188 - 2));
  // It carries the main window's keyboard image in its frame.
  for (int y = 0; y < 25; y += 6)
    for (int x = 0; x < 90; x += 9)
      EXPECT_EQ(KeyWin().Screen.Get(kKeyFmImageX + x, kKeyFmImageY + y),
                Main().Screen.BackBuffer.Get(99 + x, 23 + y))
          << x << "," << y;
}

TEST_F(KeyWindowTest, BeforeTheOpeningHasStartedItTheKeyBoardControlOnlyRefuses) {
  StartBare();
  const size_t before = Plat().Sounds.size();
  Run("click 120 30\nkey ctrl+K");
  EXPECT_EQ(EffectsSince(before), (std::vector<std::string>{"SE2", "SE2"}));
  EXPECT_FALSE(KeyWin().Visible);
  EXPECT_FALSE(Main().KeyWindowReady);
}

TEST_F(KeyWindowTest, AClickOnItHidesItAndTheKeyBoardControlBringsItBackWhereItMovedTo) {
  Start();
  Run("problem keys ＦＪＦＪ\nkey SPACE");  // typing: it follows the typing position
  ASSERT_TRUE(KeyWin().Visible);
  size_t before = Plat().Sounds.size();
  Run("on key click 60 15");
  EXPECT_FALSE(KeyWin().Visible);
  EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE2"});
  // Hidden, it still follows the typing.
  const auto hiddenAt = Offset();
  Run("key F\nkey J");
  EXPECT_FALSE(KeyWin().Visible);
  const auto movedTo = Offset();
  EXPECT_NE(movedTo, hiddenAt);
  before = Plat().Sounds.size();
  Run("click 120 30");  // the Key board control
  EXPECT_TRUE(KeyWin().Visible);
  EXPECT_EQ(Offset(), movedTo);
  EXPECT_EQ(EffectsSince(before), std::vector<std::string>{"SE2"});
  Run("key ctrl+K");
  EXPECT_FALSE(KeyWin().Visible);
}

TEST_F(KeyWindowTest, ItHidesOnlyWhenTheTypingMovesToAnotherLine) {
  Start();
  // Twenty key cells take two lines of the board.
  Run("problem keys ＦＪＦＪＦＪＦＪＦＪＦＪＦＪＦＪＦＪＦＪ\nkey SPACE");
  const int hides = KeyWin().HideCount;
  int lastTop = KeyWin().Top;
  int lineChanges = 0;
  for (int i = 0; i < 20; ++i) {
    const int before = KeyWin().HideCount;
    Run(i % 2 == 0 ? "key F" : "key J");
    const bool newLine = KeyWin().Top != lastTop;
    lineChanges += newLine;
    EXPECT_EQ(KeyWin().HideCount - before, newLine ? 1 : 0) << "key " << i;
    EXPECT_TRUE(KeyWin().Visible) << "key " << i;
    lastTop = KeyWin().Top;
  }
  EXPECT_GE(lineChanges, 1);
  EXPECT_EQ(KeyWin().HideCount - hides, lineChanges);
}

TEST_F(KeyWindowTest, MinimisingHidesItAndRestoringBringsBackWhatItWas) {
  Start();
  Run("minimise");
  EXPECT_FALSE(KeyWin().Visible);
  Run("restore");
  EXPECT_TRUE(KeyWin().Visible);
  Run("key ctrl+K\nminimise\nrestore");
  EXPECT_FALSE(KeyWin().Visible);  // it was off before: it stays off
}

TEST_F(KeyWindowTest, ItsInputReachesTheMainWindow) {
  struct HintLog : TQuillMainFm::InputWatcher {
    std::vector<ControlId> hints;
    void ControlPressed(const Control&) override {}
    void HintRequested(const Control& c, int x, int y) override {
      hints.push_back(c.Id);
      EXPECT_EQ(x, kKeyFmPressX);
      EXPECT_EQ(y, kKeyFmPressY);
    }
  } log;
  Start();
  Main().Watcher = &log;
  // A right press is one on the Key board control: its hint opens, and the
  // floating keyboard is away only while the hint is open.
  Run("on key click 60 15 right");
  EXPECT_EQ(log.hints, std::vector<ControlId>{ControlId::KeyBoard});
  EXPECT_TRUE(Plat().WindowOf(WindowId::ChipHint).Visible);
  Run("hint click 200 56");
  EXPECT_FALSE(Plat().WindowOf(WindowId::ChipHint).Visible);
  EXPECT_TRUE(KeyWin().Visible);
  Main().Watcher = nullptr;
  // Keys type on.
  Run("problem keys ＦＪ\non key key SPACE");
  EXPECT_EQ(Main().ScreenMode, 2);
  Run("on key key F");
  EXPECT_EQ(Main().Typing().Cycle().Matcher().TypedText(), u"Ｆ");
  // The wheel is taken where the pointer is on the main window: over Next.
  const auto [dx, dy] = Offset();
  const int stage = Main().Lessons.Stage.CurrentStage;
  Run("on key wheel down " + std::to_string(640 - dx) + " " + std::to_string(35 - dy));
  EXPECT_EQ(Main().Lessons.Stage.CurrentStage, stage + 1);
  // A drag begun on the main window goes on over the floating keyboard.
  int left = Plat().WindowOf(WindowId::Main).Left;
  Run("frames 10\npress 400 300");
  ASSERT_EQ(Main().HoldRepeatState, 1);
  const auto [kx, ky] = Offset();
  Run("on key move " + std::to_string(405 - kx) + " " + std::to_string(300 - ky));
  EXPECT_EQ(Plat().WindowOf(WindowId::Main).Left, left + 5);
  Run("release 405 300");
}

TEST_F(KeyWindowTest, AWrongKeyDotBlinksOnItAndGoesAway) {
  Start();
  Run("key SPACE");
  const KeyDotPlace dot = KeyDotOf(16);  // Ｑ, the wrong key below
  ASSERT_TRUE(dot.Valid);
  auto shows = [&](const Surface& s, int x, int y, const Surface& src, const Rect& from) {
    for (int j = 0; j < from.H; ++j)
      for (int i = 0; i < from.W; ++i)
        if (s.Get(x + i, y + j) != src.Get(from.X + i, from.Y + j)) return false;
    return true;
  };
  const Surface& picture = Main().KeyFm().Picture;
  const Rect onPicture{dot.PictureX, dot.PictureY, 5, 4};
  ASSERT_FALSE(shows(picture, dot.PictureX, dot.PictureY, Main().Screen.OrganSheet, dot.Source));
  Run("key Q\nframes 1");
  EXPECT_TRUE(
      shows(KeyWin().Screen, dot.PictureX, dot.PictureY, Main().Screen.OrganSheet, dot.Source));
  EXPECT_TRUE(shows(Plat().WindowOf(WindowId::Main).Screen, dot.ScreenX, dot.ScreenY,
                    Main().Screen.OrganSheet, dot.Source));
  // Only on the window: the picture keeps the keyboard image, and the dot goes.
  Run("frames 30");
  EXPECT_TRUE(shows(KeyWin().Screen, dot.PictureX, dot.PictureY, picture, onPicture));
  EXPECT_FALSE(
      shows(KeyWin().Screen, dot.PictureX, dot.PictureY, Main().Screen.OrganSheet, dot.Source));
}

}  // namespace
}  // namespace quill
