/*
 * Checks the table of quality levels and the state that holds the level in force. The first two
 * tests read ForLevel, which answers for a given level, and check its numbers and the render size
 * worked out from them. The last two go through ApplyLevel and SetOverride, whose effect outlives
 * a call and is read back with Current, so the fixture puts that state back after each test.
 */
#include "engine/render/RenderQuality.h"

#include <gtest/gtest.h>

namespace {

using Engine::RenderQuality;

class RenderQualityTest : public ::testing::Test {
protected:
  // The override has to go first: while one is set, ApplyLevel cannot move the level, and the next
  // test would start pinned.
  void TearDown() override {
    RenderQuality::SetOverride(std::nullopt);
    RenderQuality::ApplyLevel(RenderQuality::High);
  }
};

TEST_F(RenderQualityTest, LevelsChooseShadowsSamplesAndMipDrop) {
  struct Case {
    int Level, Shadow, Samples, Drop;
  };
  // Levels outside the known ones, here 7 and -1, get the High numbers.
  for (const Case& c : {Case{RenderQuality::Low, 0, 1, 2}, Case{RenderQuality::Medium, 1024, 2, 1},
                        Case{RenderQuality::High, 2048, 4, 0}, Case{7, 2048, 4, 0}, Case{-1, 2048, 4, 0}}) {
    SCOPED_TRACE(c.Level);
    const RenderQuality q = RenderQuality::ForLevel(c.Level);
    EXPECT_EQ(q.ShadowMapSize, c.Shadow);
    EXPECT_EQ(q.Samples, c.Samples);
    EXPECT_EQ(q.TextureMipDrop, c.Drop);
  }
}

TEST_F(RenderQualityTest, RenderResolutionCapsTheHeightKeepingTheAspect) {
  struct Case {
    int Level, W, H, ExpectW, ExpectH;
  };
  // Low caps the height at 1280, so 3120x1440 becomes 3120 * 1280 / 1440 = 2773.3, cut to 2773.
  // Medium caps it at 1920, so 4000x2400 becomes 3200x1920. Heights under the cap are left as they
  // are.
  for (const Case& c :
       {Case{RenderQuality::Low, 2340, 1080, 2340, 1080}, Case{RenderQuality::Medium, 2340, 1080, 2340, 1080},
        Case{RenderQuality::Low, 3120, 1440, 2773, 1280}, Case{RenderQuality::Medium, 3120, 1440, 3120, 1440},
        Case{RenderQuality::Medium, 4000, 2400, 3200, 1920},
        Case{RenderQuality::High, 3120, 1440, 3120, 1440}}) {
    SCOPED_TRACE(testing::Message() << c.Level << " " << c.W << "x" << c.H);
    int w = 0, h = 0;
    RenderQuality::ForLevel(c.Level).RenderResolution(c.W, c.H, w, h);
    EXPECT_EQ(w, c.ExpectW);
    EXPECT_EQ(h, c.ExpectH);
  }
}

TEST_F(RenderQualityTest, ApplyChangesTheCurrentQuality) {
  RenderQuality::ApplyLevel(RenderQuality::Low);
  EXPECT_EQ(RenderQuality::Current().Level, RenderQuality::Low);
  EXPECT_EQ(RenderQuality::Current().ShadowMapSize, 0);
  RenderQuality::ApplyLevel(RenderQuality::Medium);
  EXPECT_EQ(RenderQuality::Current().Level, RenderQuality::Medium);
}

TEST_F(RenderQualityTest, OverridePinsTheLevelAgainstLaterApplies) {
  RenderQuality::SetOverride(RenderQuality::Low);
  RenderQuality::ApplyLevel(RenderQuality::High);
  EXPECT_EQ(RenderQuality::Current().Level, RenderQuality::Low);
  EXPECT_EQ(RenderQuality::Override(), RenderQuality::Low);
  RenderQuality::SetOverride(std::nullopt);
  RenderQuality::ApplyLevel(RenderQuality::High);
  EXPECT_EQ(RenderQuality::Current().Level, RenderQuality::High);
}

} // namespace
