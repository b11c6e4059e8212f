/*
 * Checks the conditions that watch combat models and the score, and what the scenario runner makes
 * of them. Each test builds a small level as JSON text, loads it, and steps a frame so that the
 * markers become models. It then hits models or publishes messages and looks at two things: the
 * condition's own state, which can change at once, and the runner's state, which follows when a
 * frame is stepped. The levels share a step called "wait" that nothing here completes, so a level
 * stays in progress until a fail condition ends it.
 */
#include "ScenarioTestKinds.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/conditions/ModelConditions.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Scenario::ScenarioState;
namespace SE = Game::Scenario::StateElements;

// The extra fields are JSON pairs without a leading comma, as it is added here. Obj("wait",
// "Tests.ProbeStep") gives {"name": "wait", "id": "wait", "components": [{"type":
// "Tests.ProbeStep"}]}. Name and id are the same, so one string serves both for lookups by name
// and for a "ref".
std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// Markers differ only in x and stand at y = 0, z = 10. Give each its own x within a level, because
// ModelAt tells models apart by position.
std::string Marker(const std::string& id, const std::string& kind, const std::string& side, float x) {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(x) +
         R"(, 0, 10], "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": ")" + kind +
         R"(", "Side": ")" + side + R"("}]})";
}

const std::string Waiting = Obj("wait", "Tests.ProbeStep");

class ModelConditionsTest : public ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    UseLevelAssets();
  }
  // The model a marker became.
  template <class T = Models::DestructibleModel> std::shared_ptr<T> ModelAt(const std::string& marker) {
    // Finds the model by place: the one in use within 0.01 units of the marker. Call it before the
    // model has moved away, and keep the pointer if it is needed later. Null means no such marker
    // or no model standing on it.
    Engine::GameObject* spot = Engine::FindObjectByName(marker);
    if (!spot) return nullptr;
    for (const auto& model : InUse<T>())
      if (glm::distance(model->Transform()->Position(), spot->GetTransform()->Position()) < 0.01f)
        return model;
    return nullptr;
  }
  static void Kill(Models::DestructibleModel& model) { model.Hit(100000.0f, nullptr, 1); }
};

TEST_F(ModelConditionsTest, DefendingUnitsIsLostWhenTheLastOneFallsNotTheFirst) {
  LoadLevel(Steps({"wait"}) + ", " + List("FailElements", {"defend"}),
            Waiting + "," + Marker("u1", "Ranger", "Blue", -2) + "," + Marker("u2", "Ranger", "Blue", 0) +
                "," + Marker("u3", "Ranger", "Blue", 2) + "," +
                Obj("defend", "Game.Scenario.StateElements.DefendUnitsFailElement",
                    R"("_authorings": [{"ref": "u1"}, {"ref": "u2"}, {"ref": "u3"}])"));
  // The models are looked up only after this first frame.
  StepFrames(1);
  auto* defend = Find<SE::DefendUnitsFailElement>("defend");
  ASSERT_EQ(defend->_spawnedModels.size(), 3u);
  // The middle unit falls first and then the left one, so neither the first in the list nor the
  // first to fall decides the outcome.
  for (const char* name : {"u2", "u1"}) {
    auto unit = ModelAt(name);
    ASSERT_NE(unit, nullptr) << name;
    Kill(*unit);
    StepFrames(1);
    EXPECT_FALSE(defend->GetState()) << name;
    EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress) << name;
  }
  Kill(*ModelAt("u3"));
  // The condition holds as soon as the last unit is hit; the runner needs the next frame to turn
  // it into a loss.
  EXPECT_TRUE(defend->GetState());
  StepFrames(1);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
}

// Any soldier that still has health counts, on either side: an enemy, a friendly soldier beside
// the player, one resting in the pool with its full health.
TEST_F(ModelConditionsTest, ADestroyedObjectLosesThreeSecondsLaterOnlyWhileASoldierStillStands) {
  struct Case {
    const char* Side;
    bool Survives;
  };
  // The four cases cross both sides with both fates of the soldier, and each loads the level
  // afresh. The expected result depends on the fate alone.
  for (const Case& c : {Case{"Red", true}, Case{"Blue", true}, Case{"Red", false}, Case{"Blue", false}}) {
    const bool soldierSurvives = c.Survives;
    SCOPED_TRACE(std::string(c.Side) + (c.Survives ? " soldier stands" : " soldier fallen"));
    LoadLevel(Steps({"wait"}) + ", " + List("FailElements", {"judge"}),
              Waiting + "," + Marker("gate", "Gate", "Red", 0) + "," + Marker("enemy", "Ranger", c.Side, 3) +
                  "," +
                  Obj("judge", "Game.Scenario.StateElements.DestructionFailElement",
                      R"("_authoring": {"ref": "gate"})"));
    StepFrames(1);
    auto gate = ModelAt("gate");
    auto enemy = ModelAt("enemy");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(enemy, nullptr);
    // The soldier falls before the gate does, so it is already down when the three seconds begin.
    if (!soldierSurvives) Kill(*enemy);
    Kill(*gate);
    StepFrames(145, 0.02); // 2.9 s
    auto* judge = Find<SE::DestructionFailElement>("judge");
    EXPECT_FALSE(judge->GetState());
    // Ten more frames of 0.02 s bring the total from 2.9 s to 3.1 s, just past the delay of 3 s.
    StepFrames(10, 0.02);
    EXPECT_EQ(judge->GetState(), soldierSurvives);
    EXPECT_EQ(Runner()->ScenarioState, soldierSurvives ? ScenarioState::Failed : ScenarioState::InProgress);
  }
}

TEST_F(ModelConditionsTest, AWaveFailConditionLosesAtTheFirstTestAfterItsUnitFalls) {
  LoadLevel(
      Steps({"wait"}) + ", " + List("FailElements", {"keep"}),
      Waiting + "," + Marker("cart", "Ranger", "Blue", 0) + "," +
          Obj("keep", "Game.Scenario.StateElements.WaveFailElement", R"("_authoring": {"ref": "cart"})"));
  // Two frames with the unit alive show that the condition does not hold by itself.
  StepFrames(2);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
  Kill(*ModelAt("cart"));
  EXPECT_TRUE(Find<SE::WaveFailElement>("keep")->GetState());
  // No frame has run since the hit, so the runner has not tested the condition yet and the level
  // is still in progress.
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
  StepFrames(1);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
}

TEST_F(ModelConditionsTest, AConditionWithoutItsMarkerIsReportedAndNeverHolds) {
  LoadLevel(Steps({"wait"}) + ", " + List("FailElements", {"keep"}),
            Waiting + "," + Obj("keep", "Game.Scenario.StateElements.WaveFailElement"));
  // Several frames pass, so the condition is tested more than once without its marker and still
  // must not lose the level.
  StepFrames(3);
  EXPECT_TRUE(Log.Contains("Condition \"keep\": _authoring names no marker"));
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
}

TEST_F(ModelConditionsTest, TheDuelIsLostWhenTheOpponentsScoreReachesTheTargetExactly) {
  LoadLevel(Steps({"wait"}) + ", " + List("FailElements", {"duel"}),
            Waiting + "," + Marker("player", "Player", "Blue", 0) + "," +
                Marker("rival", "Ranger", "Red", 4) + "," +
                Obj("duel", "Game.Scenario.StateElements.TrainingDuelFailElement", R"("TargetScore": 100)"));
  StepFrames(1);
  auto player = ModelAt<Models::PlayerModel>("player");
  auto rival = ModelAt("rival");
  ASSERT_NE(player, nullptr);
  // Publishes one score message. The handlers run inside Publish, so the checks below need no
  // frame in between.
  auto score = [](std::shared_ptr<Models::Entity> owner, float amount) {
    Game::Core::AddScoreEvent e;
    e.Score = amount;
    e.Owner = std::move(owner);
    Game::Core::MessageBus::Publish(e);
  };
  auto* duel = Find<SE::TrainingDuelFailElement>("duel");
  score(player, 500.0f); // the player's own score is the other race
  EXPECT_EQ(duel->CurrentScore(), 0.0f);
  score(rival, 60.0f);
  // Score without an owner counts for the opponent too: 60 + 39.5 = 99.5, still under the target
  // of 100.
  score(nullptr, 39.5f);
  EXPECT_FALSE(duel->GetState());
  // Brings the sum to exactly 100, which shows that reaching the target is enough. These amounts
  // are exact as floats, so no rounding blurs the limit.
  score(rival, 0.5f);
  EXPECT_TRUE(duel->GetState());
  // The level score holds the player's 500 and none of the opponent's 100.
  EXPECT_EQ(Runner()->Score.Value(), 500.0f);
}

TEST_F(ModelConditionsTest, OnlyScoreOwnedByThePlayerRaisesTheLevelScore) {
  LoadLevel(Steps({"wait"}), Waiting + "," + Marker("player", "Player", "Blue", 0) + "," +
                                 Marker("friend", "Ranger", "Blue", 4));
  StepFrames(1);
  auto player = ModelAt<Models::PlayerModel>("player");
  auto ally = ModelAt("friend");
  struct Case {
    std::shared_ptr<Models::Entity> Owner;
    float Amount;
    float Expected;
  };
  // The expected value is a running total: 30 from the player, unchanged by the ally's 50 and by
  // the 70 without an owner, then 30 + 12.5 = 42.5.
  for (const Case& c : {Case{player, 30.0f, 30.0f}, Case{ally, 50.0f, 30.0f}, Case{nullptr, 70.0f, 30.0f},
                        Case{player, 12.5f, 42.5f}}) {
    Game::Core::AddScoreEvent e;
    e.Score = c.Amount;
    e.Owner = c.Owner;
    Game::Core::MessageBus::Publish(e);
    EXPECT_EQ(Runner()->Score.Value(), c.Expected);
  }
}

TEST_F(ModelConditionsTest, ThePlayersDeathLosesAndAReviveHealsAndResumes) {
  LoadLevel(Steps({"wait"}) + R"(, "EnableRewardedAds": true, )" + List("FailElements", {"death"}),
            Waiting + "," + Marker("player", "Player", "Blue", 0) + "," +
                Marker("enemy", "Ranger", "Red", 1) + "," +
                Obj("death", "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"));
  StepFrames(1);
  auto player = ModelAt<Models::PlayerModel>("player");
  auto enemy = ModelAt("enemy");
  ASSERT_NE(player, nullptr);
  auto* death = Find<SE::PlayerDeathEndScenarioStateElement>("death");
  EXPECT_FALSE(death->GetState());
  // Hits for exactly the health that is left, so the check covers health landing on zero.
  player->Hit(player->Health(), nullptr, 1);
  EXPECT_EQ(player->Health(), 0.0f);
  StepFrames(1);
  ASSERT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
  EXPECT_TRUE(Runner()->CanRevive());

  // Without KillMeleeUnitsInRange the revive only heals: the enemy next to the player stands.
  Game::Core::MessageBus::Publish(Game::Scenario::ResetPlayerEvent());
  EXPECT_EQ(player->Health(), player->MaxHealth);
  // Without this, a maximum of 0 would let the comparison above pass on a player who was never
  // healed.
  EXPECT_GT(player->MaxHealth, 0.0f);
  EXPECT_FALSE(death->GetState());
  EXPECT_GT(enemy->Health(), 0.0f);
  // Gives the runner frames to test the death condition again; a revive that left it true would
  // lose the level once more.
  StepFrames(2);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
}

TEST_F(ModelConditionsTest, ALevelWithoutAPlayerCountsThePlayerAsDead) {
  LoadLevel(Steps({"wait"}) + ", " + List("FailElements", {"death"}),
            Waiting + "," + Obj("death", "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"));
  // No player marker is placed. Unlike a condition whose marker is not named, which never holds,
  // this one takes the absence as a death and loses the level.
  StepFrames(2);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
}

TEST_F(ModelConditionsTest, ThePlayerGetsTheLevelsArrowsAtTheStart) {
  LevelIndex = 1; // the shipped table gives level 1 150 standard arrows and no others
  std::vector<std::tuple<std::string, int, int>> arrows;
  // Subscribed before the level loads, so that no arrow message sent on the way is missed.
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Core::AddArrowEvent>().Subscribe(
      [&](const Game::Core::AddArrowEvent& e) { arrows.emplace_back(e.Name, e.Amount, e.Priority); });
  LoadLevel(Steps({"wait"}), Waiting + "," + Marker("player", "Player", "Blue", 0));
  StepFrames(1);
  // The whole sequence is compared, so a message too many or in another order fails as well. Fire
  // and heavy arrows appear twice, first with 99999 and later with 0.
  const std::vector<std::tuple<std::string, int, int>> expected = {{"FireArrow", 99999, 2},
                                                                   {"HeavyArrow", 99999, 1},
                                                                   {"StandartArrow", 150, 0},
                                                                   {"FireArrow", 0, 2},
                                                                   {"HeavyArrow", 0, 1}};
  EXPECT_EQ(arrows, expected);
  auto player = ModelAt<Models::PlayerModel>("player");
  ASSERT_NE(player, nullptr);
  auto standard = player->FindArrow("StandartArrow");
  ASSERT_NE(standard, nullptr);
  EXPECT_EQ(standard->Amount.Value(), 150);
  // The handler writes to the local list by reference, so the subscription has to end before that
  // list goes.
  subscription.Dispose();
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

// Each unit that must survive is ruled out by one thing alone. "far" is an enemy attacker at
// distance 8, beyond the range of 5; "idle" is an enemy inside the range at 2 but does not attack;
// "ally" attacks and stands at 1 but is on the player's side. "near", at 3, meets all the
// conditions.
TEST_F(ModelConditionsTest, AReviveThatKillsAttackersTakesOnlyEnemyAttackersInsideTheRange) {
  // Markers stand at x along z = 10; the player at x = 0.
  LoadLevel(Steps({"wait"}) + R"(, "KillMeleeUnitsInRange": true, "KillRange": 5, )" +
                List("FailElements", {"death"}),
            Waiting + "," + Marker("player", "Player", "Blue", 0) + "," +
                Marker("near", "Assassin", "Red", 3) + "," + Marker("far", "Assassin", "Red", 8) + "," +
                Marker("idle", "Ranger", "Red", 2) + "," + Marker("ally", "Assassin", "Blue", 1) + "," +
                Obj("death", "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"));
  StepFrames(1);
  auto player = ModelAt<Models::PlayerModel>("player");
  ASSERT_NE(player, nullptr);
  // Taken while the units still stand on their markers. The shared pointers keep the models
  // readable after the kill.
  std::map<std::string, std::shared_ptr<Models::DestructibleModel>> units;
  for (const char* name : {"near", "far", "idle", "ally"}) {
    units[name] = ModelAt(name);
    ASSERT_NE(units[name], nullptr) << name;
  }
  player->Hit(player->Health(), nullptr, 1);
  StepFrames(1);
  ASSERT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
  // Taken after the player's death and just before the revive, so a difference could only come
  // from the revive's own kill.
  const float scoreBefore = Runner()->Score.Value();
  Game::Core::MessageBus::Publish(Game::Scenario::ResetPlayerEvent());
  // Checked straight after Publish with no frame between, so the kill has to happen while the
  // message is being handled.
  EXPECT_EQ(units["near"]->Health(), 0.0f);
  EXPECT_GT(units["far"]->Health(), 0.0f);         // outside the range
  EXPECT_GT(units["idle"]->Health(), 0.0f);        // no attack action
  EXPECT_GT(units["ally"]->Health(), 0.0f);        // not an enemy
  EXPECT_EQ(Runner()->Score.Value(), scoreBefore); // the kill earns nothing
  EXPECT_EQ(player->Health(), player->MaxHealth);
}

} // namespace
} // namespace Tests
