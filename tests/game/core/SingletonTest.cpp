/*
 * Walks a singleton through its life: found in the scene or created on demand, kept across scene
 * changes, looked up anew after destruction, refused after the application quits and allowed again
 * after an engine reset. A small manager class stands in for real ones, and the outcome is read
 * from the returned pointer, the object's name and the log. Several tests clear the log just
 * before a call to Instance, so that only its own lines are judged.
 */
#include "CoreTestKinds.h"

#include "game/core/Singleton.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"

#include <gtest/gtest.h>

namespace Tests {

class TestManager : public Game::Core::Singleton<TestManager> {
public:
  // Static, so it outlives each instance; SetUp puts it back to zero for every test.
  static inline int QuitCalls = 0;

protected:
  void OnApplicationQuit() override {
    ++QuitCalls;
    // The base class has quit handling of its own, so the override passes the call on after
    // counting.
    Singleton::OnApplicationQuit();
  }
};

namespace {

class SingletonTest : public GameCoreTest {
protected:
  void SetUp() override {
    GameCoreTest::SetUp();
    TestManager::QuitCalls = 0;
  }
};

// The name inside the text is the one registered at the end of the file, with a dot instead of the
// C++ colons.
const char* const kCreated =
    "[Singleton] An instance of Tests.TestManager is needed in the scene, so '(singleton) "
    "Tests.TestManager' was created with DontDestroyOnLoad.";
const char* const kDuplicate = "[Singleton] Something went really wrong  - there should never be more than 1 "
                               "singleton! Reopening the scene might fix it.";
const char* const kQuitting = "[Singleton] Instance 'Tests.TestManager' already destroyed on application "
                              "quit. Won't create again - returning null.";

TEST_F(SingletonTest, WithNoneInTheSceneCreatesOneThatSurvivesSceneChanges) {
  LoadSceneFromJson("Menu", R"({"objects": []})");
  TestManager* manager = TestManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject()->Name, "(singleton) Tests.TestManager");
  EXPECT_TRUE(Log.Contains(kCreated));
  // Living in the persistent scene is what carries the object through the scene load below.
  EXPECT_EQ(manager->GetGameObject()->GetScene(), Engine::SceneManager::PersistentScene());

  LoadSceneFromJson("Level", R"({"objects": []})");
  StepFrames(1);
  Log.Clear();
  EXPECT_EQ(TestManager::Instance(), manager);
  // A cached instance is returned quietly.
  EXPECT_TRUE(Log.Lines().empty());
}

TEST_F(SingletonTest, UsesTheOneInTheScene) {
  LoadSceneFromJson("Level",
                    R"({"objects": [{"name": "Managers", "components": [{"type": "Tests.TestManager"}]}]})");
  TestManager* manager = TestManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject()->Name, "Managers");
  EXPECT_TRUE(Log.Contains("[Singleton] Using instance already created: Managers"));
  // Finding one in the scene must not also create one.
  EXPECT_FALSE(Log.ContainsPart("was created with DontDestroyOnLoad"));
}

TEST_F(SingletonTest, WithTwoInTheSceneReportsTheFaultAndUsesTheFirst) {
  LoadSceneFromJson("Level", R"({"objects": [
      {"name": "First", "components": [{"type": "Tests.TestManager"}]},
      {"name": "Second", "components": [{"type": "Tests.TestManager"}]}]})");
  TestManager* manager = TestManager::Instance();
  ASSERT_NE(manager, nullptr);
  EXPECT_EQ(manager->GetGameObject()->Name, "First");
  EXPECT_TRUE(Log.Contains(kDuplicate));
  EXPECT_FALSE(Log.ContainsPart("Using instance already created"));
  // The duplicates are still there, yet a repeated call keeps to the first.
  EXPECT_EQ(TestManager::Instance(), manager);
}

TEST_F(SingletonTest, AfterTheInstanceIsDestroyedTheNextCallFindsOrCreatesAgain) {
  TestManager* first = TestManager::Instance();
  ASSERT_NE(first, nullptr);
  // Removed at once, so the next call to Instance needs no frame in between.
  Engine::DestroyImmediate(first->GetGameObject());
  Log.Clear();
  TestManager* second = TestManager::Instance();
  ASSERT_NE(second, nullptr);
  // The creation message is the proof, since a new object may get the old address and comparing
  // pointers could mislead.
  EXPECT_TRUE(Log.Contains(kCreated));
}

TEST_F(SingletonTest, OnceTheApplicationQuitsInstanceGivesNone) {
  // An instance has to exist before the shutdown, or there would be nothing to receive the quit
  // call.
  ASSERT_NE(TestManager::Instance(), nullptr);
  Engine::Application::Shutdown();
  EXPECT_EQ(TestManager::QuitCalls, 1);
  Log.Clear();
  EXPECT_EQ(TestManager::Instance(), nullptr);
  EXPECT_TRUE(Log.Contains(kQuitting));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1);
}

TEST_F(SingletonTest, AFreshEngineCreatesInstancesAgainAfterAQuit) {
  TestManager* manager = TestManager::Instance();
  ASSERT_NE(manager, nullptr);
  Engine::Application::Shutdown();
  // After the shutdown alone Instance gives null; the reset is what lifts that.
  Engine::Application::Reset();
  // A fresh engine is a fresh run: instances may be created again.
  EXPECT_NE(TestManager::Instance(), nullptr);
  EXPECT_FALSE(Log.Contains(kQuitting));
}

TEST_F(SingletonTest, ThePoolIsNamedByItsQualifiedName) {
  Game::Pooling::PoolManager* pool = Game::Pooling::PoolManager::Instance();
  ASSERT_NE(pool, nullptr);
  EXPECT_EQ(pool->GetGameObject()->Name, "(singleton) Game.Pooling.PoolManager");
}

} // namespace
} // namespace Tests

// Scene text refers to the class by this string, and the created object's name and log messages
// use it as well.
QUIVER_TYPE(Tests::TestManager, "Tests.TestManager") { type.Base<Engine::Behaviour>(); }
