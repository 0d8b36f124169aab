// A long run of random input through the whole program: no crash, no stuck state.
#include <random>

#include "app/AppFixture.h"
#include "ui/QuillChipHintU.h"
#include "platform/VirtualKeys.h"

namespace quill {
namespace {

TEST_F(AppTest, RandomInputNeverBreaksTheProgram) {
  Start();
  std::mt19937 rng(20261218);
  const char* keys[] = {"A",       "K",       "I",         "N",      "S",
                        "H",       "U",       "T",         "SPACE",  "RETURN",
                        "ESCAPE",  "BACK",    "OEM_MINUS", "OEM_5",  "OEM_102",
                        "shift+7", "shift+0", "UP",        "F7",     "F8",
                        "NUMPAD3", "ctrl+B",  "ctrl+N",    "ctrl+F", "shift+ctrl+G",
                        "ctrl+P",  "ctrl+Q",  "ctrl+C",    "alt+R",  "ctrl+I",
                        "ctrl+L",  "ctrl+F9"};
  std::uniform_int_distribution<int> kind(0, 9), key(0, sizeof keys / sizeof *keys - 1), px(0, 797),
      py(0, 566), frames(0, 12);
  for (int step = 0; step < 3000 && !driver->Closed(); ++step) {
    std::string line;
    switch (kind(rng)) {
      case 0:
      case 1:
      case 2:
      case 3:
        line = std::string("key ") + keys[key(rng)];
        break;
      case 4:
        line = "click " + std::to_string(px(rng)) + " " + std::to_string(py(rng));
        break;
      case 5:
        line = "click " + std::to_string(px(rng)) + " " + std::to_string(py(rng)) + " right";
        break;
      case 6:
        line = "wheel " + std::string(rng() % 2 ? "up " : "down ") + std::to_string(px(rng)) + " " +
               std::to_string(py(rng));
        break;
      case 7:
        line = "move " + std::to_string(px(rng)) + " " + std::to_string(py(rng));
        break;
      default:
        line = "frames " + std::to_string(frames(rng));
        break;
    }
    // Exit and minimise are clicked sometimes: bring the window back and go on.
    std::string error;
    ASSERT_TRUE(driver->Run(line, error)) << line << ": " << error;
    if (Main().Minimised || Plat().Minimised) Run("restore");
    // A right press on a control opened its hint: click it away.
    if (Main().ChipHint().Showing()) Run("hint click 200 56");
    if (Main().HoldRepeatState >= 50) Run("release 0 0");
  }
  if (driver->Closed()) return;  // the exit control was hit: that is a way out too
  // Whatever happened, the typing screen comes back to a problem.
  Run("release 0 0\nframes 40");
  const int m = Main().ScreenMode;
  EXPECT_TRUE(m == 0 || m == 1 || m == 2 || m == 3 || m == 4 || m == 31) << m;
}

}  // namespace
}  // namespace quill
