// Melee: acquiring within reach, keeping the lock with its slack, the closest-enemy search and the
// strike interval, on soldiers made from templates in a real level.
#include "AITestKit.h"

#include "game/ai/AttackAction.h"
#include "game/ai/MoveActions.h"

#include "game/views/HumanView.h"

#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::AI::AttackAction;
using Models::Side;

// The level has no AI manager, so agents advance just when a test calls Tick or GetState, and
// steps can be counted exactly. The run statistics outlive a test and are cleared so that blow
// counts start at zero.
class AttackActionTest : public AITest {
protected:
  void SetUp() override {
    AITest::SetUp();
    LoadLevel("", false);
    Engine::RunStats::Clear();
  }
};

// Reach is 1.5 and the comparison is strict: 1.49 locks, 1.5 does not. Distance 0 is included
// because units standing on the same spot must still be able to fight.
TEST_F(AttackActionTest, AnEnemyIsAcquiredOnlyStrictlyWithinReach) {
  struct Case {
    float Distance;
    bool Acquired;
  };
  for (const Case& c : {Case{1.49f, true}, Case{1.5f, false}, Case{1.51f, false}, Case{0.0f, true}}) {
    auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
    auto target = Soldier(Side::Blue, {c.Distance, 0, 0}, {});
    auto* attack = ActionOf<AttackAction>(*striker);
    EXPECT_EQ(attack->GetState(), c.Acquired) << c.Distance;
    EXPECT_EQ(attack->LockedModel, c.Acquired ? target.get() : nullptr) << c.Distance;
    // Out of the way for the next case.
    striker->Transform()->SetPosition({100, 0, 100});
    target->Transform()->SetPosition({-100, 0, -100});
    // The units stay registered after the loop body, so the target is killed as well as moved; a
    // dead unit is no candidate for the next striker.
    target->Hit(1000.0f, nullptr, 1);
  }
}

// Acquiring needs less than 1.5, but an existing lock lasts to about 2.0. The gap keeps a target
// that hovers around the edge of reach from being locked and lost in turn.
TEST_F(AttackActionTest, ALockHoldsUpToHalfAUnitBeyondReachThenDrops) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  auto target = Soldier(Side::Blue, {1.0f, 0, 0}, {});
  auto* attack = ActionOf<AttackAction>(*striker);
  ASSERT_TRUE(attack->GetState());
  EXPECT_FLOAT_EQ(attack->HitCounter, 0.0f);

  target->Transform()->SetPosition({1.9f, 0, 0}); // reach + 0.4
  EXPECT_TRUE(attack->GetState());
  EXPECT_EQ(attack->LockedModel, target.get());
  // The acquiring evaluation left the counter at 0; this one found the lock still good and added
  // one step of 0.02 s.
  EXPECT_FLOAT_EQ(attack->HitCounter, 0.02f) << "a held lock counts the step";

  target->Transform()->SetPosition({2.1f, 0, 0}); // reach + 0.6
  EXPECT_FALSE(attack->GetState());
  EXPECT_EQ(attack->LockedModel, nullptr);
}

// The three units nearest the striker must each be passed over for a different reason: its own
// side at 0.2, neutral at 0.3 and dead at 0.5. The two living enemies stand at exactly 1.0, so the
// order of creation decides.
TEST_F(AttackActionTest, TheClosestEnemyWinsAndTiesGoToTheEarlierEntry) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  auto friendOfStriker = Soldier(Side::Red, {0.2f, 0, 0}, {});
  auto neutral = Soldier(Side::Neutral, {0.3f, 0, 0}, {});
  auto first = Soldier(Side::Blue, {1.0f, 0, 0}, {});
  auto second = Soldier(Side::Blue, {0, 0, 1.0f}, {});
  auto dead = Soldier(Side::Blue, {0.5f, 0, 0}, {});
  dead->Hit(1000.0f, nullptr, 1);

  float distance = 0.0f;
  Models::DestructibleModel* closest = nullptr;
  AttackAction::GetClosestEnemy(striker.get(), false, distance, closest);
  EXPECT_EQ(closest, first.get()) << "same distance as the second: the earlier entry";
  EXPECT_FLOAT_EQ(distance, 1.0f);

  second->Transform()->SetPosition({0, 0, 0.9f});
  AttackAction::GetClosestEnemy(striker.get(), false, distance, closest);
  EXPECT_EQ(closest, second.get());

  // Seen from x = 0.2, the first enemy is 1.0 - 0.2 = 0.8 away and the second is sqrt(0.04 +
  // 0.81), about 0.92, so the answer differs from the striker's.
  AttackAction::GetClosestEnemy(friendOfStriker.get(), false, distance, closest);
  EXPECT_EQ(closest, first.get()) << "0.8 against 0.92 to the second; never itself nor its own side";
  // From x = 0.3 the nearest living unit is the red one at 0.2, just 0.1 away.
  AttackAction::GetClosestEnemy(neutral.get(), false, distance, closest);
  EXPECT_EQ(closest, friendOfStriker.get()) << "to a neutral unit every sided unit is an enemy";
  // Nothing hostile left: the largest float and none.
  first->Hit(1000.0f, nullptr, 1);
  second->Hit(1000.0f, nullptr, 1);
  AttackAction::GetClosestEnemy(striker.get(), false, distance, closest);
  EXPECT_EQ(closest, nullptr);
  // Both outputs are overwritten when the search finds nothing, so the values of the previous call
  // do not linger.
  EXPECT_EQ(distance, std::numeric_limits<float>::max());
}

// The height matters: measured to the view at y = 1.65 the distance would be sqrt(1.44 + 2.72),
// about 2.04, and the player would be out of reach. Measured to the feet it is 1.2.
TEST_F(AttackActionTest, TheSearchMeasuresToThePlayersFeet) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  auto player = Player({1.2f, 1.65f, 0}); // view at eye height; feet on the ground
  float distance = 0.0f;
  Models::DestructibleModel* closest = nullptr;
  AttackAction::GetClosestEnemy(striker.get(), false, distance, closest);
  EXPECT_EQ(closest, player.get());
  EXPECT_NEAR(distance, 1.2f, 1e-5f);
  EXPECT_TRUE(ActionOf<AttackAction>(*striker)->GetState());
}

TEST_F(AttackActionTest, ADeadTargetIsReplacedInTheSameEvaluation) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  auto near = Soldier(Side::Blue, {0.5f, 0, 0}, {});
  auto other = Soldier(Side::Blue, {-1.0f, 0, 0}, {});
  auto* attack = ActionOf<AttackAction>(*striker);
  ASSERT_TRUE(attack->GetState());
  ASSERT_EQ(attack->LockedModel, near.get());
  // A partly elapsed interval, to show that it belongs to the old target. The replacement starts
  // again at 0 and does not inherit the 0.8 s.
  attack->HitCounter = 0.8f;
  near->Hit(1000.0f, nullptr, 1);
  EXPECT_TRUE(attack->GetState());
  EXPECT_EQ(attack->LockedModel, other.get());
  EXPECT_FLOAT_EQ(attack->HitCounter, 0.0f);
}

// The target stays alive and within reach, so its side is the sole reason to let go. Sides are
// therefore checked on each evaluation, not just when the lock is made.
TEST_F(AttackActionTest, ATargetThatTurnsNeutralOrFriendlyIsDroppedAtOnce) {
  for (Side turned : {Side::Neutral, Side::Red}) {
    auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
    auto target = Soldier(Side::Blue, {1.0f, 0, 0}, {});
    auto* attack = ActionOf<AttackAction>(*striker);
    ASSERT_TRUE(attack->GetState());
    target->Side.Value(turned);
    EXPECT_FALSE(attack->GetState());
    EXPECT_EQ(attack->LockedModel, nullptr);
    striker->Transform()->SetPosition({100, 0, 100});
    target->Hit(1000.0f, nullptr, 1);
  }
}

TEST_F(AttackActionTest, BlowsLandOnTheFirstStepPastTheIntervalAndStandTheUnitFacingItsTarget) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  // The target's list holds no attack, so it does not strike back and disturb the count of blows.
  auto target = Soldier(Side::Blue, {0, 0, -1.0f}, {"Game.AI.WaveAttackAction"});
  std::vector<int> blows;
  float health = target->Health();
  for (int step = 1; step <= 130; ++step) {
    Tick();
    if (target->Health() < health) {
      blows.push_back(step);
      EXPECT_FLOAT_EQ(health - target->Health(), 25.0f);
      health = target->Health();
    }
  }
  // Locked at step 1 with the counter at 0; 63 steps of 0.02 s pass 1.25.
  EXPECT_EQ(blows, (std::vector<int>{64, 127}));
  EXPECT_EQ(Engine::RunStats::Get("melee_blows"), 2);
  EXPECT_EQ(AnimOf(*striker), Views::AnimStates::Attack);
  Engine::NavMeshAgent* nav = striker->HumanView()->NavigationAgent();
  ASSERT_NE(nav, nullptr);
  EXPECT_TRUE(nav->IsStopped());
  EXPECT_TRUE(nav->UpdateRotation) << "switched back on after the turn";
  // A dot product above 0.999 means the soldier faces within about 2.6 degrees of the target,
  // which stands towards negative z.
  EXPECT_GT(glm::dot(striker->Transform()->Forward(), Engine::Vector3(0, 0, -1)), 0.999f);
}

TEST_F(AttackActionTest, AUnitKilledByAnEarlierUnitInTheActPassDoesNotAct) {
  auto killer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.AttackAction"});
  auto victim = Soldier(Side::Blue, {1.0f, 0, 0}, {"Game.AI.AttackAction"});
  // A blow takes 25, so a single one is enough to kill.
  victim->SetHealth(25.0f);
  // Both lock each other in the first step; the killer is due first.
  Tick();
  // Both counters are pushed past 1.25, so either unit would strike in the next tick. The killer
  // was created first and acts first in the registry's order.
  ActionOf<AttackAction>(*killer)->HitCounter = 1.3f;
  ActionOf<AttackAction>(*victim)->HitCounter = 1.3f;
  const float killerHealth = killer->Health();
  Tick();
  EXPECT_LE(victim->Health(), 0.0f);
  EXPECT_FALSE(AgentOf(*victim).IsActive());
  EXPECT_FLOAT_EQ(killer->Health(), killerHealth) << "the victim perceived but never struck";
  // One blow in total: the victim's lock and its due counter count for nothing once its agent is
  // off.
  EXPECT_EQ(Engine::RunStats::Get("melee_blows"), 1);
}

// The model is created directly and not through Soldier(), which would replace the agent under
// test with one built from its own list.
TEST_F(AttackActionTest, SoldiersFromTheGameCoreGetAHumanAgentWithTheirViewsList) {
  auto model = std::dynamic_pointer_cast<Models::HumanModel>(
      Core()->CreateModel("Models.HumanModel", {0, 0, 0}, Engine::Quat::Identity(), "AIListedSoldier"));
  ASSERT_NE(model, nullptr);
  auto* agent = dynamic_cast<Game::AI::HumanAgent*>(model->Agent().get());
  ASSERT_NE(agent, nullptr);
  EXPECT_TRUE(agent->IsActive());
  ASSERT_EQ(agent->Actions().size(), 3u);
  EXPECT_NE(agent->TryGetAction<AttackAction>(), nullptr);
  // The first move-kind action is the hunt: a derived kind counts.
  EXPECT_EQ(agent->TryGetAction<Game::AI::MoveAction>(),
            agent->TryGetAction<Game::AI::MoveToClosestDestructible>());
  // The comparison above would also hold if both queries returned null; this rules that out.
  EXPECT_NE(agent->TryGetAction<Game::AI::MoveAction>(), nullptr);
}

} // namespace
} // namespace Tests
