// F5 reload: a sound edit replaces the running level, a broken one keeps it and says why.
#include "game/campaign/LevelReload.h"

#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/InputFeed.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

namespace fs = std::filesystem;

// Gives each test a private asset root holding one scene file, ReloadMe, which the test rewrites
// to play the part of an edited level.
class LevelReloadTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The process id keeps test processes that run at the same time from overwriting each other's
    // scene.
    _root = fs::temp_directory_path() / ("quiver-reload-" + std::to_string(::getpid()));
    fs::create_directories(_root / "scenes");
    Engine::Resources::AddRoot(_root.string());
  }
  void TearDown() override {
    EngineTest::TearDown();
    fs::remove_all(_root);
  }
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before the next load reads it. Existing content is replaced.
  void Write(const std::string& text) { std::ofstream(_root / "scenes" / "ReloadMe.json") << text; }
  // The name goes into the JSON unescaped, so it must not contain quotes or backslashes.
  static std::string WithObject(const std::string& name) {
    return R"({"objects": [{"name": ")" + name + R"("}]})";
  }
  // Looks at root objects only and answers false when there is no active scene.
  static bool Holds(const std::string& name) {
    Engine::Scene* scene = Engine::SceneManager::ActiveScene();
    if (!scene) return false;
    for (Engine::GameObject* root : scene->GetRootGameObjects())
      if (root->Name == name) return true;
    return false;
  }

  fs::path _root;
};

TEST_F(LevelReloadTest, ABrokenEditKeepsTheLevelAndASoundOneReplacesIt) {
  Write(WithObject("First"));
  ASSERT_TRUE(Engine::SceneManager::LoadScene("ReloadMe"));
  ASSERT_TRUE(Holds("First"));
  // Kept to compare by address: a refused reload must leave the very same scene object active, not
  // an equal one loaded again.
  Engine::Scene* running = Engine::SceneManager::ActiveScene();

  struct Broken {
    const char* What;
    std::string Text;
  };
  // One text fails at parsing, the other is valid JSON that names a component type which does not
  // exist.
  for (const Broken& b : std::vector<Broken>{
           {"not JSON", R"({"objects": [)"},
           {"unknown component",
            R"({"objects": [{"name": "X", "components": [{"type": "Game.NoSuchThing"}]}]})"},
       }) {
    Write(b.Text);
    // Without this the refusal logged for the first case would satisfy the check in the second.
    Log.Clear();
    EXPECT_FALSE(Game::Campaign::LevelReload::Reload()) << b.What;
    EXPECT_EQ(Engine::SceneManager::ActiveScene(), running) << b.What;
    EXPECT_TRUE(Holds("First")) << b.What;
    EXPECT_TRUE(Log.ContainsPart("Reload of \"ReloadMe\" refused")) << b.What;
  }

  Write(WithObject("Second"));
  EXPECT_TRUE(Game::Campaign::LevelReload::Reload());
  EXPECT_TRUE(Holds("Second"));
  // Shows that the old objects are gone and the new level was not merely added to them.
  EXPECT_FALSE(Holds("First"));
}

TEST_F(LevelReloadTest, F5ReloadsWhilePlaying) {
  Write(WithObject("First"));
  ASSERT_TRUE(Engine::SceneManager::LoadScene("ReloadMe"));
  // The file changes only after loading, so "Edited" can appear in the scene only through a
  // reload.
  Write(WithObject("Edited"));
  // The key is down for one frame and up for the next, so the press is seen and does not stay
  // held.
  Engine::InputFeed::Key(Engine::KeyCode::F5, true);
  StepFrames(1);
  Engine::InputFeed::Key(Engine::KeyCode::F5, false);
  StepFrames(1);
  EXPECT_TRUE(Holds("Edited"));
}

} // namespace
} // namespace Tests
