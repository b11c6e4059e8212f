// The scene list's lookups and the held background load, on small scenes built in code.
#include "UiTestSupport.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/services/SceneLoader.h"

#include "engine/core/Log.h"

#include <vector>

namespace UiTest {
namespace {

// Puts a short list of three scenes in place of the shipped one. "Held" gets a builder but no
// entry in the list, so it can be loaded and yet has no index.
class SceneLoaderTest : public MenuFixture {
protected:
  void SetUp() override {
    MenuFixture::SetUp();
    for (const char* name : {"Alpha", "Beta", "Gamma", "Held"})
      Engine::SceneManager::RegisterSceneBuilder(name, [](Engine::Scene&) {});
    Loader = Utils::SceneLoader::Instance();
    Loader->SceneInfos = {{"Alpha", 0}, {"Beta", 1}, {"Gamma", 2}};
  }
  Utils::SceneLoader* Loader = nullptr;
};

TEST_F(SceneLoaderTest, NextSceneIndicesEndAtTheLastLevel) {
  EXPECT_EQ(Loader->GetNextSceneIndex("Alpha"), 1);
  EXPECT_EQ(Loader->GetNextSceneIndex("Beta"), 2);
  // The end of the list gives -1 without an error; an unknown name gives the same -1 but logs one.
  // The return value alone does not tell them apart.
  EXPECT_EQ(Loader->GetNextSceneIndex("Gamma"), -1);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(SceneLoaderTest, LookupsThatMatchNoLevelGiveMinusOneAndAnError) {
  EXPECT_EQ(Loader->GetSceneIndex("MainMenu"), -1);
  EXPECT_EQ(Loader->GetNextSceneIndex("Nowhere"), -1);
  // One error for each of the two failed lookups.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 2);
  LoadScene("Beta");
  EXPECT_EQ(Loader->GetCurrentSceneIndex(), 1);
  LoadScene("Held");
  EXPECT_EQ(Loader->GetCurrentSceneIndex(), -1);
}

TEST_F(SceneLoaderTest, LoadBySceneIndexStoresTheTargetAndOpensTheLoadingScene) {
  // The set-up registers no loading scene, so this test adds an empty one for the loader to open.
  Engine::SceneManager::RegisterSceneBuilder("LoadingScene", [](Engine::Scene&) {});
  Loader->LoadSceneBySceneIndex(2);
  EXPECT_EQ(Data().NextScene, "Gamma");
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");

  // 7 is outside the three entries: the call logs one error and leaves the stored target at
  // "Gamma".
  Loader->LoadSceneBySceneIndex(7);
  EXPECT_EQ(Data().NextScene, "Gamma");
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(SceneLoaderTest, SceneLoadedFiresOnceAboveTheReadyMarkAndTheSceneWaitsForActivation) {
  std::vector<float> progress;
  std::vector<std::string> started, loaded;
  // The listeners are added before LoadScene, because the start event fires inside that call; it
  // is checked below before a single frame has run.
  Utils::SceneLoader::OnSceneLoadStart.AddListener([&](const std::string& s) { started.push_back(s); });
  Utils::SceneLoader::OnLoadingProgressChanged.AddListener([&](float p) { progress.push_back(p); });
  Utils::SceneLoader::OnSceneLoaded.AddListener([&](const std::string& s) { loaded.push_back(s); });
  int pauses = 0;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>().Subscribe(
      [&](const Game::Core::PauseGameEvent&) { ++pauses; });

  Loader->LoadScene("Held");
  EXPECT_EQ(started, std::vector<std::string>{"Held"});
  // The level bus was emptied: the subscription made before the load hears nothing.
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(true));
  EXPECT_EQ(pauses, 0);

  StepUntil([&] { return !loaded.empty(); });
  ASSERT_EQ(loaded, std::vector<std::string>{"Held"});
  ASSERT_FALSE(progress.empty());
  EXPECT_GT(progress.back(), Utils::SceneLoader::ReadyProgress);
  // Only the last report may lie above the mark, so the crossing is reported once. Writing i + 1 <
  // size keeps the unsigned arithmetic from wrapping on an empty list.
  for (size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LE(progress[i], Utils::SceneLoader::ReadyProgress);

  // Twenty more frames must neither repeat the event nor open the scene; only ActivateScene lets
  // it through, and it is active one frame later.
  StepFrames(20);
  EXPECT_EQ(loaded.size(), 1u);
  EXPECT_NE(Engine::SceneManager::ActiveScene()->Name(), "Held");

  Loader->ActivateScene();
  StepFrames(1);
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "Held");
  EXPECT_EQ(loaded.size(), 1u);
  subscription.Dispose();
}

TEST_F(SceneLoaderTest, AFailedLoadNeverAnnouncesItselfReady) {
  int loaded = 0;
  Utils::SceneLoader::OnSceneLoaded.AddListener([&](const std::string&) { ++loaded; });
  // No builder has this name. The load must end as failed and not stay pending, so IsLoading turns
  // false while the loaded event stays silent.
  Loader->LoadScene("NoSuchScene");
  StepFrames(10);
  EXPECT_EQ(loaded, 0);
  EXPECT_TRUE(Loader->LastLoadFailed());
  EXPECT_FALSE(Loader->IsLoading());
}

TEST_F(SceneLoaderTest, ShippedListNamesTheTwelveLevelsInPlayOrder) {
  // SetUp replaced the list, so the application is reset to get the shipped one back. The loader
  // is then fetched again, and the Loader member from before the reset is not used.
  Engine::Application::Reset();
  auto* loader = Utils::SceneLoader::Instance();
  ASSERT_EQ(loader->SceneInfos.size(), 12u);
  for (int i = 0; i < 12; ++i) {
    // Names count from 1 and indices from 0: entry 0 is "Level1" and entry 11 is "Level12".
    EXPECT_EQ(loader->SceneInfos[static_cast<size_t>(i)].SceneName, "Level" + std::to_string(i + 1));
    EXPECT_EQ(loader->SceneInfos[static_cast<size_t>(i)].SceneIndex, i);
  }
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

} // namespace
} // namespace UiTest
