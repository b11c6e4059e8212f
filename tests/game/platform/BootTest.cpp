// The boot scene: the start-up order, the stored settings applied before the menu, the services
// started, and the analytics dependency check that never holds up the menu, failing or not.
// "MainMenu" here is a small stand-in scene the test registers, so that only boot is tested.
#include "PlatformTestSupport.h"

#include "game/boot/Entry.h"
#include "game/platform/AdsManager.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/platform/CrashReportingManager.h"
#include "game/platform/LevelStatsHelper.h"
#include "game/platform/LocalAdsManager.h"
#include "game/platform/MessagingManager.h"
#include "game/platform/SocialPlatform.h"
#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/ScreenManager.h"
#include "game/ui/CharacterCatalogue.h"
#include "game/ui/RewardedAds.h"

#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Screen.h"
#include "engine/render/RenderQuality.h"

#include <thread>

namespace PlatformTest {
namespace {

using Services::Analytics::AnalyticsPlatform;
using Services::Analytics::DependencyStatus;

// Fixture for boot tests. A scene-change handler copies the frame rate, the screen height and the
// analytics state at the moment "MainMenu" becomes active, so a test can tell what boot had done
// before the menu from what was done later. Each test arranges the screen, the settings file, the
// forced status or a crash report first, then calls Boot() and steps frames.
class BootTest : public PlatformFixture {
protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // The tests read "analytics_ready" and "boot_completed"; a count left by an earlier test would
    // end WaitForAnalytics() at once.
    Engine::RunStats::Clear();
    // Held by shared pointer and captured by value, because the builder runs long after SetUp()
    // has returned.
    auto menu = std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"objects": [{"name": "Menu"}]})"));
    Engine::SceneManager::RegisterSceneBuilder("MainMenu", [menu](Engine::Scene& scene) {
      Engine::SceneReader::BuildScene(*menu, "MainMenu.json", scene);
    });
    // The handler captures this fixture, so its id is kept and TearDown() must remove it before
    // the fixture is gone.
    _changes =
        Engine::SceneManager::AddActiveSceneChangedHandler([this](const std::string&, Engine::Scene* next) {
          if (!next) return;
          Journal.push_back("scene " + next->Name());
          // What the player sees when the menu appears.
          if (next->Name() == "MainMenu") {
            FrameRateAtMenu = Engine::Application::TargetFrameRate();
            HeightAtMenu = Engine::Screen::Height();
            // Taken inside the scene change, before any later frame can alter the answer.
            AnalyticsReadyAtMenu = AnalyticsPlatform::IsAppCreated();
          }
        });
  }

  void TearDown() override {
    // Removed before the base tear-down, so that no scene change from there on writes into this
    // fixture.
    Engine::SceneManager::RemoveActiveSceneChangedHandler(_changes);
    // Undoes the SetSize() of the stored quality test, which would otherwise carry over to the
    // next test.
    Engine::Screen::Reset();
    PlatformFixture::TearDown();
  }

  // A failed ASSERT here returns from Boot() only; the calling test goes on, so it checks the
  // active scene itself.
  void Boot() { ASSERT_NE(LoadScene("Boot"), nullptr); }

  // Frames until the dependency check has answered (it runs on a thread of its own).
  void WaitForAnalytics() {
    // Either outcome ends the wait: the counter when analytics is ready, the log line when the
    // check fails. With the counter alone, a failing check would never meet the condition.
    StepFramesUntil([this] {
      return Engine::RunStats::Get("analytics_ready") != 0 ||
             Log.ContainsPart("Could not resolve all analytics dependencies");
    });
  }

  std::string ActiveScene() const { return Engine::SceneManager::ActiveScene()->Name(); }

  std::vector<std::string> Journal;
  int FrameRateAtMenu = 0;
  int HeightAtMenu = 0;
  // Also false if the menu never appeared, so it means something only together with a check that
  // "MainMenu" is active.
  bool AnalyticsReadyAtMenu = false;

private:
  int _changes = 0;
};

TEST_F(BootTest, BootStartsTheServicesAndOpensTheMainMenu) {
  Boot();
  StepFrames(2);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  // The whole journal is compared, so a scene loaded twice or an extra one in between fails too.
  EXPECT_EQ(Journal, (std::vector<std::string>{"scene Boot", "scene MainMenu"}));

  auto* data = Utils::Data::InterlevelData::Instance();
  ASSERT_NE(data->ApplicationConfig, nullptr);
  EXPECT_TRUE(std::filesystem::exists(DataDir / "AppConfig.json")) << "a first run writes the settings";
  ASSERT_NE(Utils::Localization::LocalizationManager::Instance()->CurrentLanguage(), nullptr);
  EXPECT_FALSE(UI::MainMenu::CharacterCatalogue::Instance()->Characters.empty());
  // The cast gives null both for a missing manager and for one of another type, so this one check
  // covers both.
  EXPECT_NE(
      dynamic_cast<Services::Ads::LocalAdsManager*>(Services::Ads::AdsManager::Instance()->Manager.get()),
      nullptr);
  EXPECT_TRUE(UI::RewardedAds::HasProvider());
  EXPECT_EQ(Services::Social::SocialPlatform::Activations(), 1);
  EXPECT_TRUE(Services::Messaging::LocalMessagingService::HasHandlers());
  EXPECT_TRUE(AnalyticsPlatform::IsDebugLogging());

  // Everything above must hold after two frames, whatever the dependency check is doing; what
  // follows may depend on its answer.
  WaitForAnalytics();
  EXPECT_TRUE(AnalyticsPlatform::IsAppCreated());
  EXPECT_TRUE(Log.Contains("Analytics platform is initialised"));
  EXPECT_TRUE(Services::Analytics::CrashReportingManager::Instance()->IsInitialised());
  EXPECT_EQ(Engine::RunStats::Get("boot_completed"), 1);
}

TEST_F(BootTest, AStoredLowQualityIsAppliedBeforeTheMenuShows) {
  // A native screen of 3120 x 1440 renders at 2773 x 1280 and 45 frames a second under Low.
  Engine::Screen::SetSize(3120, 1440);
  // The temporary stream closes at the end of this statement, so the file is complete on disk
  // before Boot() reads it. Quality 0 and language 30 are the stored forms of Low and Turkish,
  // which the last checks compare by name.
  std::ofstream(DataDir / "AppConfig.json")
      << R"({"Quality": 0, "ControllerType": 0, "ApplicationLanguage": 30,
    "Sensitivity": 1.0, "SFXVolume": 1.0, "MusicVolume": 1.0, "IsScrollEnabled": true,
    "IsVibrationEnabled": true, "AdsLevelCount": 0})";
  Boot();
  StepFrames(2);
  ASSERT_EQ(ActiveScene(), "MainMenu");
  // These two are the values copied as the menu appeared. A setting applied a frame late would
  // look right by now but fail here.
  EXPECT_EQ(FrameRateAtMenu, 45);
  EXPECT_EQ(HeightAtMenu, 1280);
  // The width follows the height to keep the screen's shape: 3120 * 1280 / 1440 = 2773.3, stored
  // as the whole number 2773.
  EXPECT_EQ(Engine::Screen::Width(), 2773);
  EXPECT_EQ(Engine::RenderQuality::Current().TextureMipDrop, 2);
  EXPECT_EQ(Utils::Data::InterlevelData::Instance()->ApplicationConfig->Quality,
            Utils::Data::GraphicsQuality::Low);
  // The stored language too, before the ads chose their end cards.
  EXPECT_EQ(Utils::Localization::LocalizationManager::Instance()->CurrentLanguage()->languageType,
            Utils::Localization::LanguageType::Turkish);
}

TEST_F(BootTest, ASlowDependencyCheckDoesNotHoldUpTheMenu) {
  // The delay has to outlast boot and the two frames below, or the answer could arrive before the
  // checks that expect none.
  AnalyticsPlatform::ForceDependencyStatus(DependencyStatus::Available, 0.3);
  Boot();
  StepFrames(2);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  EXPECT_FALSE(AnalyticsReadyAtMenu);
  EXPECT_FALSE(AnalyticsPlatform::IsAppCreated());
  WaitForAnalytics();
  EXPECT_TRUE(AnalyticsPlatform::IsAppCreated());
}

TEST_F(BootTest, AFailingDependencyCheckStillReachesTheMenuWithoutAnalytics) {
  // Forced before Boot(), since boot itself starts the check.
  AnalyticsPlatform::ForceDependencyStatus(DependencyStatus::UnavailableMissing);
  Boot();
  StepFrames(2);
  EXPECT_EQ(ActiveScene(), "MainMenu");
  WaitForAnalytics();
  EXPECT_TRUE(Log.Contains("Could not resolve all analytics dependencies: UnavailableMissing"));
  EXPECT_FALSE(AnalyticsPlatform::IsAppCreated());
  // Crash reporting stays off (no manager made) and a level's statistics are not recorded.
  EXPECT_TRUE(Engine::FindObjectsOfType<Services::Analytics::CrashReportingManager>().empty());
  // Once the check has failed, an event is refused at once instead of being held for a platform
  // that will not come; hence the log line and no outbox file.
  Services::Analytics::LevelStatsHelper stats;
  stats.SendStats(0, 10.0f, true);
  EXPECT_TRUE(Log.ContainsPart("\"LevelStats\" is not recorded"));
  EXPECT_FALSE(std::filesystem::exists(DataDir / Services::Analytics::AnalyticsOutbox::FileName));
}

TEST_F(BootTest, ACrashReportFromTheLastRunReachesTheOutboxAtBoot) {
  // The report is written before Boot() and the handler taken down again, which leaves the
  // directory as a crashed earlier run would.
  Engine::CrashHandler::Install(Services::Analytics::CrashReportingManager::ReportDirectory());
  Engine::CrashHandler::WriteReport("signal 11 earlier run");
  Engine::CrashHandler::Uninstall();
  Boot();
  WaitForAnalytics();
  EXPECT_TRUE(Log.ContainsPart("The last run crashed (signal 11 earlier run)"));
  const auto events = AnalyticsPlatform::Outbox()->Peek(10);
  // Exactly one: the report is sent once and boot adds no event of its own. The ASSERT also guards
  // the access to events[0].
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(events[0].Json)["name"], "CrashReport");
}

} // namespace
} // namespace PlatformTest
