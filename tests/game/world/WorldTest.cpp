/*
 * Checks the world's interactive pieces: hit zones, transitions, doors, triggers, traps, bow sway
 * and the list of heads. Each test builds its objects in code in an empty scene, then drives them
 * by calling a handler directly, publishing on the message bus or stepping frames. Results are
 * read from the component itself or collected by subscriptions that write into local variables, so
 * those subscriptions are disposed before the test ends. Where time matters, frames last 1/60 s,
 * and the frame counts are chosen against the durations under test.
 */
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/effects/BurnEffect.h"
#include "game/views/ArrowView.h"
#include "game/views/TriggerView.h"
#include "game/world/DestructibleElement.h"
#include "game/world/Door.h"
#include "game/world/EventTransitionHelper.h"
#include "game/world/Motions.h"
#include "game/world/Triggers.h"

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"

#include "support/EngineTest.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <random>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using ViewHelpers::DamageMaskItem;

// The message bus is reached through static calls and so outlives a single test; it is cleared
// before and after each one so that nothing carries over to the next.
class WorldTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Game::Core::MessageBus::Clear();
    LoadSceneFromJson("World", R"({"objects": []})");
  }
  void TearDown() override {
    Game::Core::MessageBus::Clear();
    EngineTest::TearDown();
  }
};

// One row of the hit zone table. An empty Damages means that the hit must raise no OnDamage at
// all, and Burns asks for exactly one burn effect.
struct ZoneCase {
  const char* Name;
  std::vector<DamageMaskItem> Mask;
  const char* Arrow;
  std::vector<float> Damages; // OnDamage values raised
  bool Burns;
};

TEST_F(WorldTest, AHitZoneDealsTheFirstEntryForTheArrowKindAndFireBurns) {
  // The rows pin down the lookup. A fire arrow without a fire entry neither hurts nor burns, an
  // unknown name does not fall back to the standard entry, and of two entries for one kind only
  // the first counts, giving 60 and not 5 or 65.
  const ZoneCase cases[] = {
      {"kind not listed", {{PoolableType::HeavyArrow, 60}}, "StandartArrow", {}, false},
      {"fire without a fire entry", {{PoolableType::StandartArrow, 40}}, "FireArrow", {}, false},
      {"fire with an entry", {{PoolableType::FireArrow, 20}}, "FireArrow", {20.0f}, true},
      {"the first of two entries",
       {{PoolableType::HeavyArrow, 60}, {PoolableType::HeavyArrow, 5}},
       "HeavyArrow",
       {60.0f},
       false},
      {"an unknown arrow name", {{PoolableType::StandartArrow, 40}}, "Longbow", {}, false},
  };
  for (const ZoneCase& c : cases) {
    SCOPED_TRACE(c.Name);
    auto* zone = Engine::GameObject::Create("Zone")->AddComponent<ViewHelpers::DestructibleElement>();
    zone->DamageMaskItems = c.Mask;
    zone->ScoreMultiplier = 4;
    std::vector<float> damages;
    std::vector<std::shared_ptr<Game::Effects::Effect>> effects;
    // Both handlers append to this one list, which is what lets the test compare the order of the
    // two events.
    std::vector<std::string> order;
    auto a = zone->OnDamage.Subscribe([&](const ViewHelpers::DamageReport& r) {
      damages.push_back(r.Damage);
      EXPECT_EQ(r.ScoreMultiplier, 4);
      EXPECT_EQ(r.Position, Engine::Vector3(1, 2, 3));
      order.push_back("damage");
    });
    auto b = zone->OnAddEffect.Subscribe([&](const ViewHelpers::EffectReport& r) {
      effects.push_back(r.Effect);
      order.push_back("effect");
    });
    Items::Arrow arrow(c.Arrow, 1, 0);
    zone->TakeDamage(Engine::Vector3(1, 2, 3), &arrow, nullptr);
    EXPECT_EQ(damages, c.Damages);
    // Must stop the test on a mismatch, since effects[0] is read next.
    ASSERT_EQ(effects.size(), c.Burns ? 1u : 0u);
    if (c.Burns) {
      auto* burn = dynamic_cast<Game::Effects::BurnEffect*>(effects[0].get());
      ASSERT_NE(burn, nullptr);
      // The burn carries its own numbers: 10 damage and a multiplier of 5, although the zone's
      // entry says 20 and its multiplier is 4.
      EXPECT_FLOAT_EQ(burn->Damage, 10.0f);
      EXPECT_EQ(burn->ScoreMult, 5);
      EXPECT_FLOAT_EQ(burn->Duration, 5.0f);
      EXPECT_EQ(order, std::vector<std::string>({"damage", "effect"}));
    }
    // The handlers hold references to this round's local lists, so they must be gone before the
    // next round starts.
    a.Dispose();
    b.Dispose();
  }
}

TEST_F(WorldTest, ATransitionMovesOnlyTheHelperNamedExactly) {
  auto* mover = Engine::GameObject::Create("Bridge")->AddComponent<ViewHelpers::EventTransitionHelper>();
  mover->_transitionHelperID = "Bridge";
  mover->_targetPosition = Engine::Vector3(0, 5, 0);
  mover->_targetRotation = Engine::Vector3(0, 90, 0);
  mover->_duration = 1.0f;
  StepFrames(1);
  Game::Core::TransitionEvent e;
  // Differs from the helper's ID only in case. The 90 frames that follow are 1.5 s, longer than
  // the 1 s move, so a wrong match would have carried the bridge all the way.
  e.TransitionHelperID = "bridge";
  Game::Core::MessageBus::Publish(e);
  StepFrames(90);
  EXPECT_EQ(mover->GetTransform()->Position(), Engine::Vector3(0.0f));
  e.TransitionHelperID = "Bridge";
  Game::Core::MessageBus::Publish(e);
  StepFrames(90);
  EXPECT_NEAR(glm::distance(mover->GetTransform()->Position(), Engine::Vector3(0, 5, 0)), 0.0f, 1e-3f);
  // Compares the rotations by the angle between them, because different Euler angles can describe
  // the same rotation.
  EXPECT_NEAR(Engine::Quat::Angle(mover->GetTransform()->Rotation(), Engine::Quat::Euler(0, 90, 0)), 0.0f,
              0.1f);
}

TEST_F(WorldTest, ADoorSwingsOpenHoldsAndCloses) {
  auto* door = Engine::GameObject::Create("Door")->AddComponent<ViewHelpers::Door>();
  door->OpenDoor();
  StepFrames(60); // 1 s
  EXPECT_NEAR(door->GetTransform()->LocalEulerAngles().y, 90.0f, 0.5f);
  StepFrames(120); // held for 2 s
  EXPECT_NEAR(door->GetTransform()->LocalEulerAngles().y, 90.0f, 0.5f);
  // 65 frames are a little over the second needed to close, which leaves a margin for frame
  // rounding.
  StepFrames(65);
  const float y = door->GetTransform()->LocalEulerAngles().y;
  // A closed door may end a hair below zero, which reads as an angle just under 360, so both sides
  // of zero are accepted.
  EXPECT_TRUE(y < 0.5f || y > 359.5f) << y;
}

class TrainingArrowFixture : public WorldTest {
protected:
  // Builds an object whose view holds an arrow of the given kind. It has no collider: the tests
  // add one and pass it straight to the trigger handler, so no physics step is needed.
  Engine::GameObject* ArrowObject(const char* kind) {
    auto* go = Engine::GameObject::Create(kind);
    go->AddComponent<Views::ArrowView>()->Arrow = std::make_shared<Items::Arrow>(kind, 1, 0);
    return go;
  }
};

TEST_F(TrainingArrowFixture, OnlyATrainingArrowCountsAsDodged) {
  int dodges = 0;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::DodgeSuccessEvent>().Subscribe(
      [&](const Game::Core::DodgeSuccessEvent&) { ++dodges; });
  auto* counter = Engine::GameObject::Create("Counter")->AddComponent<ViewHelpers::DodgeCounter>();
  auto* training = ArrowObject("TrainingArrow")->AddComponent<Engine::BoxCollider>();
  auto* standard = ArrowObject("StandartArrow")->AddComponent<Engine::BoxCollider>();
  // The standard arrow goes first, so the single dodge counted later can only come from the
  // training arrow.
  counter->OnTriggerEnter(standard);
  EXPECT_EQ(dodges, 0);
  counter->OnTriggerEnter(training);
  EXPECT_EQ(dodges, 1);
  sub.Dispose();
}

TEST_F(TrainingArrowFixture, AFallZoneNamesTheViewAboveAHitZoneEveryStep) {
  std::vector<Views::ViewBase*> fallen;
  auto sub = Game::Core::MessageBus::OnEvent<Game::Core::FallTriggerEvent>().Subscribe(
      [&](const Game::Core::FallTriggerEvent& e) { fallen.push_back(e.View); });
  auto* unit = Engine::GameObject::Create("Unit");
  auto* view = unit->AddComponent<Views::ArrowView>(); // any view will do
  auto* limb = Engine::GameObject::Create("Limb");
  limb->GetTransform()->SetParent(unit->GetTransform());
  limb->AddComponent<ViewHelpers::DestructibleElement>();
  auto* limbCollider = limb->AddComponent<Engine::BoxCollider>();
  auto* rock = Engine::GameObject::Create("Rock")->AddComponent<Engine::BoxCollider>();
  auto* zone = Engine::GameObject::Create("Ledge")->AddComponent<ViewHelpers::FallTrigger>();
  // The rock has neither a view nor a hit zone, so it must add nothing to the list.
  zone->OnTriggerStay(rock);
  zone->OnTriggerStay(limbCollider);
  zone->OnTriggerStay(limbCollider);
  // The collider sits on the limb and the view on its parent, so the zone has to look upwards to
  // find it. Two calls give two entries: the zone does not remember whom it has already reported.
  EXPECT_EQ(fallen, std::vector<Views::ViewBase*>({view, view}));
  sub.Dispose();
}

TEST_F(TrainingArrowFixture, ATrapSetOffIgnoresASecondArrowUntilItReArms) {
  auto* trap = Engine::GameObject::Create("Trap")->AddComponent<Views::TriggerView>();
  StepFrames(1);
  auto* first = ArrowObject("StandartArrow")->AddComponent<Engine::BoxCollider>();
  auto* stone = Engine::GameObject::Create("Stone")->AddComponent<Engine::BoxCollider>();
  trap->OnTriggerEnter(stone);
  EXPECT_FALSE(trap->IsSetOff());
  trap->OnTriggerEnter(first);
  EXPECT_TRUE(trap->IsSetOff());
  auto* second = ArrowObject("FireArrow")->AddComponent<Engine::BoxCollider>();
  trap->OnTriggerEnter(second);
  EXPECT_EQ(trap->SetOffCount(), 1);
  // Without an animation there is no "Reset" state to wait in: it re-arms after the frame.
  StepFrames(2);
  EXPECT_FALSE(trap->IsSetOff());
  // The same arrow that was ignored before now counts, so it was the trap's state that turned it
  // away and not the kind of arrow.
  trap->OnTriggerEnter(second);
  EXPECT_EQ(trap->SetOffCount(), 2);
}

TEST_F(WorldTest, TheSwayShrinksAsTheBowIsDrawn) {
  auto* breathe = Engine::GameObject::Create("Rig")->AddComponent<ViewHelpers::Breathe>();
  // Both curves hold a single value from 0 to 1, so the difference between the two peaks comes
  // from the draw amount alone.
  breathe->_amountCurve.SetKeys({{0.0f, 1.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f, 0.0f}});
  breathe->_periodCurve.SetKeys({{0.0f, 0.01f, 0.0f, 0.0f}, {1.0f, 0.01f, 0.0f, 0.0f}});
  float relaxed = 0.0f, drawn = 0.0f;
  for (int i = 0; i < 200; ++i) {
    const double t = i * 0.05;
    breathe->SetAmount(0.0f);
    // The largest of 200 samples stands in for the peak of the swing. Samples can miss the exact
    // top, hence the tolerance of 0.05.
    relaxed = std::max(relaxed, std::abs(breathe->Sway(t, false).x));
    breathe->SetAmount(1.0f);
    drawn = std::max(drawn, std::abs(breathe->Sway(t, false).x));
  }
  // Amplitudes: 0.5 relaxed, 0.1 drawn; the pitch swings by 3 times the amplitude.
  EXPECT_NEAR(relaxed, 1.5f, 0.05f);
  EXPECT_NEAR(drawn, 0.3f, 0.05f);
  breathe->UseHorizontalMovement = false;
  EXPECT_FLOAT_EQ(breathe->Sway(1.0, false).y, 0.0f);
}

// The bow's critical-shot prediction takes the heads from their own list: the same heads, in the
// same order, as a search of the scene, whatever the layout (inactive and dying objects on the
// way, reparented heads, two heads on one object).
TEST_F(WorldTest, HeadsFromTheirListMatchASceneSearch) {
  using ViewHelpers::FollowDestructibleElement;
  for (unsigned seed = 1; seed <= 20; ++seed) {
    // Seeding with the loop counter makes every layout repeatable, so the seed printed on a
    // failure is enough to rebuild it.
    std::mt19937 random(seed);
    std::vector<Engine::GameObject*> objects;
    for (int i = 0; i < 40; ++i) {
      Engine::GameObject* go = Engine::GameObject::Create("Object");
      // Parents are picked only from objects made earlier, so the hierarchy can never form a loop.
      // About a quarter of the objects stay at the root.
      if (!objects.empty() && random() % 4 != 0)
        go->GetTransform()->SetParent(objects[random() % objects.size()]->GetTransform(), false);
      const unsigned heads = random() % 3;
      for (unsigned h = 0; h < heads; ++h) go->AddComponent<FollowDestructibleElement>();
      if (random() % 3 == 0) go->AddComponent<ViewHelpers::DestructibleElement>();
      objects.push_back(go);
    }
    // Disturbs the finished layout. No frame runs between this loop and the two lookups, so
    // destroyed objects and heads are still on their way out when the lists are taken.
    for (Engine::GameObject* go : objects) {
      if (random() % 6 == 0) go->SetActive(false);
      if (random() % 10 == 0) go->GetTransform()->SetAsFirstSibling();
      if (random() % 12 == 0)
        Engine::Destroy(go);
      else if (random() % 12 == 0)
        if (auto* head = go->GetComponent<FollowDestructibleElement>()) Engine::Destroy(head);
    }
    std::vector<FollowDestructibleElement*> listed;
    FollowDestructibleElement::FindActive(listed);
    const std::vector<FollowDestructibleElement*> searched =
        Engine::FindObjectsOfType<FollowDestructibleElement>();
    // Two empty lists would also be equal, so this makes sure that the comparison had something to
    // compare.
    EXPECT_FALSE(searched.empty()) << "seed " << seed;
    EXPECT_EQ(listed, searched) << "seed " << seed;
    for (Engine::GameObject* go : objects)
      if (!go->IsBeingDestroyed()) Engine::Destroy(go);
    StepFrames(1);
  }
}

} // namespace
} // namespace Tests
