/*
 * Checks how targets lose health, break, score and recover: archery targets, barrels, gates and
 * dummies, and also gates placed by level markers. The fixture loads a level, gathers published
 * scores in Scores and makes a blue player to be credited with hits. The tests strike models
 * through ProcessDamage or Hit, then read their health, their views and Scores. Scores arrive over
 * the message bus, so the subscription has to exist before the first hit. Delayed changes, such as
 * a dummy standing up, need Seconds to move time on.
 */
#include "CombatTestKit.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/views/TargetViews.h"

#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using namespace Models;
using Engine::Vector3;

class TargetTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    LoadLevel();
    Game::Core::MessageBus::OnEvent<Game::Core::AddScoreEvent>()
        .Subscribe([this](const Game::Core::AddScoreEvent& e) { Scores.push_back(e.Score); })
        .AddTo(_subs);
    player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue, Vector3(0, 0, -20));
  }
  void TearDown() override {
    // Goes before the base teardown, so that a score published there no longer reaches the
    // handler, which captures this fixture.
    _subs.Dispose();
    CombatTest::TearDown();
  }
  std::shared_ptr<ArcheryTargetModel> Target(Side side, float health) {
    auto target =
        Make<ArcheryTargetModel>("Models.ArcheryTargetModel", "TestTarget", side, Vector3(0, 0, 10));
    // Replaces the template's health, so each test can choose how many points the target survives.
    target->SetHealth(health);
    return target;
  }
  // A point d away from the bull's-eye (which stands 1.5 above the target's origin).
  static Vector3 Off(float d) { return Vector3(d, 1.5f, 10.0f); }

  std::shared_ptr<PlayerModel> player;
  std::vector<float> Scores;

private:
  Engine::CompositeDisposable _subs;
};

TEST(ArcheryRingTest, PointsByDistanceFromTheCentre) {
  // An outer edge belongs to the next ring: 0.0899 is worth 10 but 0.09 only 8. The pairs pin the
  // edges at 0.09, 0.18, 0.42 and 0.55; the one between 6 and 4 is only shown to lie above 0.18
  // and no further out than 0.33.
  const struct {
    float D;
    int Points;
  } cases[] = {{0.0f, 10},   {0.0899f, 10}, {0.09f, 8},   {0.1799f, 8}, {0.18f, 6}, {0.33f, 4},
               {0.4199f, 4}, {0.42f, 2},    {0.5499f, 2}, {0.55f, 0},   {3.0f, 0}};
  for (const auto& c : cases) EXPECT_EQ(ArcheryTargetModel::RingPoints(c.D), c.Points) << c.D;
}

TEST_F(TargetTest, AnArcheryTargetTakesItsPointsTwiceAndScoresOnlyItsFirstHit) {
  auto target = Target(Side::Red, 100);
  // Neither the 999 nor the closing 7 counts, only the distance. At 0.05 the hit is worth 10, and
  // 100 less twice 10 leaves 80; at 0.2 it is worth 6, and 80 less 12 leaves 68.
  target->ProcessDamage(999, Off(0.05f), player, 7);
  EXPECT_FLOAT_EQ(target->Health(), 80.0f);
  target->ProcessDamage(999, Off(0.2f), player, 7);
  EXPECT_FLOAT_EQ(target->Health(), 68.0f);
  EXPECT_EQ(LabelOf(*target)->Damages, std::vector<float>({10.0f, 6.0f}));
  // The second hit still publishes a score, of 0. The label shows the points of each hit once, not
  // doubled.
  EXPECT_EQ(Scores, std::vector<float>({10.0f, 0.0f}));
  // A miss changes nothing.
  target->ProcessDamage(999, Off(0.6f), player, 7);
  EXPECT_FLOAT_EQ(target->Health(), 68.0f);
  EXPECT_EQ(Scores.size(), 2u);
}

TEST_F(TargetTest, AnArcheryTargetBrokenByItsPoints) {
  // Ten points taken twice use up exactly 20, so the target breaks on the second subtraction.
  auto target = Target(Side::Red, 20);
  int destructs = 0;
  auto sub = target->OnDestruct.Subscribe([&] { ++destructs; });
  target->ProcessDamage(1, Off(0.05f), player, 1);
  EXPECT_FLOAT_EQ(target->Health(), 0.0f);
  EXPECT_EQ(destructs, 1);
  EXPECT_EQ(LabelOf(*target)->Damages, std::vector<float>({10.0f}));
  EXPECT_EQ(Scores, std::vector<float>({10.0f}));

  // One whose first subtraction already empties it still breaks, once.
  auto weak = Target(Side::Neutral, 6);
  int weakDestructs = 0;
  auto sub2 = weak->OnDestruct.Subscribe([&] { ++weakDestructs; });
  weak->ProcessDamage(1, Off(0.0f), player, 1);
  EXPECT_FLOAT_EQ(weak->Health(), 0.0f);
  EXPECT_EQ(weakDestructs, 1);
  // The handlers write to the counters above by reference, so both subscriptions end while those
  // still exist.
  sub.Dispose();
  sub2.Dispose();
}

TEST_F(TargetTest, BarrelsChainInsideOnePublishAndSpareThePlayersFriends) {
  // The second barrel is 3 from the first, inside its range of 4, so it goes off too. The friend
  // stands about 1.4 from the first and 2.2 from the second, within reach of both, so only his
  // side can spare him. The far soldier is 17 from the nearest blast.
  auto first = Make<ExplosiveModel>("Models.ExplosiveModel", "TestBarrel", Side::Neutral, Vector3(0, 0, 0));
  auto second = Make<ExplosiveModel>("Models.ExplosiveModel", "TestBarrel", Side::Neutral, Vector3(3, 0, 0));
  auto enemy = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(6, 0, 0));
  auto friendly = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Blue, Vector3(1, 0, 1));
  auto far = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(20, 0, 0));

  // This listener subscribed after the barrels, so it hears a blast only once the barrels have:
  // the second barrel's blast, published while the first is being handled, reaches it first.
  std::vector<bool> reachesEnemy;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::TakeDamageEvent>().Subscribe(
      [&](const Game::Core::TakeDamageEvent& e) {
        reachesEnemy.push_back(std::find(e.Views.begin(), e.Views.end(), enemy->View()) != e.Views.end());
      });
  first->Hit(10, player, 1);
  // The enemy is out of the first barrel's range (6 > 4) but within the second's (3).
  EXPECT_EQ(reachesEnemy, std::vector<bool>({true, false}));
  EXPECT_FLOAT_EQ(second->Health(), 0.0f);
  EXPECT_FLOAT_EQ(enemy->Health(), 0.0f);
  EXPECT_FLOAT_EQ(friendly->Health(), 100.0f);
  EXPECT_FLOAT_EQ(far->Health(), 100.0f);
  EXPECT_TRUE(dynamic_cast<Views::StaticDestructibleView*>(second->View())->IsBroken());
  // The enemy's remaining health, scored at 5 times, for the player.
  EXPECT_EQ(Scores, std::vector<float>({500.0f}));
  sub.Dispose();
}

TEST_F(TargetTest, AReusedGateComesBackWholeWithItsPiecesInPlace) {
  auto gate = Make<StaticDestructibleModel>("Models.StaticDestructibleModel", "TestGate", Side::Neutral);
  auto* view = dynamic_cast<Views::StaticDestructibleView*>(gate->View());
  Engine::Transform* left = view->_brokenObject->GetTransform()->GetChild(0);
  Engine::Transform* right = view->_brokenObject->GetTransform()->GetChild(1);
  const Vector3 leftAt = left->LocalPosition();
  const Engine::Quaternion rightTurn = right->LocalRotation();
  gate->Hit(100, player, 1);
  EXPECT_TRUE(view->IsBroken());
  EXPECT_TRUE(view->_brokenObject->ActiveSelf());
  EXPECT_FALSE(view->_unbrokenObject->ActiveSelf());
  // The pieces fly apart.
  left->SetLocalPosition(Vector3(4, -1, 2));
  right->SetLocalRotation(Engine::Quat::Euler(80, 0, 0));
  left->GetGameObject()->GetComponent<Engine::Rigidbody>()->Velocity = Vector3(3, 0, 0);
  // Long enough for the broken gate to go back to the pool by itself; Allocate below must hand out
  // a released model.
  Seconds(6.5);
  ASSERT_FALSE(gate->IsInUse());

  gate->Allocate();
  EXPECT_FALSE(view->IsBroken());
  EXPECT_TRUE(view->_unbrokenObject->ActiveSelf());
  EXPECT_FALSE(view->_brokenObject->ActiveSelf());
  EXPECT_EQ(left->LocalPosition(), leftAt);
  // Measured as an angle, because a quaternion and its negative are the same rotation and would
  // not compare equal.
  EXPECT_NEAR(Engine::Quat::Angle(right->LocalRotation(), rightTurn), 0.0f, 1e-3f);
  EXPECT_EQ(left->GetGameObject()->GetComponent<Engine::Rigidbody>()->Velocity, Vector3(0.0f));
  EXPECT_FLOAT_EQ(gate->Health(), 100.0f);
  // The sunken view stands where it was made, too.
  EXPECT_FLOAT_EQ(gate->Transform()->LocalPosition().y, 0.0f);
}

TEST_F(TargetTest, ADummyFallsOnEveryHitAndStandsUpAfterItsResetTime) {
  auto dummy = Make<DummyTargetModel>("Models.DummyTargetModel", "TestDummy", Side::Red);
  auto* view = dynamic_cast<Views::DummyTargetView*>(dummy->View());
  EXPECT_FALSE(view->IsUp()); // down when made
  dummy->ProcessDamage(5, Vector3(0), player, 9);
  EXPECT_TRUE(dummy->IsDown);
  EXPECT_EQ(Scores, std::vector<float>({5.0f})); // always at 1
  Seconds(1.0);
  dummy->ProcessDamage(0, Vector3(0), player, 9); // no damage still knocks it down
  // The hit without damage restarted the wait. Now 3.9 s have passed since the first hit but 2.9 s
  // since the second, so the dummy is still down; 0.2 s more makes 3.1 and it is up. The reset
  // time therefore lies between 2.9 and 3.1 s from the latest hit.
  Seconds(2.9);
  EXPECT_TRUE(dummy->IsDown);
  Seconds(0.2);
  EXPECT_FALSE(dummy->IsDown);
  EXPECT_TRUE(view->IsUp());

  dummy->StayDown = true;
  dummy->ProcessDamage(5, Vector3(0), player, 1);
  // Well past the reset time, so only StayDown can be keeping it on the ground.
  Seconds(5.0);
  EXPECT_TRUE(dummy->IsDown);
  EXPECT_FALSE(view->IsUp());
}

TEST_F(TargetTest, AMarkersHealthReplacesTheTemplatesAndAMarkerWithoutOneKeepsIt) {
  LoadLevel(R"({"name": "Strong Gate", "position": [0, 0, 30], "components": [
                 {"type": "Game.Core.DestructibleModelAuthoring", "PoolableType": "Gate", "Side": "Red", "Health": 450}]},
               {"name": "Plain Gate", "position": [5, 0, 30], "components": [
                 {"type": "Game.Core.DestructibleModelAuthoring", "PoolableType": "Gate", "Side": "Red"}]})");
  std::vector<std::shared_ptr<StaticDestructibleModel>> gates;
  for (const auto& model : Core()->ModelRegistry())
    if (auto gate = std::dynamic_pointer_cast<StaticDestructibleModel>(model)) gates.push_back(gate);
  ASSERT_EQ(gates.size(), 2u);
  for (const auto& gate : gates) {
    // The markers stand at x = 0 and x = 5, so position tells the gates apart without relying on
    // their order in the registry.
    const bool strong = gate->Transform()->Position().x < 1.0f;
    SCOPED_TRACE(strong ? "strong" : "plain");
    EXPECT_EQ(gate->Side.Value(), Side::Red);
    EXPECT_FLOAT_EQ(gate->Health(), strong ? 450.0f : 100.0f);
    // The maximum has to follow the marker as well, not just the current health.
    EXPECT_FLOAT_EQ(gate->DestructibleView()->MaxHealth, strong ? 450.0f : 100.0f);
    gate->Heal(1000);
    gate->Hit(1, nullptr, 1);
    EXPECT_FLOAT_EQ(gate->Health(), strong ? 450.0f : 100.0f);
  }
}

} // namespace
} // namespace Tests
