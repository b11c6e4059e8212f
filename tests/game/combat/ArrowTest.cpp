/*
 * Follows arrows from launch through contact to their return, checking damage, events, parenting,
 * timers and the trail on the way. The fixture supplies a small level, a player and a stock of
 * arrows, and collects every ArrowHitEvent in Hits. One test lets a simulated flight reach its
 * target; most others launch with no impulse and hand a made-up collision to OnContact, which
 * fixes exactly what is struck. Simulated time is then advanced to just before and just after a
 * deadline to show when the arrow goes back.
 */
#include "CombatTestKit.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/views/ArrowView.h"
#include "game/views/DestructibleView.h"
#include "game/views/HumanView.h"
#include "game/world/DestructibleElement.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Tests {
namespace {

using namespace Models;
using Engine::Vector3;

class ArrowTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    // The deflector and the wall stand on the z axis at 40 and 60, beyond the soldiers, which the
    // tests place at 20 or nearer.
    LoadLevel(R"({"name": "Deflector", "layer": "Deflector", "position": [0, 1, 40],
                  "components": [{"type": "Engine.BoxCollider", "Size": [1, 1, 0.2]}]},
                {"name": "Wall", "position": [0, 1, 60], "components": [{"type": "Engine.BoxCollider", "Size": [4, 4, 0.2]}]})");
    // The handler captures this, so the subscription is tied to _subs and must end before the
    // fixture does.
    Game::Core::MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
        .Subscribe([this](const Game::Core::ArrowHitEvent& e) { Hits.push_back(e); })
        .AddTo(_subs);
    player = Make<PlayerModel>("Models.PlayerModel", "TestPlayer", Side::Blue, Vector3(0, 0, -5));
    // Ten arrows in stock, shared by all launches in a test unless it makes its own item.
    standard = std::make_shared<Items::Arrow>("StandartArrow", 10, 0);
  }
  void TearDown() override {
    // Disposed first, so nothing published while the base class tears down reaches Hits.
    _subs.Dispose();
    CombatTest::TearDown();
  }

  // Launches from `from` so that, without drag, the arrow's arc passes through `at`.
  std::shared_ptr<ArrowModel> ShootAt(const Vector3& from, const Vector3& at,
                                      const std::shared_ptr<Entity>& owner, Side side, float impulse = 3.0f) {
    // An impulse divided by mass gives the speed: the default 3.0 makes 30 units per second.
    const float speed = impulse / 0.1f; // the test arrow weighs 0.1
    Vector3 aim = at;
    // Flight time is taken along the straight line, which is close enough for short, flat shots.
    const float flight = glm::length(at - from) / speed;
    // Gravity points down, so subtracting its drop raises the aim. Over 10 units the flight takes
    // 1/3 s, and with a gravity of 9.81 the aim goes up by about 0.54.
    aim -= 0.5f * Engine::Physics::Gravity() * flight * flight;
    return Game::Arrow::ArrowLauncher::Launch(standard, owner, side, from, aim - from, impulse);
  }

  // A contact report as the physics scene would give it, against the collider on `object`.
  static Engine::Collision ContactWith(Engine::GameObject* object, const Vector3& point) {
    // The collider must sit on the object itself, as its children are not searched. The normal is
    // fixed at -Z, facing an arrow that flies along +Z.
    Engine::Collision c;
    c.Other = object->GetComponent<Engine::Collider>();
    c.Contacts.push_back(Engine::ContactPoint{point, Vector3(0, 0, -1), 0.0f});
    return c;
  }

  // Grows over the whole test and is not cleared, so the sizes checked are totals since SetUp.
  std::vector<Game::Core::ArrowHitEvent> Hits;
  std::shared_ptr<PlayerModel> player;
  std::shared_ptr<Items::Arrow> standard;

private:
  Engine::CompositeDisposable _subs;
};

TEST_F(ArrowTest, AnArrowFlyingIntoASoldiersHeadSticksThereAndKillsIt) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 10));
  // In the soldier prefab, element 0 is the head; the tests that want a body hit use element 1.
  Engine::GameObject* head = soldier->DestructibleView()->Elements[0]->GetGameObject();
  auto arrow = ShootAt(Vector3(0, 1.7f, 0), head->GetTransform()->Position(), player, Side::Blue);
  ASSERT_NE(arrow, nullptr);
  // One arrow is spent at launch, 10 to 9, before anything is struck.
  EXPECT_EQ(standard->Amount.Value(), 9);
  // Ends at the first hit, or after 50 steps if the arrow misses, so a miss fails the assertion
  // below instead of looping for ever.
  for (int step = 0; step < 50 && !arrow->IsHit(); ++step) StepPhysics(1);

  ASSERT_TRUE(arrow->IsHit());
  EXPECT_FLOAT_EQ(soldier->Health(), 0.0f);
  EXPECT_EQ(soldier->HumanView()->CurrentAnimState(), Views::AnimStates::Death);
  ASSERT_NE(arrow->Anchor(), nullptr);
  // The arrow hangs under an anchor and the anchor under the head, rather than the arrow directly
  // under what it struck.
  EXPECT_EQ(arrow->Anchor()->GetTransform()->Parent(), head->GetTransform());
  EXPECT_EQ(arrow->Transform()->Parent(), arrow->Anchor()->GetTransform());
  // It rests a little back from the contact, pointing along its flight.
  EXPECT_LT(glm::distance(arrow->Transform()->Position(), head->GetTransform()->Position()), 0.5f);
  // The dot product of two unit vectors is the cosine of their angle, so above 0.9 means within
  // about 26 degrees of the flight direction.
  EXPECT_GT(glm::dot(arrow->Transform()->Forward(), Vector3(0, 0, 1)), 0.9f);
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Hits[0].ArrowType, "StandartArrow");
  EXPECT_TRUE(Hits[0].IsHit);
  EXPECT_TRUE(Hits[0].IsHeadshot);

  // The age limit takes it back 10 s after launch, and the stay timer goes with it.
  Seconds(9.0);
  EXPECT_TRUE(arrow->IsInUse());
  Seconds(1.0);
  EXPECT_FALSE(arrow->IsInUse());
  EXPECT_EQ(arrow->Anchor(), nullptr);
  EXPECT_EQ(arrow->Transform()->Parent(), Core()->ModelsParent());
  // Runs well past any remaining timer: if one survived the return, it could publish a second
  // event, and the count below would no longer be 1.
  Seconds(12.0);
  EXPECT_EQ(Hits.size(), 1u);
}

TEST_F(ArrowTest, AnArrowKeepsOneAnchorThatLeavesWhatItStruckWhenTheArrowGoesBack) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 10));
  Engine::GameObject* wall = Engine::FindObjectByName("Wall");
  // Later checks are relative to this count, so they hold even if the wall has children of its
  // own.
  const size_t wallChildren = wall->GetTransform()->ChildCount();
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(0, 1, 50),
                                                  Vector3(0, 0, 1), 0.0f);
  ASSERT_NE(arrow, nullptr);
  arrow->OnContact(ContactWith(wall, Vector3(0, 1, 60)));
  // Kept so that the second hit can be shown to reuse this same object and not create another.
  Engine::GameObject* anchor = arrow->Anchor();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->GetTransform()->Parent(), wall->GetTransform());
  EXPECT_EQ(wall->GetTransform()->ChildCount(), wallChildren + 1);

  // Going back to the pool clears Anchor() and detaches the anchor from the wall, but the anchor
  // object must survive for the next shot.
  arrow->Release();
  EXPECT_EQ(arrow->Anchor(), nullptr);
  EXPECT_EQ(wall->GetTransform()->ChildCount(), wallChildren);
  EXPECT_EQ(arrow->Transform()->Parent(), Core()->ModelsParent());

  // Shot again, it hangs under the same anchor in its new target, placed at that target's origin.
  arrow->Allocate();
  Engine::GameObject* body = soldier->DestructibleView()->Elements[1]->GetGameObject();
  arrow->OnContact(ContactWith(body, Vector3(0, 1, 10)));
  ASSERT_EQ(arrow->Anchor(), anchor);
  EXPECT_EQ(anchor->GetTransform()->Parent(), body->GetTransform());
  EXPECT_LT(glm::distance(anchor->GetTransform()->Position(), body->GetTransform()->Position()), 1e-4f);
  EXPECT_EQ(arrow->Transform()->Parent(), anchor->GetTransform());
  // The wall must not keep a leftover child once the anchor has moved to the soldier.
  EXPECT_EQ(wall->GetTransform()->ChildCount(), wallChildren);
  EXPECT_FLOAT_EQ(soldier->Health(), 60.0f);
}

TEST_F(ArrowTest, ArrowsAndDeflectorsAreIgnoredAndTheNextContactCounts) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 10));
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(0, 1, 0),
                                                  Vector3(0, 0, 1), 0.0f);
  // Three units to the side, so the two arrows start well apart and meet only in the contact made
  // up below.
  auto other = Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(3, 1, 0),
                                                  Vector3(0, 0, 1), 0.0f);
  ASSERT_NE(arrow, nullptr);
  ASSERT_NE(other, nullptr);
  StepPhysics(1);
  // Neither of these contacts may mark the arrow as hit or publish an event; if one did, the real
  // contact after them would be ignored.
  arrow->OnContact(ContactWith(Engine::FindObjectByName("Deflector"), Vector3(0, 1, 40)));
  arrow->OnContact(ContactWith(other->View()->GetGameObject(), Vector3(3, 1, 0)));
  EXPECT_FALSE(arrow->IsHit());
  EXPECT_TRUE(Hits.empty());
  Engine::GameObject* body = soldier->DestructibleView()->Elements[1]->GetGameObject();
  arrow->OnContact(ContactWith(body, Vector3(0, 1, 10)));
  EXPECT_TRUE(arrow->IsHit());
  EXPECT_FLOAT_EQ(soldier->Health(), 60.0f);
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_TRUE(Hits[0].IsHit);
  EXPECT_FALSE(Hits[0].IsHeadshot);
  // One arrow damages one zone at most.
  arrow->OnContact(ContactWith(body, Vector3(0, 1, 10)));
  EXPECT_FLOAT_EQ(soldier->Health(), 60.0f);
}

TEST_F(ArrowTest, ASoldiersArrowInThePlayerHurtsUnmultipliedAndStaysThreeSeconds) {
  // Both multipliers are set away from 1, so applying either of them to the damage would show in
  // the health checked below.
  player->DamageMultiplier = 3.0f;
  auto archer = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 20));
  archer->DamageMultiplier = 2.0f;
  // Launched without an owner and on the neutral side, unlike the player's own shots.
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, nullptr, Side::Neutral, Vector3(0, 1, 10),
                                                  Vector3(0, 0, -1), 0.0f, false);
  ASSERT_NE(arrow, nullptr);
  Seconds(1.0);
  Engine::GameObject* chest = player->DestructibleView()->Elements[0]->GetGameObject();
  arrow->OnContact(ContactWith(chest, player->Transform()->Position()));
  EXPECT_FLOAT_EQ(player->Health(), 180.0f);
  ASSERT_EQ(Hits.size(), 1u);
  // An arrow in the player is reported with IsHit false even though it took health, so listeners
  // cannot read the flag as "no damage done".
  EXPECT_FALSE(Hits[0].IsHit);
  // 2.9 s and then 3.1 s after contact bracket the three-second stay. Contact came 1 s after
  // launch, so the age limit of 10 s is still far off and cannot be what takes the arrow back.
  Seconds(2.9);
  EXPECT_TRUE(arrow->IsInUse());
  Seconds(0.2);
  EXPECT_FALSE(arrow->IsInUse());
  // When this stay runs out a second event is published, again as a miss; an arrow taken back by
  // its age limit adds none.
  ASSERT_EQ(Hits.size(), 2u);
  EXPECT_FALSE(Hits[1].IsHit);
  EXPECT_FALSE(Hits[1].IsHeadshot);
  EXPECT_EQ(Hits[1].ArrowType, "StandartArrow");
}

TEST_F(ArrowTest, AnArrowThatStrikesNothingGoesBackTenSecondsAfterLaunch) {
  // Shot upwards from a height of 50, far from everything in the level, so that only the age limit
  // can end it.
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(0, 50, 0),
                                                  Vector3(0, 1, 0.1f), 3.0f);
  ASSERT_NE(arrow, nullptr);
  Seconds(9.9);
  EXPECT_TRUE(arrow->IsInUse());
  EXPECT_FALSE(arrow->IsHit());
  Seconds(0.2);
  EXPECT_FALSE(arrow->IsInUse());
  // Running out of time without a contact publishes nothing, not even a miss.
  EXPECT_TRUE(Hits.empty());
}

TEST_F(ArrowTest, AnArrowStuckLateIsTakenBackByItsAgeLimit) {
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(0, 1, 50),
                                                  Vector3(0, 0, 1), 0.0f);
  ASSERT_NE(arrow, nullptr);
  // With no impulse and no gravity the arrow hangs in place for nine seconds instead of falling
  // away.
  arrow->Body()->UseGravity = false;
  Seconds(9.0);
  arrow->OnContact(ContactWith(Engine::FindObjectByName("Wall"), Vector3(0, 1, 60)));
  EXPECT_TRUE(arrow->IsHit());
  // The deadline counts from launch and a contact does not restart it: struck at 9 s, the arrow is
  // still there at 9.9 s and gone at 10.1 s.
  Seconds(0.9);
  EXPECT_TRUE(arrow->IsInUse());
  Seconds(0.2);
  EXPECT_FALSE(arrow->IsInUse());
  // It struck no hit zone: one miss at impact, and none later.
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_FALSE(Hits[0].IsHit);
}

TEST_F(ArrowTest, AnArrowStuckInAWalkingSoldierMovesWithIt) {
  auto soldier = Make<HumanModel>("Models.HumanModel", "TestSoldier", Side::Red, Vector3(0, 0, 10));
  soldier->SetHealth(100);
  auto arrow = Game::Arrow::ArrowLauncher::Launch(standard, nullptr, Side::Neutral, Vector3(0, 1, 9),
                                                  Vector3(0, 0, 1), 0.0f);
  StepPhysics(1);
  Engine::GameObject* body = soldier->DestructibleView()->Elements[1]->GetGameObject();
  arrow->OnContact(ContactWith(body, Vector3(0, 1, 9.85f)));
  // Read after the contact, because sticking may itself move the arrow; only the shift that
  // follows is measured.
  const Vector3 before = arrow->Transform()->Position();
  // From (0, 0, 10) to (2, 0, 12) is a shift of (2, 0, 2), and the arrow must make the same one
  // through its parents without a physics step.
  soldier->Transform()->SetPosition(Vector3(2, 0, 12));
  EXPECT_NEAR(glm::distance(arrow->Transform()->Position(), before + Vector3(2, 0, 2)), 0.0f, 1e-4f);
}

TEST_F(ArrowTest, ALaunchWithoutAnArrowKindIsSkippedAndSpendsNothing) {
  // A kind the launcher does not know, with arrows in stock, so an empty quiver cannot be the
  // reason for the null result.
  auto unknown = std::make_shared<Items::Arrow>("Crossbolt", 4, 3);
  EXPECT_EQ(
      Game::Arrow::ArrowLauncher::Launch(unknown, player, Side::Blue, Vector3(0), Vector3(0, 0, 1), 3.0f),
      nullptr);
  // The stock is reduced only once a model has been obtained, so a skipped shot costs nothing.
  EXPECT_EQ(unknown->Amount.Value(), 4);
  // TrainingArrow has no row in the test pool table.
  auto training = std::make_shared<Items::Arrow>("TrainingArrow", 4, 3);
  EXPECT_EQ(
      Game::Arrow::ArrowLauncher::Launch(training, player, Side::Blue, Vector3(0), Vector3(0, 0, 1), 3.0f),
      nullptr);
  // Tried a second time to show that a repeated failure still returns null and leaves all four
  // arrows in place.
  EXPECT_EQ(
      Game::Arrow::ArrowLauncher::Launch(training, player, Side::Blue, Vector3(0), Vector3(0, 0, 1), 3.0f),
      nullptr);
  EXPECT_EQ(training->Amount.Value(), 4);
  EXPECT_TRUE(Log.Contains("No arrow of kind \"Crossbolt\" to launch; the shot is skipped"));
  EXPECT_TRUE(Log.Contains("No arrow of kind \"TrainingArrow\" to launch; the shot is skipped"));
}

TEST_F(ArrowTest, APooledArrowShowsNoTrailForItsFirstThreeFrames) {
  auto arrow =
      Game::Arrow::ArrowLauncher::Launch(standard, player, Side::Blue, Vector3(0), Vector3(0, 0, 1), 0.0f);
  Engine::TrailRenderer* trail = arrow->ArrowView()->_trailRenderer.Get();
  ASSERT_NE(trail, nullptr);
  // Checked before each step, so the trail is off in frames 0, 1 and 2 and comes on with the third
  // step. Emitting and Time have to change together, as both are tested on each side of the
  // switch.
  for (int frame = 0; frame < 3; ++frame) {
    EXPECT_FALSE(trail->Emitting) << frame;
    EXPECT_FLOAT_EQ(trail->Time, 0.0f);
    StepFrames(1);
  }
  EXPECT_TRUE(trail->Emitting);
  EXPECT_FLOAT_EQ(trail->Time, Views::ArrowView::TrailSeconds);
  // A hit stops it.
  arrow->OnContact(ContactWith(Engine::FindObjectByName("Wall"), Vector3(0, 1, 60)));
  EXPECT_FALSE(trail->Emitting);
}

} // namespace
} // namespace Tests
