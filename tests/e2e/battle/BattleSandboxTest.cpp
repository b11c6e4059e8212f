// The BattleSandbox sample played headless: the soldiers fight (blows, enemy arrows, deaths), and
// two runs under the same seed and step give the same battle, blow for blow.
#include "support/EngineTest.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/services/DataManager.h"

#include "engine/core/Application.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace Tests {
namespace {

constexpr int Frames = 1500; // 30 s at one physics step a frame

class BattleSandboxTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-battle-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    _dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(_dir);
  }
  void TearDown() override {
    EngineTest::TearDown();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  // Plays the scene from a fresh engine under the seed and returns every counter and where each
  // soldier ended up, as text.
  static std::string Play(uint32_t seed) {
    Engine::Application::Reset();
    Engine::RunStats::Clear();
    Game::Core::MessageBus::Clear();
    Engine::Random::InitState(seed);
    EXPECT_NE(LoadScene("BattleSandbox"), nullptr);
    StepPhysics(Frames);
    std::string journal;
    for (const auto& [name, value] : Engine::RunStats::Counters())
      journal += fmt::format("{}={} ", name, value);
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry()) {
      auto* soldier = dynamic_cast<Models::HumanModel*>(model.get());
      if (!soldier || !soldier->Transform()) continue;
      const Engine::Vector3 p = soldier->Transform()->Position();
      journal += fmt::format("\n{} {:.4f} {:.4f} {:.4f} {:.1f}", soldier->View()->GetGameObject()->Name, p.x,
                             p.y, p.z, soldier->Health());
    }
    return journal;
  }

  std::filesystem::path _dir;
};

TEST_F(BattleSandboxTest, TheArmiesFightWithBlowsArrowsAndDeaths) {
  Play(11);
  EXPECT_GT(Engine::RunStats::Get("melee_blows"), 0);
  EXPECT_GT(Engine::RunStats::Get("enemy_arrows"), 0);
  EXPECT_GT(Engine::RunStats::Get("red_deaths"), 0);
  EXPECT_GT(Engine::RunStats::Get("blue_deaths"), 0);
  // The player on the wall is out of melee reach: only arrows hurt it, 10 a hit.
  const int64_t playerDamage = Engine::RunStats::Get("player_damage");
  EXPECT_EQ(playerDamage % 10, 0);
  EXPECT_LE(playerDamage, 10 * Engine::RunStats::Get("enemy_arrows"));
  // Every unit's list resolved, every patrol had its route and the pool had every kind.
  EXPECT_FALSE(Log.ContainsPart("HumanAgent"));
  EXPECT_FALSE(Log.ContainsPart("no waypoints"));
  EXPECT_FALSE(Log.ContainsPart("Poolable type"));
  EXPECT_FALSE(Log.ContainsPart("Resources: no asset"));
}

TEST_F(BattleSandboxTest, TheSameSeedGivesTheSameBattle) {
  const std::string first = Play(11);
  const std::string second = Play(11);
  EXPECT_EQ(first, second);
  EXPECT_NE(first, Play(12)) << "the seed does steer the battle";
}

} // namespace
} // namespace Tests
