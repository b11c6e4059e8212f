// The CombatSandbox sample played for 18 seconds of fixed 0.02 s frames: the seeded volley hits
// its targets, a head shot kills, the barrels chain, the heavy arrows break the gate, fire burns,
// the friend beside the barrels lives, the dead fall as ragdolls and the wood, stone and metal
// blocks each answer an arrow after their material.
#include "support/EngineTest.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/core/GameCore.h"
#include "game/views/TargetViews.h"

#include "game/services/CharacterInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <glm/geometric.hpp>

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace Tests {
namespace {

constexpr int Frames = 900;
constexpr double FrameDelta = 0.02;

class CombatSandboxTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    _dataDir = std::filesystem::temp_directory_path() / ("quiver_combat_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dataDir);
    Engine::Paths::SetPersistentDataPath(_dataDir.string());
    // The default character: the run needs none of the player's files.
    Models::PlayerModel::SetCharacterSource([] { return std::shared_ptr<Utils::Data::CharacterInfo>(); });
  }
  void TearDown() override {
    EngineTest::TearDown();
    Models::PlayerModel::SetCharacterSource(nullptr);
    std::filesystem::remove_all(_dataDir);
  }

  struct Cast {
    std::shared_ptr<Models::HumanModel> SoldierA, SoldierB, Friend;
    std::shared_ptr<Models::StaticDestructibleModel> Gate;
  };

  // Plays the whole run; the cast is taken once the markers have become models (broken objects
  // go back to the pool, and a pooled object rests where it was first made).
  static std::map<std::string, int64_t> Play(uint32_t seed, Cast* cast = nullptr) {
    Engine::RunStats::Clear();
    Engine::Random::InitState(seed);
    EXPECT_NE(LoadScene("CombatSandbox"), nullptr);
    StepFrames(2, FrameDelta);
    if (cast) {
      cast->SoldierA = ModelAt<Models::HumanModel>(Engine::Vector3(-5, 0, 17));
      cast->SoldierB = ModelAt<Models::HumanModel>(Engine::Vector3(2.6f, 0, 25.5f));
      cast->Friend = ModelAt<Models::HumanModel>(Engine::Vector3(-2.8f, 0, 25));
      cast->Gate = ModelAt<Models::StaticDestructibleModel>(Engine::Vector3(9, 0, 22));
    }
    StepFrames(Frames - 2, FrameDelta);
    return Engine::RunStats::Counters();
  }

  // The model whose view stood on the named marker when the level started.
  template <class T> static std::shared_ptr<T> ModelAt(const Engine::Vector3& spot) {
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry())
      if (auto typed = std::dynamic_pointer_cast<T>(model))
        if (typed->IsInUse() && glm::distance(typed->Transform()->Position(), spot) < 0.05f) return typed;
    return nullptr;
  }

private:
  std::filesystem::path _dataDir;
};

TEST_F(CombatSandboxTest, TheVolleyKillsBreaksBurnsAndScores) {
  Cast cast;
  const auto counters = Play(7, &cast);
  for (const char* name :
       {"arrows_launched", "arrow_hits", "headshots", "kills", "burn_ticks", "explosions", "score",
        "ragdolls", "impacts_wood", "impacts_stone", "impacts_metal", "impacts_flesh"}) {
    ASSERT_TRUE(counters.count(name)) << name;
    EXPECT_GT(counters.at(name), 0) << name;
  }
  EXPECT_GE(counters.at("kills"), 3);
  EXPECT_EQ(counters.at("arrows_launched"), 13);
  // Both soldiers died as ragdolls; the wood, stone and metal blocks each took one arrow.
  EXPECT_EQ(counters.at("ragdolls"), 2);
  EXPECT_GE(counters.at("impacts_wood"), 1);
  EXPECT_EQ(counters.at("impacts_stone"), 1);
  EXPECT_EQ(counters.at("impacts_metal"), 1);
  EXPECT_EQ(counters.at("explosions"), 2);

  ASSERT_TRUE(cast.SoldierA && cast.SoldierB && cast.Friend && cast.Gate);
  // Dead, sunk and back in the pool: the friend beside the barrels stands on.
  EXPECT_FALSE(cast.SoldierA->IsInUse());
  EXPECT_FALSE(cast.SoldierB->IsInUse());
  EXPECT_FALSE(cast.Gate->IsInUse());
  EXPECT_TRUE(cast.Friend->IsInUse());
  EXPECT_FLOAT_EQ(cast.Friend->Health(), 150.0f);
  // The player spent one arrow per shot of its stock.
  auto player = Game::Core::GameCore::Instance()->GetModel<Models::PlayerModel>();
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->FindArrow("HeavyArrow")->Amount.Value(), 3);
  // The only errors are the first run's missing settings and profile files.
  for (const auto& line : Log.Lines()) {
    if (line.Level == Engine::LogLevel::Error) {
      EXPECT_EQ(line.Text.rfind("Could not load ", 0), 0u) << line.Text;
    }
  }
}

TEST_F(CombatSandboxTest, TheSameSeedPlaysTheSameVolley) {
  const auto first = Play(7);
  Engine::Application::Reset();
  const auto second = Play(7);
  for (const char* name :
       {"arrow_hits", "headshots", "kills", "burn_ticks", "score", "ragdolls", "impacts_wood"})
    EXPECT_EQ(first.at(name), second.at(name)) << name;
}

} // namespace
} // namespace Tests
