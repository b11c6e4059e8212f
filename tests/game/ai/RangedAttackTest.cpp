// Bow soldiers: the launch solution, the aim-wind-up-shot cycle with real pooled arrows, the
// warning icon, the burst archer's 15 s bursts between wave events, and the trainer's dummies.
#include "AITestKit.h"

#include "game/ai/IntervalWaveEvents.h"
#include "game/ai/RangedAttackActions.h"
#include "game/combat/TargetModels.h"
#include "game/core/MessageBus.h"
#include "game/views/ArrowView.h"
#include "game/views/HumanView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tests {
namespace {

using Game::AI::RangedAttackAction;
using Game::AI::RangedIntervalAttackAction;
using Game::AI::TrainingRangedAttackAction;
using Models::Side;
using Views::IndicatorIcon;

// The tests follow a bow through its cycle: HitCounter climbs to AttackInterval, IsAttacking() is
// true during the wind-up, and its end resets the counter, draws a new interval and may put an
// arrow into FlyingArrows(). Intervals are random, so tests check ranges, poll step by step with
// an upper bound, or write the counter and interval themselves to reach a given phase. The burst
// archer is also steered by messages: IntervalWaveResumeEvent starts a burst and
// IntervalWaveStateEvent announces its end. Steps last 0.02 s.
class RangedAttackTest : public AITest {
protected:
  void SetUp() override {
    AITest::SetUp();
    LoadLevel();
  }
};

// The callers use the result unchecked, so pass only models whose view sits on an object with a
// Rigidbody.
Engine::Rigidbody* BodyOf(const Models::ModelBase& model) {
  return model.View()->GetGameObject()->GetComponent<Engine::Rigidbody>();
}

TEST_F(RangedAttackTest, TheLaunchVelocityTakesTheLowArcOrReportsATargetOutOfReach) {
  // The target comes first, the start second. On level ground sin(2a) = 9.81 * 20 / 900 = 0.218,
  // so the low angle a is about 6.3 degrees, which splits the speed of 30 into 29.82 forward and
  // 3.29 up.
  const Engine::Vector3 v = RangedAttackAction::CalculateVelocity({20, 0, 0}, {0, 0, 0}, 30.0f);
  EXPECT_NEAR(v.x, 29.82f, 0.01f);
  EXPECT_NEAR(v.y, 3.29f, 0.01f);
  EXPECT_NEAR(glm::length(v), 30.0f, 1e-3f);
  EXPECT_FALSE(Log.Contains("Force too small!"));

  // The level reach at this speed is 900 / 9.81 = 91.7, so 100 is too far. Failure is reported by
  // a zero vector and a log entry.
  EXPECT_EQ(RangedAttackAction::CalculateVelocity({100, 0, 0}, {0, 0, 0}, 30.0f), Engine::Vector3(0.0f));
  EXPECT_TRUE(Log.Contains("Force too small!"));
}

TEST_F(RangedAttackTest, AnArcherAimsWindsUpForASecondThenShootsARealArrowThatHits) {
  auto archer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.RangedAttackAction", "Game.AI.IdleAction"});
  auto target = Soldier(Side::Blue, {0, 0, 15}, {"Game.AI.WaveAttackAction"});
  auto* bow = ActionOf<RangedAttackAction>(*archer);
  // Kept now because the shot replaces AttackInterval with a new draw.
  const float firstInterval = bow->AttackInterval;
  EXPECT_TRUE(firstInterval == 1.0f || firstInterval == 2.0f) << firstInterval;
  EXPECT_FLOAT_EQ(bow->HitDistance, 100.0f);

  int windUpStep = -1, shotStep = -1;
  float counterAtWindUp = 0.0f;
  std::shared_ptr<Models::ModelBase> arrow;
  // 200 steps are 4 s, enough for the longest first interval of 2 s and the wind-up of 1 s.
  for (int step = 1; step <= 200 && shotStep < 0; ++step) {
    StepPhysics(1);
    if (windUpStep < 0 && bow->IsAttacking()) {
      windUpStep = step;
      counterAtWindUp = bow->HitCounter;
      EXPECT_EQ(AnimOf(*archer), Views::AnimStates::Attack);
    }
    if (auto flying = FlyingArrows(); !flying.empty()) {
      shotStep = step;
      arrow = flying.front();
    }
  }
  ASSERT_GT(windUpStep, 0);
  ASSERT_GT(shotStep, 0);
  EXPECT_GT(counterAtWindUp, firstInterval);
  // One step of 0.02 plus a little for rounding.
  EXPECT_LE(counterAtWindUp, firstInterval + 0.021f) << "the wind-up starts the step the shot is due";
  // A wind-up of 1 s is 50 steps; the tolerance lets the shot come two steps early or late.
  EXPECT_NEAR((shotStep - windUpStep) * 0.02, 1.0, 0.041);

  // The shot resets the counter and draws a whole 5 to 9 s for the next one.
  EXPECT_FALSE(bow->IsAttacking());
  EXPECT_LT(bow->HitCounter, 0.05f);
  // Equal to its own floor, so a whole number of seconds.
  EXPECT_EQ(bow->AttackInterval, std::floor(bow->AttackInterval));
  EXPECT_GE(bow->AttackInterval, 5.0f);
  EXPECT_LE(bow->AttackInterval, 9.0f);

  // A neutral standard arrow leaves the bow point at the solved speed with no drag.
  EXPECT_EQ(arrow->Side.Value(), Side::Neutral);
  auto* arrowView = dynamic_cast<Views::ArrowView*>(arrow->View());
  ASSERT_NE(arrowView, nullptr);
  ASSERT_NE(arrowView->Arrow, nullptr);
  EXPECT_EQ(arrowView->Arrow->Name, "StandartArrow");
  EXPECT_FLOAT_EQ(BodyOf(*arrow)->Drag, 0.0f);
  // Read in the step the arrow is first seen. One step of gravity changes the vertical speed by
  // only about 0.2, well within the 0.5.
  EXPECT_NEAR(glm::length(BodyOf(*arrow)->Velocity), 30.0f, 0.5f);

  // It strikes the target's body (aim 1 up from the feet, at most 0.75 off).
  const float before = target->Health();
  // 15 units at 30 per second take about half a second, and the next shot is at least 5 s away, so
  // the loss of 10 below is that of one arrow.
  Seconds(1.0);
  EXPECT_FLOAT_EQ(target->Health(), before - 10.0f);

  // A red archer warns from 2 s before the wind-up and is back to the plain marker after the shot.
  IconRecorder* icons = IconsOf(*archer);
  ASSERT_NE(icons, nullptr);
  ASSERT_FALSE(icons->Icons.empty());
  // The recorder keeps every icon in order, so the warning is looked for anywhere in the list and
  // the plain marker at its end.
  EXPECT_NE(std::find(icons->Icons.begin(), icons->Icons.end(), IndicatorIcon::RangerWarning),
            icons->Icons.end());
  EXPECT_EQ(icons->Icons.back(), IndicatorIcon::Direction);
}

TEST_F(RangedAttackTest, AnArcherThatLosesItsLockKeepsItsWarning) {
  auto archer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.RangedAttackAction"});
  auto target = Soldier(Side::Blue, {0, 0, 20}, {});
  auto* bow = ActionOf<RangedAttackAction>(*archer);
  ASSERT_FALSE(bow->GetState()) << "locked, but the shot is not yet a second away";
  ASSERT_EQ(bow->LockedModel, target.get());
  // Written by hand to skip the random draw: 5 - 3.5 leaves 1.5 s, inside the 2 s of warning but
  // with no wind-up due yet.
  bow->AttackInterval = 5.0f;
  bow->HitCounter = 3.5f; // within 2 s of the wind-up
  ASSERT_FALSE(bow->GetState()) << "not yet a second from the shot";
  IconRecorder* icons = IconsOf(*archer);
  ASSERT_NE(icons, nullptr);
  EXPECT_EQ(icons->Icons.back(), IndicatorIcon::RangerWarning);

  target->Transform()->SetPosition({0, 0, 101}); // beyond the lock's slack
  EXPECT_FALSE(bow->GetState());
  EXPECT_EQ(bow->LockedModel, nullptr);
  EXPECT_EQ(icons->Icons.back(), IndicatorIcon::RangerWarning) << "the counter is kept when a lock drops";
}

TEST_F(RangedAttackTest, AWindUpEndingOnASwitchedOffUnitShootsNothingButStartsANewInterval) {
  auto archer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.RangedAttackAction"});
  auto target = Soldier(Side::Blue, {0, 0, 10}, {});
  auto* bow = ActionOf<RangedAttackAction>(*archer);
  for (int i = 0; i < 200 && !bow->IsAttacking(); ++i) StepPhysics(1);
  ASSERT_TRUE(bow->IsAttacking());
  // Switched off in the middle of the wind-up, which still runs to its end: the 1.1 s below
  // outlast its 1 s.
  AgentOf(*archer).SetIsActive(false);
  Seconds(1.1);
  EXPECT_FALSE(bow->IsAttacking());
  EXPECT_TRUE(FlyingArrows().empty());
  // Zero and not a few steps' worth, as the counter does not advance while the unit is switched
  // off.
  EXPECT_FLOAT_EQ(bow->HitCounter, 0.0f);
  EXPECT_GE(bow->AttackInterval, 5.0f);
}

TEST_F(RangedAttackTest, ABurstArcherFightsFifteenSecondsAfterEachResumeAndShootsOnlyThePlayer) {
  auto player = Player({0, 6.65f, 30}); // on a wall, 5 up
  auto archer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.RangedIntervalAttackAction", "Game.AI.IdleAction"});
  auto closer = Soldier(Side::Blue, {0, 0, 8}, {"Game.AI.WaveAttackAction"}); // locked, never shot
  auto* bow = ActionOf<RangedIntervalAttackAction>(*archer);
  EXPECT_FLOAT_EQ(bow->MissOffset, 0.1f);
  EXPECT_GE(bow->AttackInterval, 1.5f);
  EXPECT_LE(bow->AttackInterval, 3.0f);
  int ended = 0;
  // The handler counts into a local by reference, so the subscription must not outlive this test
  // body; it is disposed at the end.
  Engine::Disposable d = Game::Core::MessageBus::OnEvent<Game::AI::IntervalWaveStateEvent>().Subscribe(
      [&ended](const Game::AI::IntervalWaveStateEvent& e) {
        EXPECT_FALSE(e.Complete);
        ++ended;
      });

  // Silent until the first resume: not even its indicator is touched.
  IconRecorder* icons = IconsOf(*archer);
  ASSERT_NE(icons, nullptr);
  const size_t iconsBefore = icons->Icons.size();
  Seconds(5.0);
  EXPECT_TRUE(FlyingArrows().empty());
  EXPECT_EQ(icons->Icons.size(), iconsBefore);
  EXPECT_EQ(ended, 0);

  // Sampled after the silent phase and before the resume, so that any loss belongs to the burst.
  const float playerHealth = player->Health();
  const float closerHealth = closer->Health();
  Game::Core::MessageBus::Publish(Game::AI::IntervalWaveResumeEvent());
  int shots = 0;
  // 16 s, one more than a burst lasts, so its end falls inside the loop.
  for (int step = 0; step < 16 * 50; ++step) {
    const bool windingUp = bow->IsAttacking();
    StepPhysics(1);
    // The flag dropping within a step marks one finished wind-up, which counts a shot without
    // having to catch the arrow in flight.
    if (windingUp && !bow->IsAttacking()) ++shots;
    // Checked for 14 s only, which leaves a margin before the end at 15 s.
    if (step < 14 * 50) {
      EXPECT_TRUE(bow->IsOnAttack());
    }
  }
  // The slowest draw of 3 s with a wind-up of 1 s makes a cycle of about 4 s, and three of those
  // fit into 15 s.
  EXPECT_GE(shots, 3);
  EXPECT_EQ(ended, 1);
  EXPECT_FALSE(bow->IsOnAttack());
  EXPECT_LT(player->Health(), playerHealth);
  EXPECT_FLOAT_EQ(closer->Health(), closerHealth);
  const size_t iconsAfterBurst = icons->Icons.size();

  // Silent again until the next resume, which starts a new burst.
  Seconds(10.0);
  // The 10 s of silence are longer than the longest interval of 3 s, so an archer still fighting
  // would have shown itself.
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(icons->Icons.size(), iconsAfterBurst) << "evaluated after the burst: the indicator is left alone";
  Game::Core::MessageBus::Publish(Game::AI::IntervalWaveResumeEvent());
  // No step lies between the publish and this check: the message is handled at once, and the burst
  // clock starts again from zero.
  EXPECT_TRUE(bow->IsOnAttack());
  EXPECT_FLOAT_EQ(bow->AttackCounter(), 0.0f);
  Seconds(15.1);
  EXPECT_EQ(ended, 2);
  d.Dispose();
}

TEST_F(RangedAttackTest, AFriendlyTrainerShootsTrainingArrowsAtStandingDummiesOnly) {
  auto trainer = Soldier(Side::Blue, {0, 0, 0}, {"Game.AI.TrainingRangedAttackAction", "Game.AI.IdleAction"});
  auto enemy = Soldier(Side::Red, {30, 0, 30}, {"Game.AI.WaveAttackAction"}); // gives the lock
  auto dummyA = std::dynamic_pointer_cast<Models::DummyTargetModel>(Dummy({-3, 0, 12}));
  auto dummyB = std::dynamic_pointer_cast<Models::DummyTargetModel>(Dummy({3, 0, 12}));
  ASSERT_NE(dummyA, nullptr);
  ASSERT_NE(dummyB, nullptr);
  auto* bow = ActionOf<TrainingRangedAttackAction>(*trainer);
  EXPECT_EQ(bow->Arrow->Name, "TrainingArrow");
  EXPECT_FLOAT_EQ(bow->MissOffset, 0.5f);
  EXPECT_GE(bow->AttackInterval, 2.5f);
  EXPECT_LE(bow->AttackInterval, 5.0f);

  std::shared_ptr<Models::ModelBase> arrow;
  // 400 steps are 8 s, more than the longest interval of 5 s plus the wind-up.
  for (int step = 0; step < 400 && !arrow; ++step) {
    StepPhysics(1);
    if (auto flying = FlyingArrows(); !flying.empty()) arrow = flying.front();
  }
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(dynamic_cast<Views::ArrowView*>(arrow->View())->Arrow->Name, "TrainingArrow");
  EXPECT_TRUE(bow->LockedModel == dummyA.get() || bow->LockedModel == dummyB.get()) << "the pick is locked";
  // Flying towards the picked dummy's head.
  const Engine::Vector3 head = bow->LockedModel->Transform()->Position() + Engine::Vector3(0, 1.6f, 0);
  const Engine::Vector3 velocity = BodyOf(*arrow)->Velocity;
  const Engine::Vector3 toHead = head - arrow->Transform()->Position();
  // Only the horizontal directions are compared, because the arc points the arrow above or below
  // the straight line. 0.99 allows about 8 degrees: room for the 0.5 of miss at 12 units, yet
  // tight enough to tell the dummies apart, which stand 28 degrees from each other.
  EXPECT_GT(glm::dot(glm::normalize(Engine::Vector3(velocity.x, 0, velocity.z)),
                     glm::normalize(Engine::Vector3(toHead.x, 0, toHead.z))),
            0.99f);

  // With every dummy down there is nothing to shoot at.
  Seconds(3.0);
  dummyA->IsDown = true;
  dummyB->IsDown = true;
  // The lock still holds the dummy picked earlier, so it is dropped along with the counter to make
  // the archer choose afresh.
  bow->LockedModel = nullptr;
  bow->HitCounter = 0.0f;
  // Longer than a full cycle of 5 s and a wind-up, so a shot would have come due.
  Seconds(8.0);
  EXPECT_TRUE(FlyingArrows().empty());
}

TEST_F(RangedAttackTest, ABurstArcherWithNoPlayerInTheLevelShootsNothing) {
  auto archer = Soldier(Side::Red, {0, 0, 0}, {"Game.AI.RangedIntervalAttackAction"});
  auto target = Soldier(Side::Blue, {0, 0, 12}, {"Game.AI.WaveAttackAction"});
  auto* bow = ActionOf<RangedIntervalAttackAction>(*archer);
  // Without a resume the burst archer stays silent, and the missing arrows would prove nothing.
  Game::Core::MessageBus::Publish(Game::AI::IntervalWaveResumeEvent());
  int windUps = 0;
  // 10 s stay inside the burst of 15 s and hold two of the slowest cycles of about 4 s.
  for (int step = 0; step < 10 * 50; ++step) {
    const bool windingUp = bow->IsAttacking();
    StepPhysics(1);
    // Counted by the end of each wind-up, since no arrow appears here to mark it.
    if (windingUp && !bow->IsAttacking()) ++windUps;
  }
  EXPECT_GE(windUps, 2) << "it aims and winds up at the soldier it locked";
  EXPECT_TRUE(FlyingArrows().empty()) << "but only ever shoots the player";
  EXPECT_FLOAT_EQ(target->Health(), 100.0f);
}

} // namespace
} // namespace Tests
