// Canvas scale factors for screens other than the reference resolution.
#include "UiTestSupport.h"

namespace Tests {
namespace {

// Match picks the axis that counts: 0 is width alone, 1 is height alone, values between blend the
// two ratios.
struct ScaleCase {
  float Width, Height, Match;
  float Expected;
};

// The ratios to 1920x1080 blend by powers: (w / 1920)^(1 - match) * (h / 1080)^match. For 3840x540
// at 0.5 that is sqrt(2) * sqrt(0.5) = 1, where a plain average would give 1.25.
const ScaleCase kScales[] = {
    {2400, 1080, 0.5f, 1.1180340f}, // sqrt(2400/1920)
    {2340, 1080, 0.5f, 1.1039701f}, // sqrt(2340/1920)
    {2400, 1080, 0.0f, 1.25f},      // width only
    {2400, 1080, 1.0f, 1.0f},       // height only
    {1920, 1080, 0.5f, 1.0f},       {960, 540, 0.5f, 0.5f},
    {3840, 540, 0.5f, 1.0f}, // twice as wide and half as high cancel out
};

TEST(CanvasScalerTest, ScaleFactorBlendsTheAxisRatios) {
  for (const ScaleCase& c : kScales) {
    Engine::CanvasScaler scaler;
    scaler.ReferenceResolution = {1920, 1080};
    scaler.MatchWidthOrHeight = c.Match;
    EXPECT_NEAR(scaler.ComputeScaleFactor(c.Width, c.Height), c.Expected, 1e-5f)
        << c.Width << "x" << c.Height << " match " << c.Match;
  }
}

TEST(CanvasScalerTest, ConstantPixelSizeIgnoresTheScreen) {
  Engine::CanvasScaler scaler;
  scaler.ScaleMode = Engine::UiScaleMode::ConstantPixelSize;
  scaler.ConstantScaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(2400, 1080), 2.0f);
  EXPECT_FLOAT_EQ(scaler.ComputeScaleFactor(640, 480), 2.0f);
}

TEST(CanvasScalerTest, DegenerateReferenceFallsBackToOne) {
  // A reference width of 0 would mean dividing by zero, so the result is 1 whatever the screen.
  EXPECT_FLOAT_EQ(Engine::CanvasScaler::ScaleRatio(2400, 1080, {0, 1080}, 0.5f), 1.0f);
}

class CanvasScaleTest : public UiTest {};

TEST_F(CanvasScaleTest, NestedCanvasesUseTheRootScaler) {
  Engine::Screen::SetSize(2400, 1080);
  auto* root = MakeCanvas();
  root->AddComponent<Engine::CanvasScaler>()->MatchWidthOrHeight = 0.5f;
  Engine::RectTransform* panel = MakeRect("Panel", root, {0, 0}, {0, 0}, {0, 0});
  // Stretched anchors with zero size make the panel exactly as large as the root canvas.
  panel->SetAnchors({0, 0}, {1, 1});
  auto* nested = panel->GetGameObject()->AddComponent<Engine::Canvas>();
  EXPECT_NEAR(nested->ScaleFactor(), 1.1180340f, 1e-5f);
  // The size is in canvas units: 2400 / 1.1180340 = 2146.6.
  EXPECT_NEAR(panel->Size().x, 2146.6f, 0.1f) << "a nested canvas lays out like any widget";
}

} // namespace
} // namespace Tests
