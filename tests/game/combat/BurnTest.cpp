/*
 * Checks how burn effects hurt a model over time, started either by a fire arrow striking a hit
 * zone or by adding the effect directly. Each test makes its models in a freshly loaded level,
 * starts the burn, steps game time with Seconds and compares health with hand-counted beats. Beats
 * come one second apart, so the waits are chosen to read after one beat and before the next.
 */
#include "CombatTestKit.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/effects/BurnEffect.h"
#include "game/views/HumanView.h"
#include "game/world/DestructibleElement.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Models::HumanModel;
using Models::PlayerModel;
using Models::Side;

class BurnTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    LoadLevel();
  }
  // Picks a hit zone by its place in the view's element list; the index is not checked, so it must
  // exist in the template.
  static ViewHelpers::DestructibleElement* Zone(const Models::DestructibleModel& model, size_t index) {
    return model.DestructibleView()->Elements[index].Get();
  }
  static bool Burning(const Models::DestructibleModel& model) {
    return model.DestructibleView()->BurningParticle->ActiveSelf();
  }
};

// The arrow itself takes 20 of the soldier's 100 health, then five beats take 10 each: 80, 70, 60,
// 50, 40, 30.
TEST_F(BurnTest, AFireArrowHitsOnceAndThenBurnsFiveTimesAtOneSecondBeats) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Neutral);
  Items::Arrow fire("FireArrow", 1, 2);
  Zone(*soldier, 1)->TakeDamage(Engine::Vector3(0, 1, 0), &fire, nullptr);
  EXPECT_FLOAT_EQ(soldier->Health(), 80.0f);
  EXPECT_TRUE(Burning(*soldier));
  ASSERT_EQ(soldier->Effects().size(), 1u);

  const float expected[] = {70, 60, 50, 40, 30};
  // Half a second moves the readings to mid-beat: the loop reads at 0.5 and 1.5 s, then at 1.5 and
  // 2.5 s, and so on to 5.5 s.
  Seconds(0.5);
  for (float health : expected) {
    EXPECT_FLOAT_EQ(soldier->Health(), health + 10.0f);
    Seconds(1.0);
    EXPECT_FLOAT_EQ(soldier->Health(), health);
  }
  EXPECT_FALSE(Burning(*soldier));
  EXPECT_TRUE(soldier->Effects().empty());
  EXPECT_FALSE(soldier->HasEffects());
  // Three more seconds would show a sixth beat if the burn had not ended.
  Seconds(3.0);
  EXPECT_FLOAT_EQ(soldier->Health(), 30.0f);
}

TEST_F(BurnTest, AFireArrowOnAZoneWithoutAFireEntryNeitherDamagesNorBurns) {
  auto gate = Make<Models::DestructibleModel>("Models.StaticDestructibleModel", "TestGate", Side::Neutral);
  Items::Arrow fire("FireArrow", 1, 2);
  Items::Arrow standard("StandartArrow", 1, 0);
  Zone(*gate, 0)->TakeDamage(Engine::Vector3(0), &fire, nullptr);
  Zone(*gate, 0)->TakeDamage(Engine::Vector3(0), &standard, nullptr);
  EXPECT_FLOAT_EQ(gate->Health(), 100.0f);
  EXPECT_TRUE(gate->Effects().empty());
}

TEST_F(BurnTest, TwoBurnsAddedApartShareTheBeatsOfTheFirst) {
  // The player model has room for every hit (200 health), so the beat arithmetic shows whole.
  auto target = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto first = std::make_shared<Game::Effects::BurnEffect>(10.0f, 5, 5.0f);
  auto second = std::make_shared<Game::Effects::BurnEffect>(10.0f, 5, 5.0f);
  target->AddEffect(first, nullptr);
  // The second burn starts at 1.5 s, halfway between beats, yet it hits at 2, 3, 4, 5 and 6 s on
  // the first one's clock rather than from 2.5 s.
  Seconds(1.5);
  target->AddEffect(second, nullptr);
  EXPECT_TRUE(Burning(*target));
  EXPECT_FLOAT_EQ(target->Health(), 190.0f); // beat 1: the first only
  // Beats 2 to 5: both burns.
  for (int beat = 2; beat <= 5; ++beat) {
    Seconds(1.0);
    // Beat 2 gives 190 - 20 = 170 and beat 5 gives 190 - 80 = 110.
    EXPECT_FLOAT_EQ(target->Health(), 190.0f - 20.0f * static_cast<float>(beat - 1)) << "beat " << beat;
  }
  EXPECT_TRUE(first->IsCompleted);
  EXPECT_FALSE(second->IsCompleted);
  // The first burn's end switched the display off although the second still runs.
  EXPECT_FALSE(Burning(*target));
  Seconds(1.0);
  EXPECT_FLOAT_EQ(target->Health(), 100.0f); // beat 6: the second's last hit
  EXPECT_TRUE(second->IsCompleted);
  EXPECT_TRUE(target->Effects().empty());
}

TEST_F(BurnTest, AddingTheSameEffectAgainExtendsIt) {
  auto target = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto burn = std::make_shared<Game::Effects::BurnEffect>(10.0f, 5, 2.0f);
  target->AddEffect(burn, nullptr);
  // The same object goes in twice, so the list keeps one entry and the duration grows from 2 to 4
  // s; four beats of 10 then take 200 down to 160.
  target->AddEffect(burn, nullptr);
  EXPECT_EQ(target->Effects().size(), 1u);
  EXPECT_FLOAT_EQ(burn->Duration, 4.0f);
  Seconds(4.5);
  EXPECT_FLOAT_EQ(target->Health(), 160.0f);
  EXPECT_TRUE(target->Effects().empty());
}

TEST_F(BurnTest, AKilledBurningSoldierIsNotHitAgain) {
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  std::vector<float> scores;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::AddScoreEvent>().Subscribe(
      [&](const Game::Core::AddScoreEvent& e) { scores.push_back(e.Score); });
  Items::Arrow fire("FireArrow", 1, 2);
  Zone(*soldier, 1)->TakeDamage(Engine::Vector3(0, 1, 0), &fire, player);
  Seconds(1.1);
  // The player's burn scores every beat: 10 damage at 5 times.
  ASSERT_EQ(scores.size(), 2u);
  EXPECT_FLOAT_EQ(scores[0], 20.0f);
  EXPECT_FLOAT_EQ(scores[1], 50.0f);
  soldier->Hit(500, player, 1);
  EXPECT_FALSE(Burning(*soldier));
  // Counted after the kill, because the killing hit may publish a score of its own; a later burn
  // beat would raise the count.
  const size_t afterKill = scores.size();
  Seconds(3.0);
  EXPECT_EQ(scores.size(), afterKill);
  EXPECT_FLOAT_EQ(soldier->Health(), 0.0f);
  sub.Dispose();
}

TEST_F(BurnTest, ThreeFireArrowsBurnSideBySide) {
  auto target = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  for (int i = 0; i < 3; ++i)
    target->AddEffect(std::make_shared<Game::Effects::BurnEffect>(10.0f, 5, 5.0f), nullptr);
  // Three separate effects are not merged: each beat takes 3 x 10.
  Seconds(1.01);
  EXPECT_FLOAT_EQ(target->Health(), 170.0f);
  Seconds(1.0);
  EXPECT_FLOAT_EQ(target->Health(), 140.0f);
}

} // namespace
} // namespace Tests
