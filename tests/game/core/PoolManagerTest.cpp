/*
 * Checks how the pool hands out models by kind and side, when it reuses a resting one and when it
 * asks the game core for another. Releasing a model makes it available again, and a request takes
 * the earliest created free instance of its kind before anything new is made. Instances belong to
 * the current scene, while the pool and its table of records outlive it. Most tests start from an
 * empty level because the pool needs a game core to create models.
 */
#include "CoreTestKinds.h"

#include "game/core/LevelDataErrors.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/core/Instantiate.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using Game::Pooling::PoolManager;
using Models::Side;

// The start of the logged line; the pool appends the kind in parentheses, as in " (Assassin)".
const char* const kNoRecord =
    "Poolable type can't be found, Ensure poolable info is defined in poolableInfoDictionary";

class PoolManagerTest : public GameCoreTest {
protected:
  // A test that needs a pre-warm loads a second level over this one, which replaces its core and
  // empties the cache.
  void SetUp() override {
    GameCoreTest::SetUp();
    LoadLevel("Level", "");
  }
  static PoolManager& Pool() { return *PoolManager::Instance(); }
};

TEST_F(PoolManagerTest, PreWarmedInstancesAreHandedOutBeforeANewOneIsCreated) {
  LoadLevel("Warm", R"({"name": "Cache", "components": [{"type": "Game.Pooling.PoolingCacheCreator",
                         "_infos": [{"Poolable": "Paladin", "PoolableCount": 3}]}]})");
  StepFrames(1);
  ASSERT_EQ(Pool().InstanceCount(PoolableType::Paladin), 3u);
  ASSERT_EQ(Core()->ModelRegistry().size(), 3u);
  // Resting instances are registered like any other model, but they are neutral, not in use, and
  // their view objects are inactive.
  for (const auto& model : Core()->ModelRegistry()) {
    EXPECT_FALSE(model->IsInUse());
    EXPECT_EQ(model->Side.Value(), Side::Neutral);
    EXPECT_FALSE(model->View()->GetGameObject()->ActiveSelf());
  }

  for (size_t i = 0; i < 3; ++i) {
    auto model = Pool().GetModel(PoolableType::Paladin, Side::Red);
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model, Core()->ModelRegistry()[i]) << "hand-out " << i; // creation order
    EXPECT_TRUE(model->IsInUse());
    EXPECT_EQ(model->Side.Value(), Side::Red);
    EXPECT_TRUE(model->View()->GetGameObject()->ActiveSelf());
  }
  EXPECT_EQ(Core()->ModelRegistry().size(), 3u);

  // All three warmed instances are in use, so this request has to create one, and both the
  // registry and the kind's count go from 3 to 4.
  auto fourth = Pool().GetModel(PoolableType::Paladin, Side::Red);
  ASSERT_NE(fourth, nullptr);
  EXPECT_EQ(Core()->ModelRegistry().size(), 4u);
  EXPECT_EQ(Core()->ModelRegistry().back(), fourth);
  EXPECT_EQ(Pool().InstanceCount(PoolableType::Paladin), 4u);
}

TEST_F(PoolManagerTest, TheEarliestCreatedFreeInstanceIsReusedFirst) {
  auto a = Pool().GetModel(PoolableType::Paladin, Side::Red);
  auto b = Pool().GetModel(PoolableType::Paladin, Side::Red);
  auto c = Pool().GetModel(PoolableType::Paladin, Side::Red);
  ASSERT_TRUE(a && b && c);
  EXPECT_NE(a, b);
  // They are released in the opposite order to their creation, yet a is handed out before b. Reuse
  // follows creation order, not the order of release.
  b->Release();
  a->Release();
  EXPECT_EQ(Pool().GetModel(PoolableType::Paladin, Side::Blue), a);
  EXPECT_EQ(Pool().GetModel(PoolableType::Paladin, Side::Blue), b);
  // Both requests were met by resting instances, so the count stays at the original three.
  EXPECT_EQ(Pool().InstanceCount(PoolableType::Paladin), 3u);
  // Kinds keep separate lists.
  auto vase = Pool().GetModel(PoolableType::Vase, Side::Neutral);
  ASSERT_NE(vase, nullptr);
  EXPECT_NE(dynamic_cast<CrateModel*>(vase.get()), nullptr);
  EXPECT_EQ(Pool().InstanceCount(PoolableType::Vase), 1u);
}

// A wave asks for its kinds over and over: a kind without a record is reported once per scene,
// named, and counted as a fault of the level's data.
TEST_F(PoolManagerTest, AKindWithoutARecordIsReportedOnceNamingIt) {
  // The counter is not assumed to start at zero, so the test compares the difference.
  const int64_t before = Game::Core::LevelDataErrors::Count();
  // Ten requests for the same kind, half through each method, share a single report. The boss
  // below adds the second, which makes two lines in the log and two counted errors.
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(Pool().GetModel(PoolableType::Assassin, Side::Red), nullptr);
    EXPECT_EQ(Pool().GetObject(PoolableType::Assassin), nullptr);
  }
  EXPECT_EQ(Pool().GetModel(PoolableType::Chapter4Boss, Side::Red), nullptr);
  int errors = 0;
  // Searching backwards from position 0 can only match at the start of the line, so this counts
  // lines that begin with the message.
  for (const auto& line : Log.Lines()) errors += line.Text.rfind(kNoRecord, 0) == 0 ? 1 : 0;
  EXPECT_EQ(errors, 2);
  EXPECT_TRUE(Log.Contains(std::string(kNoRecord) + " (Assassin)"));
  EXPECT_TRUE(Log.Contains(std::string(kNoRecord) + " (Chapter4Boss)"));
  EXPECT_EQ(Game::Core::LevelDataErrors::Count() - before, 2);
  EXPECT_TRUE(Core()->ModelRegistry().empty());

  // A new scene reports it again.
  LoadLevel("Again", "");
  // The log is cleared after the load, so the line found below must come from the new request.
  Log.Clear();
  EXPECT_EQ(Pool().GetModel(PoolableType::Assassin, Side::Red), nullptr);
  EXPECT_TRUE(Log.Contains(std::string(kNoRecord) + " (Assassin)"));
}

TEST_F(PoolManagerTest, ARecordWhoseModelCannotBeMadeGivesNoneWithoutAPoolError) {
  // These kinds do have records, but no model can be made from them. The failure is not reported
  // as a missing record, and no empty entry is left in the pool.
  for (PoolableType kind : {PoolableType::Gate, PoolableType::Bench, PoolableType::Statue}) {
    Log.Clear();
    EXPECT_EQ(Pool().GetModel(kind, Side::Red), nullptr) << Game::Pooling::PoolableTypeName(kind);
    EXPECT_FALSE(Log.ContainsPart(kNoRecord));
    EXPECT_EQ(Pool().InstanceCount(kind), 0u);
  }
  EXPECT_TRUE(Core()->ModelRegistry().empty());
}

TEST_F(PoolManagerTest, ASceneChangeEmptiesTheCacheButKeepsTheTable) {
  // The table is read on the first request, not when the pool or the level comes into being.
  EXPECT_FALSE(Pool().InfosLoaded());
  auto old = Pool().GetModel(PoolableType::Paladin, Side::Red);
  ASSERT_NE(old, nullptr);
  // Once released, the old model would be the first choice for the next request if the cache
  // survived the scene change.
  old->Release();
  EXPECT_TRUE(Pool().InfosLoaded());
  const size_t records = Pool().Infos().size();
  EXPECT_EQ(records, 6u);

  PoolManager* pool = &Pool();
  LoadLevel("Next", "");
  EXPECT_EQ(PoolManager::Instance(), pool); // the pool survives the change
  EXPECT_EQ(Pool().InstanceCount(PoolableType::Paladin), 0u);
  EXPECT_TRUE(Pool().InfosLoaded());
  EXPECT_EQ(Pool().Infos().size(), records);

  auto fresh = Pool().GetModel(PoolableType::Paladin, Side::Red);
  ASSERT_NE(fresh, nullptr);
  // The test still holds the old model, so its address cannot be reused and the comparison is
  // reliable.
  EXPECT_NE(fresh, old);
  EXPECT_EQ(Core()->ModelRegistry().size(), 1u);
}

TEST_F(PoolManagerTest, GetObjectHandsOutTheViewObject) {
  // Without a side the object is handed out as neutral, and its model counts as in use.
  Engine::GameObject* neutral = Pool().GetObject(PoolableType::Paladin);
  ASSERT_NE(neutral, nullptr);
  auto model = Core()->ResolveModel(neutral->GetComponent<Views::ViewBase>());
  ASSERT_NE(model, nullptr);
  EXPECT_EQ(model->Side.Value(), Side::Neutral);
  EXPECT_TRUE(model->IsInUse());

  // The first paladin has not been released, so this request must give a different object.
  Engine::GameObject* red = Pool().GetObject(PoolableType::Paladin, Side::Red);
  ASSERT_NE(red, nullptr);
  EXPECT_NE(red, neutral);
  EXPECT_EQ(Core()->ResolveModel(red->GetComponent<Views::ViewBase>())->Side.Value(), Side::Red);
}

// Derives from the plain game-core fixture, whose SetUp loads no level, so there is no core.
class PoolWithoutLevelTest : public GameCoreTest {};

TEST_F(PoolWithoutLevelTest, NothingIsCreatedWithoutAGameCore) {
  // The pool itself exists without a level; the request gives none and logs the kind it could not
  // create.
  EXPECT_EQ(PoolManager::Instance()->GetModel(PoolableType::Paladin, Side::Red), nullptr);
  EXPECT_TRUE(Log.Contains("PoolManager: no GameCore in the scene to create a Paladin"));
}

} // namespace
} // namespace Tests
