// Golden pictures of the score and weak-point screens for fixed records: the
// window as the headless driver shows it, compared pixel by pixel with the PNG
// kept under tests/fixtures/golden. The embedded art is built from its sources
// on every machine, so a few pixels may differ by a few shades; anything more
// is a change of the screens.
//
// QUILL_UPDATE_GOLDEN=1 (scripts/update-goldens.sh) writes the pictures anew.
#include <png.h>

#include <cstdlib>
#include <filesystem>

#include "app/RecordScreensFixture.h"

namespace quill {
namespace {

constexpr int kShadeTolerance = 24;
constexpr double kDifferentPixelsAllowed = 0.001;

std::filesystem::path GoldenDir() {
  const char* root = std::getenv("QUILL_TEST_DATA");
  return std::filesystem::path(root != nullptr ? root : "tests/fixtures") / "golden";
}

struct Picture {
  int Width = 0;
  int Height = 0;
  std::vector<uint8_t> Rgb;
};

bool ReadPng(const std::string& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  out.Width = static_cast<int>(image.width);
  out.Height = static_cast<int>(image.height);
  out.Rgb.resize(PNG_IMAGE_SIZE(image));
  return png_image_finish_read(&image, nullptr, out.Rgb.data(), 0, nullptr) != 0;
}

class GoldenTest : public RecordScreensTest {
 protected:
  void UseRecords(const std::string& fixture) {
    const char* root = std::getenv("QUILL_TEST_DATA");
    const std::filesystem::path dir =
        std::filesystem::path(root != nullptr ? root : "tests/fixtures") / "records" / fixture;
    for (const auto& e : std::filesystem::directory_iterator(dir))
      std::filesystem::copy_file(e.path(), ProgramDir() + e.path().filename().string(),
                                 std::filesystem::copy_options::overwrite_existing);
  }
  // Compares the main window with the golden picture `name`, or rewrites it.
  void ExpectGolden(const std::string& name) {
    const std::string shot = ProgramDir() + name;
    Run("shot " + shot);
    const std::filesystem::path golden = GoldenDir() / name;
    if (const char* update = std::getenv("QUILL_UPDATE_GOLDEN"); update && *update == '1') {
      std::filesystem::create_directories(GoldenDir());
      std::filesystem::copy_file(shot, golden, std::filesystem::copy_options::overwrite_existing);
      std::printf("rewrote %s\n", golden.c_str());
      return;
    }
    Picture want, got;
    ASSERT_TRUE(ReadPng(golden.string(), want)) << "no golden picture " << golden;
    ASSERT_TRUE(ReadPng(shot, got));
    ASSERT_EQ(got.Width, want.Width);
    ASSERT_EQ(got.Height, want.Height);
    int different = 0;
    int worst = 0;
    for (size_t p = 0; p + 2 < got.Rgb.size(); p += 3) {
      int d = 0;
      for (size_t c = 0; c < 3; ++c) d = std::max(d, std::abs(got.Rgb[p + c] - want.Rgb[p + c]));
      worst = std::max(worst, d);
      different += d > kShadeTolerance;
    }
    const int allowed = static_cast<int>(kDifferentPixelsAllowed * got.Width * got.Height);
    EXPECT_LE(different, allowed) << name << ": " << different << " pixels differ (worst by "
                                  << worst << "); the window is in " << shot;
  }
};

TEST_F(GoldenTest, ScreensOfRecordsKeptOverManyRuns) {
  UseRecords("handmade");
  Start();
  Run("click 655 155\nframes 10");  // stage 7, a kana stage with a long history
  ASSERT_EQ(Main().Lessons.Stage.CurrentStage, 7);
  Run("key ctrl+S");
  Settle();
  Run("frames 20");
  ExpectGolden("score.png");
  Run("key ESCAPE\nframes 12\nkey ctrl+W");
  Settle();
  Run("frames 20");
  ExpectGolden("weak.png");
}

TEST_F(GoldenTest, ScreensAfterAFinishedStage) {
  Start();
  TypeRun(PaceOf, {{*UnitOfCharacter(u'Ｆ'), 2}});
  Settle();
  Run("frames 6");  // the NEW label at its brightest
  ExpectGolden("score-finished.png");
  Run("key SPACE");
  Settle();
  Run("frames 20");
  ExpectGolden("weak-finished.png");
}

}  // namespace
}  // namespace quill
