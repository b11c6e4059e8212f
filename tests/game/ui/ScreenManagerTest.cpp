// Quality levels, the scale formula the menus fit themselves with, and the safe-area anchors.
#include "UiTestSupport.h"

#include "game/services/ScreenManager.h"
#include "game/ui/MenuServices.h"

#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderQuality.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace UiTest {
namespace {

using Utils::ScreenManager;
using Utils::Data::GraphicsQuality;

// Checks how screen size, quality level and safe area turn into render sizes, scale ratios and
// anchors. The first tests call the static formulas directly with numbers. The later ones set up a
// simulated screen, go through the shared ScreenManager instance, and look at the engine's
// settings, the saved configuration and the menu's containers. In those the screen's size and
// insets are set before the instance or the menu is used, because its defaults and anchors are
// taken from them. Each render case pairs a native size and a quality with the size and frame rate
// expected.
struct RenderCase {
  int NativeWidth, NativeHeight;
  GraphicsQuality Quality;
  int Width, Height, FrameRate;
};

TEST(ScreenManagerRules, RenderSizesFollowTheQualityLevel) {
  // Low brings the height down to 1280 and Medium to 1920, with the width following in proportion
  // and its fraction dropped: 3120 * 1280 / 1440 = 2773.3 gives 2773, and 3840 * 1920 / 2160 =
  // 3413.3 gives 3413. A screen already below the bound keeps its size and is not scaled up.
  const RenderCase cases[] = {
      {2340, 1080, GraphicsQuality::Low, 2340, 1080, 45},
      {2340, 1080, GraphicsQuality::Medium, 2340, 1080, 60},
      {2340, 1080, GraphicsQuality::High, 2340, 1080, 60},
      {3120, 1440, GraphicsQuality::Low, 2773, 1280, 45},
      {3120, 1440, GraphicsQuality::Medium, 3120, 1440, 60},
      {3120, 1440, GraphicsQuality::High, 3120, 1440, 60},
      {3840, 2160, GraphicsQuality::Medium, 3413, 1920, 60},
  };
  for (const RenderCase& c : cases) {
    ScreenManager::QualitySettings s;
    ASSERT_TRUE(ScreenManager::SettingsFor(c.Quality, c.NativeWidth, c.NativeHeight, s));
    EXPECT_EQ(s.Width, c.Width) << c.NativeWidth << "x" << c.NativeHeight << " q"
                                << static_cast<int>(c.Quality);
    EXPECT_EQ(s.Height, c.Height) << c.NativeWidth << "x" << c.NativeHeight << " q"
                                  << static_cast<int>(c.Quality);
    EXPECT_EQ(s.FrameRate, c.FrameRate);
  }
  ScreenManager::QualitySettings s;
  // A value outside the enumeration is reported by the return value, so callers must check it
  // before they use the settings.
  EXPECT_FALSE(ScreenManager::SettingsFor(static_cast<GraphicsQuality>(7), 100, 100, s));
}

TEST(ScreenManagerRules, ScaleRatioIsTheWeightedMeanOfTheAxisRatios) {
  // The mean is geometric: the width ratio is 2340 / 1920 = 1.219 and the height ratio 1, so at
  // weight 0.5 the result is the square root of 1.219, about 1.104.
  EXPECT_NEAR(ScreenManager::GetScaleRatio(2340, 1080, {1920, 1080}, 0.5f), std::sqrt(2340.0 / 1920.0), 1e-5);
  EXPECT_NEAR(ScreenManager::GetScaleRatio(2340, 1080, {1920, 1080}, 0.5f), 1.104, 1e-3);
  EXPECT_NEAR(ScreenManager::GetScaleRatio(3840, 2160, {1920, 1080}, 0.0f), 2.0, 1e-6);
  // Weight 1 takes the height alone: the width ratio here is 2, yet the result is 1.
  EXPECT_NEAR(ScreenManager::GetScaleRatio(3840, 1080, {1920, 1080}, 1.0f), 1.0, 1e-6);
  const float r = ScreenManager::GetScaleRatio(2400, 1080, {1920, 1080}, 0.5f);
  EXPECT_NEAR(r, 1.118, 1e-3);
  // Dividing the screen by the ratio gives the size of the layout in reference units. At weight
  // 0.5 it keeps the reference's area: 2146.6 by 966 covers as much as 1920 by 1080, only wider
  // and lower.
  EXPECT_NEAR(2400 / r, 2146.6, 0.1);
  EXPECT_NEAR(1080 / r, 966.0, 0.1);
}

class ScreenManagerTest : public MenuFixture {};

TEST_F(ScreenManagerTest, SetQualityAppliesTheLevelAndSavesIt) {
  Engine::Screen::SetSize(3120, 1440);
  auto* screen = ScreenManager::Instance();
  EXPECT_EQ(screen->DefaultWidth, 3120);
  EXPECT_EQ(screen->DefaultHeight, 1440);

  screen->SetQuality(GraphicsQuality::Low);
  EXPECT_EQ(Engine::Screen::Width(), 2773);
  EXPECT_EQ(Engine::Screen::Height(), 1280);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 45);
  EXPECT_EQ(Engine::RenderQuality::Current().Level, Engine::RenderQuality::Low);
  EXPECT_EQ(Config().Quality, GraphicsQuality::Low);
  EXPECT_NE(SettingsFileText().find("\"Quality\": 0"), std::string::npos);

  screen->SetQuality(GraphicsQuality::High);
  // The full width returns after Low had reduced it to 2773, so sizes must be worked out from the
  // stored defaults and not from the current screen.
  EXPECT_EQ(Engine::Screen::Width(), 3120);
  EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
  EXPECT_NE(SettingsFileText().find("\"Quality\": 2"), std::string::npos);

  // An unknown level changes nothing but is still saved.
  std::filesystem::remove(Dir / "AppConfig.json");
  screen->SetQuality(static_cast<GraphicsQuality>(9));
  EXPECT_EQ(Config().Quality, GraphicsQuality::High);
  // The file was removed just before the call, so its presence shows that this call wrote it.
  EXPECT_TRUE(std::filesystem::exists(Dir / "AppConfig.json"));
}

TEST_F(ScreenManagerTest, SafeAreaAnchorsAreFractionsOfTheScreen) {
  Engine::Screen::SetSize(2000, 1000);
  Engine::Screen::SetSafeAreaInsets(100, 0, 50, 40); // left, top, right, bottom
  auto* screen = ScreenManager::Instance();
  // Anchors are measured from the bottom left: 100 / 2000 = 0.05 and 40 / 1000 = 0.04 for the
  // minimum, 1 - 50 / 2000 = 0.975 and, with no top inset, 1 for the maximum.
  EXPECT_NEAR(screen->SafeAreaAnchorMin.x, 0.05f, 1e-6);
  EXPECT_NEAR(screen->SafeAreaAnchorMin.y, 0.04f, 1e-6);
  EXPECT_NEAR(screen->SafeAreaAnchorMax.x, 0.975f, 1e-6);
  EXPECT_NEAR(screen->SafeAreaAnchorMax.y, 1.0f, 1e-6);
  EXPECT_TRUE(Engine::Device::NeverSleep());
}

// A phone turned round while the menu shows: the menu's safe-area containers follow the new safe
// area at the next frame, not only when the scene starts.
TEST_F(ScreenManagerTest, TheMenuRefitsItsSafeAreaWhenTheScreenTurns) {
  Engine::Screen::SetSize(2000, 1000);
  Engine::Screen::SetSafeAreaInsets(100, 0, 0, 0);
  Open("MainMenu");
  auto* services = Engine::FindObjectOfType<UI::MenuServices>();
  ASSERT_NE(services, nullptr);
  ASSERT_FALSE(services->SafeAreaContainers.empty());
  Engine::RectTransform* container = services->SafeAreaContainers.front().Get();
  ASSERT_NE(container, nullptr);
  EXPECT_NEAR(container->AnchorMin().x, 0.05f, 1e-6);
  EXPECT_NEAR(container->AnchorMax().x, 1.0f, 1e-6);

  // Turned the other way: the notch is now on the right.
  Engine::Screen::SetSafeAreaInsets(0, 0, 100, 0);
  StepFrames(1);
  // The left inset is gone, so the minimum returns to 0, and the right one gives 1 - 100 / 2000 =
  // 0.95. Both edges have to be written again, not just the one that gained an inset.
  EXPECT_NEAR(container->AnchorMin().x, 0.0f, 1e-6);
  EXPECT_NEAR(container->AnchorMax().x, 0.95f, 1e-6);
}

} // namespace
} // namespace UiTest
