// The loading scene on its way to the menu and to a level, and its rewarded advertisement offer.
#include "UiTestSupport.h"

#include "game/ui/LoadingScreen.h"
#include "game/ui/RewardedAds.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UiTest {
namespace {

// Starts the loading scene with a chosen target in Data().NextScene. The target has to be set
// before Open, because the screen acts on it as soon as it starts.
class LoadingScreenTest : public MenuFixture {
protected:
  // The provider is static and may hold a lambda that refers to a test's local variables, so it is
  // cleared before the next test can reach it.
  void TearDown() override {
    UI::RewardedAds::SetProvider(nullptr);
    MenuFixture::TearDown();
  }
  // Searched anew on each call: once the target scene has opened, the screen is gone and this
  // gives null.
  static UI::LoadingScreen* Screen() { return Engine::FindObjectOfType<UI::LoadingScreen>(); }
  // Until the loading scene is replaced or its start button shows.
  static void WaitForReady() {
    StepUntil([] {
      auto* screen = Screen();
      // The null check comes first, so the button is read only while the screen still exists.
      return screen == nullptr || screen->StartButton->GetGameObject()->ActiveSelf();
    });
  }
};

TEST_F(LoadingScreenTest, TheMenuLoadsOnBlackAndOpensWithoutInput) {
  Data().NextScene = "MainMenu";
  Open("LoadingScene", 1);
  auto* screen = Screen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->BackgroundImage->GetColor(), Engine::Color::Black());
  EXPECT_FALSE(screen->LevelNameText->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(screen->StartButton->GetGameObject()->ActiveSelf());
  WaitForReady();
  // For the menu the wait ends because the screen has gone; no button was tapped.
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "MainMenu");
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LoadingScreenTest, ALevelShowsItsPictureAndTextsAndWaitsForTheStartButton) {
  Data().NextScene = "Level2";
  Open("LoadingScene", 1);
  auto* screen = Screen();
  ASSERT_NE(screen->BackgroundImage->GetSprite(), nullptr);
  EXPECT_EQ(screen->LevelNameText->GetText(), "PRACTICE RANGE");
  EXPECT_NE(screen->LevelDescriptionText->GetText(), "LOC");
  EXPECT_FALSE(screen->StartButton->GetGameObject()->ActiveSelf());
  // The target is still stored while the level loads; it is emptied by the time the start button
  // shows.
  EXPECT_EQ(Data().NextScene, "Level2");

  WaitForReady();
  // An ASSERT, because the screen pointer used below is good only while the loading scene is still
  // active.
  ASSERT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  EXPECT_TRUE(screen->StartButton->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(screen->LoadingText->ActiveSelf());
  EXPECT_FALSE(screen->FillImage->GetGameObject()->ParentObject()->ActiveSelf());
  EXPECT_GT(screen->FillImage->FillAmount(), 0.89f);
  EXPECT_EQ(Data().NextScene, "");

  // Thirty idle frames show that the level waits for the tap and does not open after a delay.
  StepFrames(30);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  Tap("Safe Area/Start Button");
  StepFrames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Level2");
}

TEST_F(LoadingScreenTest, ALevelWithoutPictureOrTextsKeepsThePlainBackgroundAndStillStarts) {
  Data().NextScene = "UnlistedLevel"; // a test scene: no loading picture, no string-table entries
  Open("LoadingScene", 1);
  auto* screen = Screen();
  EXPECT_EQ(screen->BackgroundImage->GetSprite(), nullptr);
  // "LOC" is what a text shows without a string-table entry, which is why the Level2 test checks
  // that its description differs from it.
  EXPECT_EQ(screen->LevelNameText->GetText(), "LOC");
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1); // the missing picture
  WaitForReady();
  Tap("Safe Area/Start Button");
  StepFrames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "UnlistedLevel");
}

TEST_F(LoadingScreenTest, AnUnknownTargetFallsBackToTheMenuWithOneError) {
  Data().NextScene = "Level99";
  Open("LoadingScene", 1);
  WaitForReady();
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "MainMenu");
  // The whole fallback logs one error, and the menu opens without a tap just as when it is the
  // chosen target.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(LoadingScreenTest, AnAdvertisementIsOfferedFromTheThirdFinishedLevelUntilOneIsWatched) {
  int offers = 0;
  bool finish = false;
  // Captures by reference, so setting finish later changes the outcome without registering a new
  // provider.
  UI::RewardedAds::SetProvider([&](UI::RewardedAdCallbacks callbacks) {
    ++offers;
    if (finish)
      callbacks.Finished();
    else
      callbacks.Skipped();
  });
  // Counts 0, 1 and 2 lie below the threshold, so the provider must not be called at all.
  for (int count : {0, 1, 2}) {
    Config().AdsLevelCount = count;
    Data().NextScene = "MainMenu";
    Open("LoadingScene", 1);
    EXPECT_EQ(offers, 0) << count;
  }
  Config().AdsLevelCount = 3;
  Data().NextScene = "Level1";
  Open("LoadingScene", 1);
  EXPECT_EQ(offers, 1);
  // Skipping leaves the count at 3, so the next loading screen offers again and offers goes from 1
  // to 2.
  EXPECT_EQ(Config().AdsLevelCount, 3); // skipped

  finish = true;
  Data().NextScene = "MainMenu";
  Open("LoadingScene", 1);
  EXPECT_EQ(offers, 2);
  EXPECT_EQ(Config().AdsLevelCount, 0);
  // The reset must reach the settings file too, or the old count would return at the next start.
  EXPECT_NE(SettingsFileText().find("\"AdsLevelCount\": 0"), std::string::npos);
}

} // namespace
} // namespace UiTest
