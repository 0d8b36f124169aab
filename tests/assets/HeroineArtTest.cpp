// The heroine's embedded pictures: names, kinds and sizes, and that every eye,
// mouth and cup cell pasted at its fixed position joins the costume picture.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "render/Pictures.h"
#include "render/Resources.h"
#include "render/Surface.h"

namespace quill {
namespace {

constexpr Rect kEyeRegion{185, 63, 153, 75};
constexpr Rect kMouthRegion{243, 139, 30, 30};
constexpr int kCupX = 300;
constexpr int kCupY = 425;

// Below this mean difference per channel two renders of the same pixels count as
// equal after JPEG compression (sharp hair edges give up to about 5); a cell one
// pixel out of place, or a visibly different drawing, lies far above it.
constexpr double kJpegNoise = 7.0;
constexpr double kVisibleChange = 12.0;

std::unique_ptr<Surface> Load(const char* name) {
  auto s = LoadJpegResource(name);
  EXPECT_TRUE(s && !s->Empty()) << name;
  return s;
}

double ChannelDiff(Pixel a, Pixel b) {
  return (std::abs(RedOf(a) - RedOf(b)) + std::abs(GreenOf(a) - GreenOf(b)) +
          std::abs(BlueOf(a) - BlueOf(b))) /
         3.0;
}

// Mean difference of `a`'s rectangle `ra` and `b`'s rectangle of the same size at (bx, by).
double MeanDiff(const Surface& a, const Rect& ra, const Surface& b, int bx, int by) {
  double sum = 0;
  for (int y = 0; y < ra.H; ++y)
    for (int x = 0; x < ra.W; ++x)
      sum += ChannelDiff(a.Get(ra.X + x, ra.Y + y), b.Get(bx + x, by + y));
  return ra.W * ra.H > 0 ? sum / (ra.W * ra.H) : 0;
}

// The worst of the four sides of a two-pixel ring: a seam along one edge must not
// drown in the agreement of the other three.
double WorstSideDiff(const Surface& a, const Rect& ra, const Surface& b, int bx, int by) {
  constexpr int kRing = 2;
  double worst = 0;
  const Rect sides[4] = {{0, 0, ra.W, kRing},
                         {0, ra.H - kRing, ra.W, kRing},
                         {0, 0, kRing, ra.H},
                         {ra.W - kRing, 0, kRing, ra.H}};
  for (const Rect& s : sides) {
    double d = MeanDiff(a, Rect{ra.X + s.X, ra.Y + s.Y, s.W, s.H}, b, bx + s.X, by + s.Y);
    if (d > worst) worst = d;
  }
  return worst;
}

// The frame marker that starts the picture: C0 baseline, C2 progressive, …
int FrameMarker(const EmbeddedResource& r) {
  const unsigned char* p = r.Begin;
  const unsigned char* end = r.End;
  if (end - p < 4 || p[0] != 0xFF || p[1] != 0xD8) return -1;
  p += 2;
  while (end - p >= 4 && p[0] == 0xFF) {
    int marker = p[1];
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC)
      return marker;
    p += 2 + ((p[2] << 8) | p[3]);
  }
  return -1;
}

struct PictureCase {
  const char* Name;
  int Width;
  int Height;
};

class HeroinePictureTest : public ::testing::TestWithParam<PictureCase> {};

TEST_P(HeroinePictureTest, IsBaselineJpegOfItsSize) {
  const PictureCase& c = GetParam();
  const EmbeddedResource* r = FindResource("JPG", c.Name);
  ASSERT_NE(r, nullptr) << c.Name;
  EXPECT_EQ(FrameMarker(*r), 0xC0) << c.Name << " must be a baseline JPEG";
  auto s = Load(c.Name);
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Width(), c.Width) << c.Name;
  EXPECT_EQ(s->Height(), c.Height) << c.Name;
  EXPECT_EQ(FindResource("BMP", c.Name), nullptr) << c.Name << " only as JPG";
}

INSTANTIATE_TEST_SUITE_P(
    All, HeroinePictureTest,
    ::testing::Values(PictureCase{"CHAR0", 700, 1008}, PictureCase{"CHAR1", 700, 1008},
                      PictureCase{"CHAR0T", 118, 237}, PictureCase{"CHAR1T", 118, 237},
                      PictureCase{"CHARP0", 459, 75}, PictureCase{"CHARP1", 459, 75},
                      PictureCase{"CHARP2", 459, 75}, PictureCase{"CHARM1", 210, 30},
                      PictureCase{"CHIPFACE", 85, 89}),
    [](const auto& info) { return std::string(info.param.Name); });

class HeroineCellsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    costumes_[0] = Load("CHAR0");
    costumes_[1] = Load("CHAR1");
    ASSERT_TRUE(costumes_[0] && costumes_[1]);
  }
  std::unique_ptr<Surface> costumes_[2];
};

// Both costumes carry the calm open eyes (expression 1) and the closed mouth.
TEST_F(HeroineCellsTest, BuiltInEyesAndMouthAreCellZero) {
  auto eyes = Load("CHARP1");
  auto mouths = Load("CHARM1");
  ASSERT_TRUE(eyes && mouths);
  for (int c = 0; c < 2; ++c) {
    const Surface& pic = *costumes_[c];
    SCOPED_TRACE("costume " + std::to_string(c));
    EXPECT_LT(MeanDiff(*eyes, Rect{0, 0, 153, 75}, pic, kEyeRegion.X, kEyeRegion.Y), kJpegNoise);
    EXPECT_LT(MeanDiff(*mouths, Rect{0, 0, 30, 30}, pic, kMouthRegion.X, kMouthRegion.Y),
              kJpegNoise);
    // The closed eyes and the open "a" really are other drawings, so the checks
    // above could tell a wrong cell from the right one.
    EXPECT_GT(
        MeanDiff(*eyes, Rect{2 * 153 + 15, 20, 50, 50}, pic, kEyeRegion.X + 15, kEyeRegion.Y + 20),
        kVisibleChange);
    EXPECT_GT(
        MeanDiff(*mouths, Rect{30 + 8, 8, 14, 14}, pic, kMouthRegion.X + 8, kMouthRegion.Y + 8),
        kVisibleChange);
  }
}

// Every cell's outer ring matches the picture around its region, in both
// costumes: a cell pasted in shows no seam.
TEST_F(HeroineCellsTest, EveryCellJoinsBothCostumes) {
  struct Strip {
    const char* Name;
    int Cells;
    Rect Region;
  };
  for (const Strip& s : {Strip{"CHARP0", 3, kEyeRegion}, Strip{"CHARP1", 3, kEyeRegion},
                         Strip{"CHARP2", 3, kEyeRegion}, Strip{"CHARM1", 7, kMouthRegion}}) {
    auto strip = Load(s.Name);
    ASSERT_TRUE(strip);
    for (int cell = 0; cell < s.Cells; ++cell) {
      for (int c = 0; c < 2; ++c) {
        Rect from{cell * s.Region.W, 0, s.Region.W, s.Region.H};
        EXPECT_LT(WorstSideDiff(*strip, from, *costumes_[c], s.Region.X, s.Region.Y), kJpegNoise)
            << s.Name << " cell " << cell << " costume " << c;
      }
    }
  }
}

// Each strip's cells differ from each other: a blink, three moods, six vowels.
TEST_F(HeroineCellsTest, CellsAreDistinctDrawings) {
  struct Strip {
    const char* Name;
    int Cells;
    int W;
    int H;
  };
  for (const Strip& s : {Strip{"CHARP0", 3, 153, 75}, Strip{"CHARP1", 3, 153, 75},
                         Strip{"CHARP2", 3, 153, 75}, Strip{"CHARM1", 7, 30, 30}}) {
    auto strip = Load(s.Name);
    ASSERT_TRUE(strip);
    for (int i = 0; i < s.Cells; ++i) {
      for (int j = i + 1; j < s.Cells; ++j) {
        EXPECT_GT(MeanDiff(*strip, Rect{i * s.W, 0, s.W, s.H}, *strip, j * s.W, 0), 0.5)
            << s.Name << " cells " << i << " and " << j << " look alike";
      }
    }
  }
  auto worried = Load("CHARP0");
  auto delighted = Load("CHARP2");
  auto calm = Load("CHARP1");
  ASSERT_TRUE(worried && delighted && calm);
  EXPECT_GT(MeanDiff(*worried, Rect{0, 0, 153, 75}, *calm, 0, 0), 1.0);
  EXPECT_GT(MeanDiff(*delighted, Rect{0, 0, 153, 75}, *calm, 0, 0), 1.0);
}

TEST_F(HeroineCellsTest, CupPatchJoinsItsCostumeAndRemovesTheCup) {
  const char* patches[2] = {"CHAR0T", "CHAR1T"};
  for (int c = 0; c < 2; ++c) {
    auto patch = Load(patches[c]);
    ASSERT_TRUE(patch);
    const Surface& pic = *costumes_[c];
    Rect whole{0, 0, patch->Width(), patch->Height()};
    EXPECT_LT(WorstSideDiff(*patch, whole, pic, kCupX, kCupY), kJpegNoise) << patches[c];
    // The patch of the other costume would not fit: the two pictures differ there.
    EXPECT_GT(MeanDiff(*patch, whole, *costumes_[1 - c], kCupX, kCupY), kJpegNoise)
        << patches[c] << " also fits the other costume";
    // Inside, the teacup is gone: the patch is not a copy of the picture.
    EXPECT_GT(MeanDiff(*patch, Rect{34, 95, 60, 40}, pic, kCupX + 34, kCupY + 95), kVisibleChange)
        << patches[c];
  }
}

}  // namespace
}  // namespace quill
