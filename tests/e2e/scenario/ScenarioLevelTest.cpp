// Levels played whole through the engine: the GateLevel test level (two soldiers walk out of two
// doors, scripted arrows kill them, the level is won and the saved profile records it) and the
// shipped ScenarioSandbox sample under a fixed seed.
#include "support/EngineTest.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/samples/CombatVolley.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/flow/DoorSpawnFlowElement.h"
#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"
#include "game/services/PlayerProfile.h"

#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

namespace Tests {
namespace {

using Game::Scenario::ScenarioState;

class ScenarioLevelTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::RunStats::Clear();
    char pattern[] = "/tmp/quiver-level-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    _dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(_dir);
    _roots = Engine::Resources::Roots();
    Game::Core::MessageBus::Clear();
  }
  void TearDown() override {
    EngineTest::TearDown();
    Game::Core::MessageBus::Clear();
    Engine::Resources::SetRoots(_roots);
    Engine::Resources::ClearCache();
    Engine::Layers::Reload();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }
  // The scenario test assets first (their pool table, templates, scene list and levels).
  void UseTestLevels() {
    std::vector<std::string> roots = {std::string(QUIVER_TEST_ASSETS_DIR) + "/Scenario"};
    for (const std::string& root : _roots) roots.push_back(root);
    Engine::Resources::SetRoots(roots);
    Engine::Resources::ClearCache();
    Engine::Layers::Reload();
  }
  static Game::Scenario::Scenario* Runner() { return Engine::FindObjectOfType<Game::Scenario::Scenario>(); }
  static std::vector<std::shared_ptr<Models::HumanModel>> Soldiers() {
    std::vector<std::shared_ptr<Models::HumanModel>> out;
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry())
      if (auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model); soldier && soldier->IsInUse())
        out.push_back(soldier);
    return out;
  }

private:
  std::filesystem::path _dir;
  std::vector<std::string> _roots;
};

TEST_F(ScenarioLevelTest, SoldiersWalkOutOfTheDoorsFallToArrowsAndTheWonLevelIsRecorded) {
  UseTestLevels();
  ASSERT_NE(LoadScene("GateLevel"), nullptr);
  StepFrames(1, 0.02);
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  ASSERT_NE(core, nullptr);
  auto player = core->GetModel<Models::PlayerModel>();
  ASSERT_NE(player, nullptr) << "the player marker converted";
  // Level 0 of the shipped table: the player starts with its standard arrows.
  auto arrows = player->FindArrow("StandartArrow");
  ASSERT_NE(arrows, nullptr);
  const int stock = arrows->Amount.Value();
  EXPECT_GT(stock, 0);

  // Both units come through the doors and walk out to the doors' move points.
  const Engine::Vector3 movePoints[] = {{-3.0f, 0.0f, 8.0f}, {3.0f, 0.0f, 8.0f}};
  auto arrivedAt = [&](const Models::HumanModel& soldier) {
    for (const Engine::Vector3& point : movePoints)
      if (glm::distance(soldier.Transform()->Position(), point) < 0.8f) return true;
    return false;
  };
  bool bothOut = false;
  for (int frame = 0; frame < 600 && !bothOut; ++frame) {
    StepFrames(1, 0.02);
    const auto soldiers = Soldiers();
    bothOut = soldiers.size() == 2 && arrivedAt(*soldiers[0]) && arrivedAt(*soldiers[1]);
  }
  ASSERT_TRUE(bothOut);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1) << "the door step completed with its second spawn";
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);

  // Scripted arrows at each soldier's head.
  for (const auto& soldier : Soldiers()) {
    const Engine::Vector3 origin = player->Transform()->Position() + Engine::Vector3(0.0f, 0.0f, 0.6f);
    const Engine::Vector3 head = soldier->Transform()->Position() + Engine::Vector3(0.0f, 1.7f, 0.0f);
    // The test arrow weighs 0.1 and has no drag: an impulse of 3 flies at 30 metres a second.
    const Engine::Vector3 direction = Sandbox::SolveAim(origin, head, 30.0f, 0.0f);
    ASSERT_NE(Game::Arrow::ArrowLauncher::Launch(arrows, player, Models::Side::Blue, origin, direction, 3.0f),
              nullptr);
    StepFrames(40, 0.02);
    EXPECT_EQ(soldier->Health(), 0.0f);
  }
  EXPECT_EQ(arrows->Amount.Value(), stock - 2);
  // The end check completes at once; being the last step and not atomic, the flow runs out a
  // second later and the level is won.
  StepFrames(1, 0.02);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
  StepFrames(51, 0.02);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
  const float score = Runner()->Score.Value();
  EXPECT_GT(score, 0.0f);
  EXPECT_EQ(Engine::RunStats::Texts()["scenario"], "Successful");

  // Two seconds after the win the progress is saved: level 0 is won, level 1 is open.
  StepFrames(110, 0.02);
  Utils::Data::PlayerProfile saved;
  saved.Init();
  EXPECT_EQ(saved.Level, 1);
  ASSERT_EQ(saved.Scores.count(0), 1u);
  EXPECT_EQ(saved.Scores.at(0), score);
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->ApplicationConfig->AdsLevelCount, 1);
}

TEST_F(ScenarioLevelTest, TheScenarioSandboxIsWonUnderItsSeedWithAScore) {
  Engine::Random::InitState(5);
  ASSERT_NE(LoadScene("ScenarioSandbox"), nullptr);
  for (int frame = 0; frame < 6000 && Runner()->ScenarioState == ScenarioState::InProgress; ++frame)
    StepFrames(1, 0.02);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 4);
  EXPECT_GT(Runner()->Score.Value(), 0.0f);
  // 3 from the wave and 4 from the doors: at least one arrow each, and every soldier in play is down.
  EXPECT_GE(Engine::RunStats::Get("marksman_shots"), 7);
  ASSERT_FALSE(Soldiers().empty());
  for (const auto& soldier : Soldiers()) EXPECT_LE(soldier->Health(), 0.0f);
}

} // namespace
} // namespace Tests
