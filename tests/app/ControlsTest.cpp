// What the controls of the common area and the typing screen answer to a press.
#include "app/AppFixture.h"
#include "app/ScreenModes.h"

namespace quill {
namespace {

TEST_F(AppTest, ControlsWhoseScreenIsNotBuiltYetAnswerWithSE2Only) {
  Start();
  struct Case {
    const char* Control;
    const char* Click;
  } cases[] = {{"Help", "click 60 540"}, {"Key board", "click 100 20"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Control);
    const size_t mark = Plat().Sounds.size();
    Run(std::string(c.Click) + "\nframes 8");
    EXPECT_EQ(Main().ScreenMode, mode::kReady);
    EXPECT_EQ(EffectsSince(mark), std::vector<std::string>{"SE2"});
  }
}

}  // namespace
}  // namespace quill
