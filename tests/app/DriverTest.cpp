/*
 * Checks the script driver itself: key names become virtual-key codes, bad scripts are refused
 * with an error, Dump() reports state and sounds, and a shot is written as a PNG file.
 */
#include <fstream>
#include "app/AppFixture.h"
#include "platform/VirtualKeys.h"

namespace quill {
namespace {

// Letters match in either case, and a hexadecimal code works in place of a name. Unknown names and
// a bare "0x" give -1.
TEST(DriverKeys, Names) {
  struct Case {
    const char* name;
    int vk;
  } cases[] = {{"A", 'A'},
               {"z", 'Z'},
               {"7", '7'},
               {"SPACE", vk::kSpace},
               {"RETURN", vk::kReturn},
               {"F9", vk::kF9},
               {"OEM_102", 0xE2},
               {"0xE2", 0xE2},
               {"NUMPAD3", 0x63},
               {"OEM_MINUS", 0xBD},
               {"NOPE", -1},
               {"0x", -1}};
  for (const Case& c : cases) EXPECT_EQ(VirtualKeyOfName(c.name), c.vk) << c.name;
}

TEST_F(AppTest, ScriptErrorsNameTheLine) {
  Start();
  std::string error;
  EXPECT_FALSE(driver->RunScript("frames 1\n# fine\nkey NOPE\n", error));
  EXPECT_NE(error.find("line 3"), std::string::npos) << error;
  EXPECT_FALSE(driver->RunScript("bogus\n", error));
  EXPECT_FALSE(driver->RunScript("click 10\n", error));
}

TEST_F(AppTest, DumpReportsStateAndSoundsSinceTheLastDump) {
  StartBare();
  Run("click 400 300 right\nframes 2");
  nlohmann::json j = driver->Dump();
  EXPECT_EQ(j["screen_mode"], 0);
  EXPECT_EQ(j["setup_pending"], true);
  EXPECT_EQ(j["window"]["title"], "TypingFennika");
  ASSERT_EQ(j["sounds"].size(), 1u);
  EXPECT_EQ(j["sounds"][0]["name"], "SE3");
  // The first dump used up the sound, so a second one straight after lists none.
  EXPECT_EQ(driver->Dump()["sounds"].size(), 0u);
}

TEST_F(AppTest, ShotsAreWritten) {
  Start();
  const std::string path = ::testing::TempDir() + "quill_shot.png";
  Run("shot " + path);
  std::ifstream in(path, std::ios::binary);
  // Zeroed so that a missing file fails the comparison instead of reading uninitialised bytes.
  char sig[8] = {};
  in.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

}  // namespace
}  // namespace quill
