// The house ad on the loading screen after every third finished level: the loading scene asks for
// a rewarded ad through the menus' door, the overlay shows it without a skip button, and only an
// ad watched to its end and closed sets the level counter back to 0.
#include "game/platform/PlatformTestSupport.h"

#include "game/platform/AdsManager.h"
#include "game/platform/LocalAdsManager.h"
#include "game/platform/LocalAdsView.h"
#include "game/services/InterlevelData.h"
#include "game/services/JsonDataProvider.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/video/VideoPlayer.h"

#include <thread>

namespace PlatformTest {
namespace {

class LoadingScreenAdTest : public PlatformFixture {
protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Never);
  }

  // Settings with `finishedLevels` levels since the last watched ad, then the ads started as at boot.
  void StartWith(int finishedLevels) {
    std::ofstream(DataDir / "AppConfig.json")
        << R"({"Quality": 1, "ControllerType": 0, "ApplicationLanguage": 10, "Sensitivity": 1.0,
               "SFXVolume": 1.0, "MusicVolume": 1.0, "IsScrollEnabled": true, "IsVibrationEnabled": true,
               "AdsLevelCount": )"
        << finishedLevels << "}";
    Services::Ads::AdsManager::Instance()->Init();
  }

  // Through the loading scene to the main menu, as every scene change goes.
  void GoToMenuThroughTheLoadingScene() {
    Utils::Data::InterlevelData::Instance()->NextScene = "MainMenu";
    ASSERT_NE(LoadScene("LoadingScene"), nullptr);
    // The menu is read on the loader's thread: wait for it, not for a number of frames.
    ASSERT_TRUE(StepFramesUntil([] { return Engine::SceneManager::ActiveScene()->Name() == "MainMenu"; }))
        << "the loading scene never went on to the main menu";
  }

  Services::Ads::LocalAdsView* View() const {
    auto* local =
        dynamic_cast<Services::Ads::LocalAdsManager*>(Services::Ads::AdsManager::Instance()->Manager.get());
    return local ? local->View() : nullptr;
  }

  static int StoredCount() {
    std::ifstream in(Utils::Data::DataManager::PersistentDataPath() / "AppConfig.json");
    return nlohmann::json::parse(in)["AdsLevelCount"].get<int>();
  }
};

TEST_F(LoadingScreenAdTest, TwoFinishedLevelsShowNoAd) {
  StartWith(2);
  GoToMenuThroughTheLoadingScene();
  EXPECT_EQ(View(), nullptr);
}

TEST_F(LoadingScreenAdTest, AnAdWatchedToItsEndResetsTheCounter) {
  StartWith(3);
  GoToMenuThroughTheLoadingScene();
  Services::Ads::LocalAdsView* view = View();
  ASSERT_NE(view, nullptr);
  EXPECT_TRUE(view->GetGameObject()->ActiveInHierarchy());
  EXPECT_FALSE(view->SkipButton()->GetGameObject()->ActiveSelf())
      << "the loading screen's ad cannot be skipped";
  // The overlay stays over the menu that the loading scene went on to.
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "MainMenu");
  AdvanceRealTime(6.0);
  ASSERT_TRUE(view->IsVideoCompleted());
  view->CloseButton()->Press();
  EXPECT_EQ(Utils::Data::InterlevelData::Instance()->ApplicationConfig->AdsLevelCount, 0);
  EXPECT_EQ(StoredCount(), 0);
}

TEST_F(LoadingScreenAdTest, AnAdClosedEarlyLeavesTheCounterForTheNextLoadingScreen) {
  StartWith(4);
  GoToMenuThroughTheLoadingScene();
  ASSERT_NE(View(), nullptr);
  AdvanceRealTime(1.0);
  View()->Close();
  EXPECT_EQ(Utils::Data::InterlevelData::Instance()->ApplicationConfig->AdsLevelCount, 4);
  EXPECT_EQ(StoredCount(), 4);
  // The next loading screen shows one again.
  GoToMenuThroughTheLoadingScene();
  EXPECT_TRUE(View()->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace PlatformTest
