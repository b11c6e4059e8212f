// Deaths shown as ragdolls on the shipped soldier: the killing arrow pushes the body along its
// flight (a heavy arrow further), the stuck arrow rides on the body, the body settles, sinks and
// goes back to the pool, and comes back standing in its clip's pose.
#include "CombatTestKit.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/HumanView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Pooling::PoolableType;
using Models::Side;
using Views::SoldierRagdoll;

Engine::Transform* FindNamed(Engine::Transform* root, const std::string& name) {
  if (root->GetGameObject()->Name == name) return root;
  for (Engine::Transform* child : root->Children())
    if (Engine::Transform* found = FindNamed(child, name)) return found;
  return nullptr;
}

class RagdollTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    Engine::Resources::SetRoots({QUIVER_ASSETS_DIR, QUIVER_GENERATED_ASSETS_DIR});
    Engine::Resources::ClearCache();
    LoadLevel(R"({"name": "Ground", "position": [0, -0.5, 0],
                  "components": [{"type": "Engine.BoxCollider", "Size": [80, 1, 80]}]})");
    Pool = Game::Pooling::PoolManager::Instance();
    Player = std::dynamic_pointer_cast<Models::PlayerModel>(Pool->GetModel(PoolableType::Player, Side::Blue));
    Player->Transform()->SetPosition(Engine::Vector3(0, 5, -40));
  }

  struct Outcome {
    Engine::Vector3 Hips{0.0f}; // displacement of the hips, world space
    bool Killed = false;
    bool ArrowOnBody = false;
    bool Ragdoll = false;
  };

  // A soldier standing at `spot` facing +Z, killed by one head shot from `from` (relative to its
  // head) flying towards the head; the hips' displacement 2.4 s later.
  Outcome Shoot(const char* arrowKind, const Engine::Vector3& from, const Engine::Vector3& spot) {
    Outcome out;
    auto soldier =
        std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
    EXPECT_NE(soldier, nullptr);
    if (!soldier) return out;
    soldier->Transform()->SetPositionAndRotation(spot, Engine::Quaternion(1, 0, 0, 0));
    StepPhysics(2);
    auto* view = dynamic_cast<Views::HumanView*>(soldier->View());
    Engine::Transform* head = view->GetTransform()->Find("Head Zone");
    Engine::Transform* hips = FindNamed(view->GetTransform(), "Hips");
    EXPECT_TRUE(head && hips);
    if (!head || !hips) return out;
    const Engine::Vector3 hipsBefore = hips->Position();
    const Engine::Vector3 at = head->Position();
    auto shot = std::make_shared<Items::Arrow>(arrowKind, 10, 0);
    auto arrow = Game::Arrow::ArrowLauncher::Launch(shot, Player, Side::Blue, at + from, -from, 40.0f);
    EXPECT_NE(arrow, nullptr);
    if (!arrow) return out;
    for (int step = 0; step < 100 && !arrow->IsHit(); ++step) StepPhysics(1);
    out.Killed = soldier->Health() <= 0.0f;
    out.Ragdoll = view->Ragdoll() && view->Ragdoll()->IsSimulating();
    StepPhysics(120);
    out.Hips = hips->Position() - hipsBefore;
    if (Engine::GameObject* anchor = arrow->Anchor()) {
      const SoldierRagdoll* ragdoll = view->Ragdoll();
      for (int part = 0; ragdoll && part < SoldierRagdoll::PartCount; ++part)
        if (anchor->GetTransform()->Parent() == ragdoll->Bone(static_cast<SoldierRagdoll::Part>(part)))
          out.ArrowOnBody = true;
    }
    return out;
  }

  Game::Pooling::PoolManager* Pool = nullptr;
  std::shared_ptr<Models::PlayerModel> Player;
};

TEST_F(RagdollTest, TheKillingArrowPushesTheBodyAlongItsFlightAndAHeavyOneFurther) {
  // From its left (-X) the body goes to its right; from its front (+Z) it goes backwards.
  const Outcome left = Shoot("StandartArrow", Engine::Vector3(-4, 0, 0), Engine::Vector3(-10, 0, 0));
  ASSERT_TRUE(left.Killed);
  EXPECT_TRUE(left.Ragdoll);
  EXPECT_TRUE(left.ArrowOnBody);
  EXPECT_GT(left.Hips.x, 0.25f);
  EXPECT_GT(left.Hips.x, std::abs(left.Hips.z));

  const Outcome front = Shoot("StandartArrow", Engine::Vector3(0, 0, 4), Engine::Vector3(0, 0, 0));
  ASSERT_TRUE(front.Killed);
  EXPECT_LT(front.Hips.z, -0.25f);
  EXPECT_GT(-front.Hips.z, std::abs(front.Hips.x));

  const Outcome heavy = Shoot("HeavyArrow", Engine::Vector3(-4, 0, 0), Engine::Vector3(10, 0, 0));
  ASSERT_TRUE(heavy.Killed);
  EXPECT_GT(heavy.Hips.x, left.Hips.x + 0.1f);
}

TEST_F(RagdollTest, AnArrowStrikingADeadBodySticksInThePartItStruckRidesWithItAndScoresNothing) {
  // A wall far behind the soldier catches what passes it.
  Engine::GameObject* wall = Engine::GameObject::Create("Wall");
  wall->GetTransform()->SetPosition(Engine::Vector3(0, 1, 12));
  wall->AddComponent<Engine::BoxCollider>()->Size = Engine::Vector3(30, 4, 0.5f);
  int scores = 0, hits = 0, misses = 0;
  Engine::CompositeDisposable subscriptions;
  Game::Core::MessageBus::OnEvent<Game::Core::AddScoreEvent>()
      .Subscribe([&](const Game::Core::AddScoreEvent&) { ++scores; })
      .AddTo(subscriptions);
  Game::Core::MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
      .Subscribe([&](const Game::Core::ArrowHitEvent& e) { ++(e.IsHit ? hits : misses); })
      .AddTo(subscriptions);

  auto soldier =
      std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
  ASSERT_NE(soldier, nullptr);
  soldier->Transform()->SetPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternion(1, 0, 0, 0));
  StepPhysics(3);
  auto* view = dynamic_cast<Views::HumanView*>(soldier->View());
  Engine::Transform* body = view->GetTransform()->Find("Body Zone");
  ASSERT_NE(body, nullptr);
  const Engine::Vector3 standingChest = body->Position();
  // It falls where it stood, its chest coming down to the ground.
  soldier->Hit(soldier->Health(), nullptr, 1);
  const SoldierRagdoll* ragdoll = view->Ragdoll();
  ASSERT_TRUE(ragdoll && ragdoll->IsEngaged());
  StepPhysics(75);
  scores = hits = misses = 0;

  auto fire = [&](const Engine::Vector3& from, const Engine::Vector3& to) {
    auto shot = std::make_shared<Items::Arrow>("StandartArrow", 10, 0);
    auto arrow = Game::Arrow::ArrowLauncher::Launch(shot, Player, Side::Blue, from, to - from, 40.0f);
    if (arrow && arrow->Body()) arrow->Body()->UseGravity = false;
    for (int step = 0; arrow && step < 100 && !arrow->IsHit(); ++step) StepPhysics(1);
    return arrow;
  };

  // Through the chest where it stood: the zones of the dead catch nothing, the wall does.
  auto through = fire(standingChest + Engine::Vector3(0, 0, -4), standingChest);
  ASSERT_TRUE(through && through->IsHit() && through->Anchor());
  EXPECT_EQ(through->Anchor()->GetTransform()->Parent(), wall->GetTransform());

  // Down into the torso lying on the ground: the arrow meets the body before the ground.
  Engine::Transform* torso = ragdoll->Bone(SoldierRagdoll::Torso);
  const Engine::Vector3 lying = torso->TransformPoint(Engine::Vector3(0, 0.25f, 0));
  auto into = fire(lying + Engine::Vector3(0.3f, 3.0f, -1.0f), lying);
  ASSERT_TRUE(into && into->IsHit() && into->Anchor());
  Engine::Transform* held = into->Anchor()->GetTransform()->Parent();
  bool onBody = false;
  for (int part = 0; part < SoldierRagdoll::PartCount; ++part)
    onBody = onBody || held == ragdoll->Bone(static_cast<SoldierRagdoll::Part>(part));
  EXPECT_TRUE(onBody) << (held ? held->GetGameObject()->Name : "nothing");
  EXPECT_LT(glm::distance(into->StrikePosition(), lying), 0.5f);
  // No damage, no score, and no hit in the shot statistics.
  EXPECT_EQ(soldier->Health(), 0.0f);
  EXPECT_EQ(scores, 0);
  EXPECT_EQ(hits, 0);
  EXPECT_EQ(misses, 2);

  // It rides with the part, down into the ground as the body sinks.
  const Engine::Vector3 local = held->InverseTransformPoint(into->View()->GetTransform()->Position());
  const float before = into->View()->GetTransform()->Position().y;
  StepPhysics(150);
  EXPECT_NEAR(glm::distance(into->View()->GetTransform()->Position(), held->TransformPoint(local)), 0.0f,
              1e-3f);
  EXPECT_LT(into->View()->GetTransform()->Position().y, before - 0.2f);
  subscriptions.Dispose();
}

TEST_F(RagdollTest, TheBodySinksGoesBackToThePoolAndReturnsStandingInItsPose) {
  auto soldier =
      std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
  ASSERT_NE(soldier, nullptr);
  soldier->Transform()->SetPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternion(1, 0, 0, 0));
  StepPhysics(3);
  auto* view = dynamic_cast<Views::HumanView*>(soldier->View());
  Engine::Transform* torso = FindNamed(view->GetTransform(), "Torso");
  ASSERT_NE(torso, nullptr);
  const Engine::Vector3 standing = torso->Position();
  soldier->Hit(soldier->Health(), nullptr, 1);
  ASSERT_NE(view->Ragdoll(), nullptr);
  EXPECT_TRUE(view->Ragdoll()->IsSimulating());
  // Down on the ground within three seconds, and frozen once the sink starts.
  StepPhysics(145);
  EXPECT_LT(torso->Position().y, standing.y - 0.5f);
  StepPhysics(10);
  EXPECT_FALSE(view->Ragdoll()->IsSimulating());
  StepPhysics(160);
  EXPECT_FALSE(soldier->IsInUse());

  // Taken again: the same soldier stands up in its pose, with the ragdoll kept for next time.
  std::shared_ptr<Models::HumanModel> again;
  for (int i = 0; i < 40 && again != soldier; ++i)
    again = std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
  ASSERT_EQ(again, soldier);
  again->Transform()->SetPositionAndRotation(Engine::Vector3(0.0f), Engine::Quaternion(1, 0, 0, 0));
  StepPhysics(3);
  EXPECT_LT(glm::distance(torso->Position(), standing), 0.05f);
  EXPECT_FALSE(view->Ragdoll()->IsEngaged());
  EXPECT_TRUE(view->Ragdoll()->IsBuilt());
}

TEST_F(RagdollTest, NoMoreThanTheCapSimulateAndTheOldestFreezeFirst) {
  std::vector<std::shared_ptr<Models::HumanModel>> soldiers;
  for (int i = 0; i < SoldierRagdoll::MaxSimulated + 2; ++i) {
    auto s = std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
    ASSERT_NE(s, nullptr);
    s->Transform()->SetPosition(Engine::Vector3(static_cast<float>(i) * 1.5f, 0, 0));
    soldiers.push_back(s);
  }
  StepPhysics(2);
  for (auto& s : soldiers) {
    s->Hit(s->Health(), nullptr, 1);
    StepPhysics(1);
  }
  EXPECT_EQ(SoldierRagdoll::SimulatingCount(), SoldierRagdoll::MaxSimulated);
  auto ragdollOf = [](const std::shared_ptr<Models::HumanModel>& s) {
    return dynamic_cast<Views::HumanView*>(s->View())->Ragdoll();
  };
  EXPECT_FALSE(ragdollOf(soldiers[0])->IsSimulating());
  EXPECT_FALSE(ragdollOf(soldiers[1])->IsSimulating());
  EXPECT_TRUE(ragdollOf(soldiers[0])->IsEngaged());
  EXPECT_TRUE(ragdollOf(soldiers.back())->IsSimulating());
}

} // namespace
} // namespace Tests
