// Faults a review of the typing screen found: what the window shows must be what
// the program composed.
#include "SurfaceCompare.h"
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "records/Settings.h"
#include "render/Glyphs.h"
#include "render/Pictures.h"

namespace quill {
namespace {

TEST_F(AppTest, AChangedFontNumberStaysOnTheScreen) {
  Plat().Fonts = {"IPAGothic"};
  Start();
  ASSERT_EQ(Main().Glyph->FontCount(), 1);
  struct Case {
    const char* Key;
    int X;
    const int& Style;
  } cases[] = {{"ctrl+F", 173, ProgramSettings.MiniFont},
               {"ctrl+G", 197, ProgramSettings.GreatFont}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Key);
    const int before = c.Style;
    // The problem comes back after the change, restoring the band from CleanScreen.
    Run(std::string("key ") + c.Key + "\nframes 20");
    ASSERT_EQ(Main().ScreenMode, mode::kReady);
    ASSERT_NE(c.Style, before);
    const Rect spot{c.X, 532, 8, 10};
    Main().Glyph->DrawNumber(std::to_string(c.Style), c.X, 532, 1);
    EXPECT_TRUE(
        SameRegion(Plat().WindowOf(WindowId::Main).Screen, spot, Main().Screen.BackBuffer, spot));
  }
}

TEST_F(AppTest, AToggledSwitchKeepsItsMarkWhenTheBoardIsRestored) {
  Start();
  // Spell support sits inside the problem band, which each new problem restores
  // from CleanScreen; the other switches come back from it with the typing screen.
  const Rect spell{44, 451, 16, 12};
  Run("key ctrl+P\nkey ctrl+Q\nkey ESCAPE\nframes 5");
  ASSERT_EQ(Main().ScreenMode, mode::kReady);
  ASSERT_FALSE(ProgramSettings.SpellSupportOn);
  const Surface& shown = Plat().WindowOf(WindowId::Main).Screen;
  EXPECT_TRUE(SameRegion(shown, spell, Main().Screen.ButtonSheet, Rect{341, 73, 16, 12}));
  EXPECT_TRUE(SameRegion(Main().Screen.CleanScreen, Rect{73, 82, 16, 12}, Main().Screen.ButtonSheet,
                         Rect{341, 109, 16, 12}));
}

TEST_F(AppTest, TheOpeningOpensTheTitlePanelAndKeepsItsStrip) {
  StartBare();
  const Rect strip{595, 426, 11, 32};
  const Surface startStrip = *CopySurface(Main().Screen.BackBuffer, strip);
  Run("frames 200");
  ASSERT_EQ(Main().ScreenMode, mode::kReady);
  // Right of the strip the panel shows the full emblem, cell 0 of the sheet.
  const Rect panel{606, 426, 158, 125};
  const Rect emblem{11, 0, 158, 125};
  const Compositor& sc = Main().Screen;
  const std::unique_ptr<Surface> title = LoadJpegResource("ship");
  EXPECT_TRUE(SameRegion(Plat().WindowOf(WindowId::Main).Screen, panel, *title, emblem));
  EXPECT_TRUE(SameRegion(sc.BackBuffer, panel, *title, emblem));
  EXPECT_TRUE(SameRegion(sc.CleanScreen, panel, *title, emblem));
  EXPECT_TRUE(sc.TitleSheet.Empty()) << "the panel's sheet is given back once it has opened";
  const Rect whole{0, 0, strip.W, strip.H};
  EXPECT_TRUE(SameRegion(sc.BackBuffer, strip, startStrip, whole));
  EXPECT_TRUE(SameRegion(sc.CleanScreen, strip, startStrip, whole));
}

// Where the window differs from BackBuffer outside `except`, as "x,y"; empty when nowhere.
std::string FirstDifference(const Surface& window, const Surface& back, const Rect& except) {
  for (int y = 0; y < back.Height(); ++y)
    for (int x = 0; x < back.Width(); ++x)
      if (!except.Contains(x, y) && window.Get(x, y) != back.Get(x, y))
        return std::to_string(x) + "," + std::to_string(y);
  return {};
}

TEST_F(AppTest, AfterTheOpeningTheWindowShowsBackBuffer) {
  Start();
  // Only the start plate blinks on the window alone.
  const Rect plate{45, 267, 91, 31};
  for (int i = 0; i < 30; ++i) {
    Run("frames 1");
    ASSERT_EQ(
        FirstDifference(Plat().WindowOf(WindowId::Main).Screen, Main().Screen.BackBuffer, plate),
        "")
        << "frame " << i;
  }
}

}  // namespace
}  // namespace quill
