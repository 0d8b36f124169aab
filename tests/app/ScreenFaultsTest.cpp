// Faults a review of the typing screen found: what the window shows must be what
// the program composed.
#include "SurfaceCompare.h"
#include "app/AppFixture.h"
#include "app/ScreenModes.h"
#include "records/Settings.h"
#include "render/Glyphs.h"

namespace quill {
namespace {

TEST_F(AppTest, AChangedFontNumberStaysOnTheScreen) {
  Plat().Fonts = {"IPAGothic"};
  Start();
  ASSERT_EQ(Main().Glyph->FontCount(), 1);
  struct Case {
    const char* key;
    int x;
    const int& style;
  } cases[] = {{"ctrl+F", 173, ProgramSettings.MiniFont},
               {"ctrl+G", 197, ProgramSettings.GreatFont}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    const int before = c.style;
    // The problem comes back after the change, restoring the band from CleanScreen.
    Run(std::string("key ") + c.key + "\nframes 20");
    ASSERT_EQ(Main().ScreenMode, mode::kReady);
    ASSERT_NE(c.style, before);
    const Rect spot{c.x, 532, 8, 10};
    Main().Glyph->DrawNumber(std::to_string(c.style), c.x, 532, 1);
    EXPECT_TRUE(
        SameRegion(Plat().WindowOf(WindowId::Main).Screen, spot, Main().Screen.BackBuffer, spot));
  }
}

}  // namespace
}  // namespace quill
