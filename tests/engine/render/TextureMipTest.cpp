// Dropped mip levels: each level halves the picture by averaging 2x2 blocks, odd edges folding
// into their neighbours, and never goes below one texel.
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Grey(int w, int h, const std::vector<int>& values) {
  std::vector<uint8_t> rgba;
  for (int i = 0; i < w * h; ++i)
    rgba.insert(rgba.end(), {uint8_t(values[i]), uint8_t(values[i]), uint8_t(values[i]), 255});
  return rgba;
}

TEST(TextureMipTest, OneLevelAveragesEachBlock) {
  // 4x2: blocks (0, 40, 80, 120) -> 60 and (200, 200, 100, 100) -> 150.
  const auto in = Grey(4, 2, {0, 40, 200, 200, 80, 120, 100, 100});
  int w = 0, h = 0;
  std::vector<uint8_t> out;
  Engine::Texture::Downsample(4, 2, in, 1, w, h, out);
  ASSERT_EQ(w, 2);
  ASSERT_EQ(h, 1);
  ASSERT_EQ(out.size(), 8u);
  EXPECT_EQ(out[0], 60);
  EXPECT_EQ(out[4], 150);
  EXPECT_EQ(out[3], 255);
}

TEST(TextureMipTest, SizesShrinkPerLevelAndStopAtOneTexel) {
  struct Case {
    int W, H, Levels, ExpectW, ExpectH;
  };
  for (const Case& c : {Case{128, 128, 2, 32, 32}, Case{256, 64, 1, 128, 32}, Case{5, 3, 1, 2, 1},
                        Case{2, 2, 5, 1, 1}, Case{1, 1, 2, 1, 1}, Case{64, 64, 0, 64, 64}}) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H << " by " << c.Levels);
    std::vector<uint8_t> in(static_cast<size_t>(c.W) * c.H * 4, 77);
    int w = 0, h = 0;
    std::vector<uint8_t> out;
    Engine::Texture::Downsample(c.W, c.H, in, c.Levels, w, h, out);
    EXPECT_EQ(w, c.ExpectW);
    EXPECT_EQ(h, c.ExpectH);
    ASSERT_EQ(out.size(), static_cast<size_t>(w) * h * 4);
    for (uint8_t v : out) ASSERT_EQ(v, 77) << "a flat picture stays flat";
  }
}

TEST(TextureMipTest, AnOddLastColumnFoldsIntoItsNeighbour) {
  // 3x1 -> 1x1 from all three texels (a 3x1 block at the edge): (30 + 60 + 90) / 3.
  const auto in = Grey(3, 1, {30, 60, 90});
  int w = 0, h = 0;
  std::vector<uint8_t> out;
  Engine::Texture::Downsample(3, 1, in, 1, w, h, out);
  ASSERT_EQ(w, 1);
  EXPECT_EQ(out[0], 60);
}

} // namespace
