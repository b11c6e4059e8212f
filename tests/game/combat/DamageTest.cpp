/*
 * Checks what a blow does to a model: its health and destruction, the number on its label, the
 * score it earns, the hurt pause, and the sinking body's way back to the pool. The tests make
 * soldiers, and a player where needed, from templates, strike them directly or by an event on the
 * MessageBus, and let game time run where a delay matters. The fixture loads the level first and
 * gathers published scores in `Scores`, which the tables empty before each case. A TestSoldier
 * starts with 100 health, the base of the numbers below.
 */
#include "CombatTestKit.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/views/HumanView.h"

#include "engine/core/Transform.h"

#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <optional>

namespace Tests {
namespace {

using Models::HumanModel;
using Models::PlayerModel;
using Models::Side;

class DamageTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    LoadLevel();
    Game::Core::MessageBus::OnEvent<Game::Core::AddScoreEvent>()
        .Subscribe([this](const Game::Core::AddScoreEvent& e) { Scores.push_back(e); })
        .AddTo(_subs);
  }
  void TearDown() override {
    // The listener writes into this fixture, so it is cut off before the base class takes the
    // level down and before the fixture is gone.
    _subs.Dispose();
    CombatTest::TearDown();
  }

  std::vector<Game::Core::AddScoreEvent> Scores;

private:
  Engine::CompositeDisposable _subs;
};

enum class Dealer { Player, RedSoldier, BlueSoldier, Nobody };

struct DamageCase {
  const char* Name;
  Dealer Owner;
  float OwnerMultiplier;
  Side TargetSide;
  float StartHealth;
  float Damage;
  int ScoreMult;
  float HealthAfter;
  std::optional<float> Number; // the damage number shown, if any
  // Health dealt times ScoreMult. Empty means that no event may be published at all, which is not
  // the same as a score of 0.
  std::optional<float> Score;  // the AddScoreEvent score, if one is published
  int Destructs;
};

// The damage times the owner's multiplier is cut to the health left, and that is what is dealt: 50
// x 1.5 = 75 against 30 health deals 30 and scores 30 x 2 = 60. In these cases a number appears
// when the player strikes or the target is Blue, and a score is published when a living Red target
// is hit, even by another Red soldier or by nobody.
TEST_F(DamageTest, HitsFollowTheMultiplierClampSideAndNumberRules) {
  const DamageCase cases[] = {
      // The player's multiplier grows the blow; only the health left is dealt and scored.
      {"player kills with multiplier", Dealer::Player, 1.5f, Side::Red, 30, 50, 2, 0, 30.0f, 60.0f, 1},
      {"player wounds", Dealer::Player, 1.0f, Side::Red, 100, 40, 3, 60, 40.0f, 120.0f, 0},
      {"neutral target earns nothing", Dealer::Player, 1.0f, Side::Neutral, 100, 40, 3, 60, 40.0f,
       std::nullopt, 0},
      {"friend hit by an enemy shows a number", Dealer::RedSoldier, 1.0f, Side::Blue, 100, 25, 1, 75, 25.0f,
       std::nullopt, 0},
      {"enemy hit by an enemy shows none", Dealer::RedSoldier, 1.0f, Side::Red, 100, 25, 1, 75, std::nullopt,
       25.0f, 0},
      {"friend hit by a friend shows a number", Dealer::BlueSoldier, 2.0f, Side::Blue, 100, 10, 1, 80, 20.0f,
       std::nullopt, 0},
      {"ownerless hit is unmultiplied", Dealer::Nobody, 1.0f, Side::Red, 100, 30, 5, 70, std::nullopt, 150.0f,
       0},
      {"dead model takes nothing", Dealer::Player, 1.0f, Side::Red, 0, 30, 5, 0, std::nullopt, std::nullopt,
       0},
  };
  for (const DamageCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Scores.clear();
    auto target = Make<HumanModel>("Models.HumanModel", "TestSoldier", c.TargetSide);
    ASSERT_NE(target, nullptr);
    // Health is set before OnDestruct is subscribed, so the counter sees the blow alone, even in
    // the case that starts at 0.
    target->SetHealth(c.StartHealth);
    int destructs = 0;
    auto sub = target->OnDestruct.Subscribe([&] { ++destructs; });

    std::shared_ptr<Models::DestructibleModel> owner;
    switch (c.Owner) {
    case Dealer::Player:
      owner = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
      break;
    case Dealer::RedSoldier:
      owner = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
      break;
    case Dealer::BlueSoldier:
      owner = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Blue);
      break;
    case Dealer::Nobody:
      break;
    }
    if (owner) owner->DamageMultiplier = c.OwnerMultiplier;

    target->ProcessDamage(c.Damage, Engine::Vector3(1, 2, 3), owner, c.ScoreMult);

    EXPECT_FLOAT_EQ(target->Health(), c.HealthAfter);
    EXPECT_EQ(destructs, c.Destructs);
    RecordingLabel* label = LabelOf(*target);
    ASSERT_NE(label, nullptr);
    if (c.Number) {
      ASSERT_EQ(label->Damages.size(), 1u);
      EXPECT_FLOAT_EQ(label->Damages[0], *c.Number);
    } else {
      EXPECT_TRUE(label->Damages.empty());
    }
    if (c.Score) {
      ASSERT_EQ(Scores.size(), 1u);
      EXPECT_FLOAT_EQ(Scores[0].Score, *c.Score);
      EXPECT_EQ(Scores[0].Owner, std::static_pointer_cast<Models::Entity>(owner));
    } else {
      EXPECT_TRUE(Scores.empty());
    }
    // The callback refers to this pass's `destructs`, while the target can live on in the level,
    // so the two are parted before the counter goes out of scope.
    sub.Dispose();
  }
}

TEST_F(DamageTest, AKillDestructsOnceAndLaterHitsAreIgnored) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  int destructs = 0;
  auto sub = soldier->OnDestruct.Subscribe([&] { ++destructs; });
  // 500 against 100 health is cut to 100, the one number the label may hold. The next two hits
  // find a dead soldier and must add no destruct, score or number, with an owner or without.
  soldier->Hit(500, player, 1);
  soldier->Hit(500, player, 1);
  soldier->Hit(1, nullptr, 1);
  EXPECT_EQ(destructs, 1);
  EXPECT_EQ(Scores.size(), 1u);
  EXPECT_EQ(LabelOf(*soldier)->Damages, std::vector<float>({100.0f}));
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Death);
  EXPECT_FALSE(soldier->Agent()->IsActive());
  sub.Dispose();
}

TEST_F(DamageTest, HealHasNoCeilingButTheNextHitClampsToTheViewMaximum) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  soldier->Heal(50);
  EXPECT_FLOAT_EQ(soldier->Health(), 150.0f);
  // 150 - 1 = 149 is still above the view's maximum of 100, so the result is cut to 100. A cut
  // made before the subtraction would leave 99.
  soldier->Hit(1, nullptr, 1);
  EXPECT_FLOAT_EQ(soldier->Health(), 100.0f);
}

TEST_F(DamageTest, HealthChangesReachTheLabelAndTheLabelHidesAtDeath) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  RecordingLabel* label = LabelOf(*soldier);
  ASSERT_NE(label, nullptr);
  EXPECT_FLOAT_EQ(label->MaxHealth, 100.0f);
  EXPECT_EQ(label->Schemes.back(), Side::Red);
  EXPECT_TRUE(label->GetGameObject()->ActiveSelf());
  soldier->Hit(30, nullptr, 1);
  EXPECT_FLOAT_EQ(label->Healths.back(), 70.0f);
  soldier->Hit(70, nullptr, 1);
  EXPECT_FLOAT_EQ(label->Healths.back(), 0.0f);
  EXPECT_FALSE(label->GetGameObject()->ActiveSelf());
}

TEST_F(DamageTest, AFriendHidesItsLabelMarker) {
  auto friendly = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Neutral);
  RecordingLabel* label = LabelOf(*friendly);
  // The soldier was made Neutral so that turning Blue is a real change of side. The flag is raised
  // by hand here, so it can be false at the end only if that change cleared it.
  label->IndicatorShown = true;
  friendly->Side.Value(Side::Blue);
  EXPECT_FALSE(label->IndicatorShown);
  EXPECT_EQ(label->Schemes.back(), Side::Blue);
}

// ---- The area blow ---------------------------------------------------------------------------

struct BlowCase {
  const char* Name;
  bool Listed;
  // UnregisteredOwner is a model that exists but was not made through the game core, in contrast
  // to NoOwner, which leaves the event's owner unset.
  enum { PlayerOwner, RedOwner, NoOwner, UnregisteredOwner } Owner;
  Side TargetSide;
  bool Hit;
};

TEST_F(DamageTest, TakeDamageEventHitsListedViewsOfAnotherSide) {
  const BlowCase cases[] = {
      {"listed enemy of the player", true, BlowCase::PlayerOwner, Side::Red, true},
      {"listed friend of the player", true, BlowCase::PlayerOwner, Side::Blue, false},
      {"not listed", false, BlowCase::PlayerOwner, Side::Red, false},
      {"same side as a red owner", true, BlowCase::RedOwner, Side::Red, false},
      {"blue target of a red owner", true, BlowCase::RedOwner, Side::Blue, true},
      {"no owner spares nobody", true, BlowCase::NoOwner, Side::Blue, true},
      {"unregistered owner spares nobody", true, BlowCase::UnregisteredOwner, Side::Red, true},
  };
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto redOwner = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  auto stranger = std::make_shared<Models::HumanModel>();
  for (const BlowCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Scores.clear();
    auto target = Make<HumanModel>("Models.HumanModel", "TestSoldier", c.TargetSide);
    Game::Core::TakeDamageEvent blow;
    blow.Damage = 40;
    blow.ScoreMultiplier = 5;
    if (c.Listed) blow.Views.push_back(target->View());
    // A further entry beside the target's, so the list is not empty in the case where the target
    // is missing from it.
    blow.Views.push_back(redOwner->View() == target->View() ? nullptr : player->View());
    switch (c.Owner) {
    case BlowCase::PlayerOwner:
      blow.Owner = player;
      break;
    case BlowCase::RedOwner:
      blow.Owner = redOwner;
      break;
    case BlowCase::NoOwner:
      break;
    case BlowCase::UnregisteredOwner:
      blow.Owner = stranger;
      break;
    }
    Game::Core::MessageBus::Publish(blow);
    EXPECT_FLOAT_EQ(target->Health(), c.Hit ? 60.0f : 100.0f);
  }
}

// ---- Hurt reactions --------------------------------------------------------------------------

TEST_F(DamageTest, TwoQuickHitsMakeOneHurtPauseThatEndsHalfASecondAfterTheFirst) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  soldier->Hit(10, nullptr, 1);
  EXPECT_FALSE(soldier->Agent()->IsActive());
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Hit);
  Seconds(0.2);
  soldier->Hit(10, nullptr, 1);
  // Brings the time to 0.46 s after the first hit, and the next step to 0.52 s. The pause ends at
  // 0.5 s, between the two; had the second hit at 0.2 s begun it anew, it would last until 0.7 s.
  Seconds(0.26);
  EXPECT_FALSE(soldier->Agent()->IsActive());
  Seconds(0.06);
  EXPECT_TRUE(soldier->Agent()->IsActive());
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Idle);
  EXPECT_FALSE(soldier->IsHurt());
}

TEST_F(DamageTest, ASoldierKilledWhileHurtStaysDead) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  soldier->Hit(10, nullptr, 1);
  Seconds(0.1);
  soldier->Hit(200, nullptr, 1);
  // Runs well past the 0.5 s at which the pause from the first hit would have ended. That end must
  // not wake the agent or put a dead soldier back to Idle.
  Seconds(1.0);
  EXPECT_FALSE(soldier->Agent()->IsActive());
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Death);
}

TEST_F(DamageTest, AFallZoneKillsTheLivingSoldierItNamesForThePlayer) {
  auto player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue);
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  auto other = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red);
  // The soldiers' bodies, as their templates give them: carried by the agent until a fall.
  Engine::Rigidbody* bodies[2] = {};
  for (size_t i = 0; i < 2; ++i) {
    auto* view = (i == 0 ? soldier : other)->HumanView();
    // The body is added after the view was made, so the view has to be bound once more to find it.
    // Both soldiers then start out carried, and the fall must release just the one it names.
    bodies[i] = view->GetGameObject()->AddComponent<Engine::Rigidbody>();
    view->Bind(i == 0 ? soldier : other); // looks its body up again
    view->SetPhysicsDriven(false);
  }
  Game::Core::FallTriggerEvent fall;
  fall.View = soldier->View();
  Game::Core::MessageBus::Publish(fall);
  // The body that fell is physics' now, so it drops off the ledge; the other stays carried.
  EXPECT_TRUE(bodies[0]->UseGravity);
  EXPECT_FALSE(bodies[0]->IsKinematic);
  EXPECT_FALSE(bodies[1]->UseGravity);
  EXPECT_TRUE(bodies[1]->IsKinematic);
  EXPECT_FLOAT_EQ(soldier->Health(), 0.0f);
  EXPECT_FLOAT_EQ(other->Health(), 100.0f);
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Fall);
  EXPECT_FALSE(soldier->Agent()->IsActive());
  ASSERT_EQ(Scores.size(), 1u);
  EXPECT_FLOAT_EQ(Scores[0].Score, 500.0f);
  EXPECT_EQ(Scores[0].Owner, std::static_pointer_cast<Models::Entity>(player));
  // Again while dead: nothing more.
  Game::Core::MessageBus::Publish(fall);
  EXPECT_EQ(Scores.size(), 1u);
}

TEST_F(DamageTest, ADestroyedSoldierSinksAfterThreeSecondsAndReturnsToThePoolAfterSix) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Engine::Vector3(0, 0, 5));
  soldier->Hit(100, nullptr, 1);
  // The waits fall on either side of both deadlines: at 2.9 s the body has not moved, at 4.5 s it
  // is below the ground and still in use, and at 6.1 s it is back in the pool, Neutral and
  // inactive.
  Seconds(2.9);
  EXPECT_FLOAT_EQ(soldier->Transform()->Position().y, 0.0f);
  Seconds(1.6);
  EXPECT_LT(soldier->Transform()->Position().y, 0.0f);
  EXPECT_TRUE(soldier->IsInUse());
  Seconds(1.6);
  EXPECT_FALSE(soldier->IsInUse());
  EXPECT_EQ(soldier->Side.Value(), Side::Neutral);
  EXPECT_FALSE(soldier->View()->GetGameObject()->ActiveSelf());
}

} // namespace
} // namespace Tests

namespace Tests {
namespace {

// The sink keeps its callback on the view, which a pooled soldier takes into its next life: a sink
// cut short by the soldier's return to the pool must never release it once it is back in play, and
// the next fall sinks and returns it as the first would have.
TEST_F(DamageTest, ASinkCutShortByThePoolDoesNotFollowTheSoldierIntoItsNextLife) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Engine::Vector3(0, 0, 5));
  soldier->Hit(100, nullptr, 1);
  // Lands between the start of the sink at 3 s and its end at 6 s, so the Release below cuts it
  // short.
  Seconds(3.5);
  ASSERT_LT(soldier->Transform()->Position().y, 0.0f) << "sinking";
  soldier->Release();
  soldier->Allocate();
  soldier->Side.Value(Side::Red);
  ASSERT_TRUE(soldier->IsInUse());
  EXPECT_GT(soldier->Health(), 0.0f);
  // Reaches 7.5 s after the kill, past the 6 s at which the first sink would have returned the
  // soldier.
  Seconds(4.0);
  EXPECT_TRUE(soldier->IsInUse()) << "the first sink's end reached the reused soldier";

  soldier->Hit(1000, nullptr, 1);
  // The second death is timed afresh: the soldier is still in use after 5 s and returned by 6.2 s.
  Seconds(5.0);
  EXPECT_TRUE(soldier->IsInUse());
  Seconds(1.2);
  EXPECT_FALSE(soldier->IsInUse());
}

} // namespace
} // namespace Tests
