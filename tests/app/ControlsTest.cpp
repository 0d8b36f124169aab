// What the controls of the common area and the typing screen answer to a press.
#include "app/AppFixture.h"
#include "app/ScreenModes.h"

namespace quill {
namespace {

// Every screen is built now; the Key board control only pages (it shows or hides
// the floating keyboard) and the typing screen stays as it is.
TEST_F(AppTest, TheKeyBoardControlAnswersWithSE2Only) {
  Start();
  const size_t mark = Plat().Sounds.size();
  Run("click 100 20\nframes 8");
  EXPECT_EQ(Main().ScreenMode, mode::kReady);
  EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE2"});
}

}  // namespace
}  // namespace quill
