// A hit that does not kill, on the shipped soldier: the reaction names the part struck and the
// side the arrow came from, kicks that part along the arrow's flight on top of the Hit clip, and
// leaves the agent's half-second pause as it was.
#include "CombatTestKit.h"

#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/HumanView.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include <string>

namespace Tests {
namespace {

using Engine::Vector3;
using Game::Pooling::PoolableType;
using Models::Side;
using Views::HitPart;
using Views::HitSide;

Engine::Transform* FindNamed(Engine::Transform* root, const std::string& name) {
  if (root->GetGameObject()->Name == name) return root;
  for (Engine::Transform* child : root->Children())
    if (Engine::Transform* found = FindNamed(child, name)) return found;
  return nullptr;
}

class HitReactionTest : public CombatTest {
protected:
  void SetUp() override {
    CombatTest::SetUp();
    Engine::Resources::SetRoots({QUIVER_ASSETS_DIR, QUIVER_GENERATED_ASSETS_DIR});
    Engine::Resources::ClearCache();
    LoadLevel(R"({"name": "Ground", "position": [0, -0.5, 0],
                  "components": [{"type": "Engine.BoxCollider", "Size": [80, 1, 80]}]})");
    Pool = Game::Pooling::PoolManager::Instance();
    Player = std::dynamic_pointer_cast<Models::PlayerModel>(Pool->GetModel(PoolableType::Player, Side::Blue));
    Player->Transform()->SetPosition(Vector3(0, 5, -40));
  }

  // A sturdy soldier at `spot`, facing +Z; its mind is off, so that it does not turn to the
  // player.
  std::shared_ptr<Models::HumanModel> Stand(const Vector3& spot) {
    auto soldier =
        std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
    if (!soldier) return nullptr;
    soldier->Transform()->SetPositionAndRotation(spot, Engine::Quaternion(1, 0, 0, 0));
    soldier->Agent()->SetIsActive(false);
    soldier->SetHealth(5000.0f);
    return soldier;
  }

  // An arrow flying along `direction` at the soldier's zone, launched 3 units short of it.
  std::shared_ptr<Models::ArrowModel> ShootAt(const Models::HumanModel& soldier, const char* zone,
                                              const Vector3& direction) {
    const Vector3 at = soldier.View()->GetTransform()->Find(zone)->Position();
    const Vector3 from = at - glm::normalize(direction) * 3.0f;
    auto shot = std::make_shared<Items::Arrow>("StandartArrow", 10, 0);
    auto arrow = Game::Arrow::ArrowLauncher::Launch(shot, Player, Side::Blue, from, direction, 40.0f);
    if (arrow && arrow->Body()) arrow->Body()->UseGravity = false;
    return arrow;
  }

  Game::Pooling::PoolManager* Pool = nullptr;
  std::shared_ptr<Models::PlayerModel> Player;
};

const Views::HitReaction& ReactionOf(const Models::HumanModel& soldier) {
  return dynamic_cast<Views::HumanView*>(soldier.View())->Reaction();
}

TEST_F(HitReactionTest, TheStruckPartIsKickedAlongTheArrowAndTheSideItCameFromIsNamed) {
  // Two soldiers side by side in the same clip, struck in the same part at the same moment from
  // opposite sides: the part of the first bends along its arrow, measured against the second.
  struct Case {
    const char* Zone;
    HitPart Part;
    Vector3 Direction; // the first soldier's arrow; the second's flies the other way
    HitSide First, Second;
  };
  const Case cases[] = {
      {"Head Zone", HitPart::Head, {0, 0, -1}, HitSide::Front, HitSide::Back},
      {"Head Zone", HitPart::Head, {1, 0, 0}, HitSide::Left, HitSide::Right},
      {"Body Zone", HitPart::Torso, {0, 0, 1}, HitSide::Back, HitSide::Front},
      {"Body Zone", HitPart::Torso, {-1, 0, 0}, HitSide::Right, HitSide::Left},
      {"Legs Zone", HitPart::Legs, {0, 0, -1}, HitSide::Front, HitSide::Back},
      {"Legs Zone", HitPart::Legs, {1, 0, 0}, HitSide::Left, HitSide::Right},
  };
  float x = -12.0f;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Zone) + " along " + std::to_string(c.Direction.x) + "," +
                 std::to_string(c.Direction.z));
    // Twins apart across the line of fire, so that neither arrow passes the other soldier.
    const Vector3 apart = glm::cross(Vector3(0, 1, 0), c.Direction) * 2.5f;
    auto first = Stand(Vector3(x, 0, 0));
    auto second = Stand(Vector3(x, 0, 0) + apart);
    x += 6.0f;
    ASSERT_TRUE(first && second);
    StepPhysics(3);
    auto a = ShootAt(*first, c.Zone, c.Direction);
    auto b = ShootAt(*second, c.Zone, -c.Direction);
    ASSERT_TRUE(a && b);
    for (int step = 0; step < 40 && !(a->IsHit() && b->IsHit()); ++step) StepPhysics(1);
    ASSERT_TRUE(a->IsHit() && b->IsHit());
    EXPECT_GT(first->Health(), 0.0f);
    const Views::HitReaction& ra = ReactionOf(*first);
    const Views::HitReaction& rb = ReactionOf(*second);
    EXPECT_EQ(ra.LastPart(), c.Part);
    EXPECT_EQ(rb.LastPart(), c.Part);
    EXPECT_EQ(ra.LastSide(), c.First);
    EXPECT_EQ(rb.LastSide(), c.Second);
    ASSERT_TRUE(ra.IsPlaying());
    ASSERT_NE(ra.Target(), nullptr);
    // Near the kick's peak: the end of the kicked part, against the same bone of the twin.
    StepPhysics(3);
    const std::string bone = ra.Target()->GetGameObject()->Name;
    Engine::Transform* boneA = ra.Target();
    Engine::Transform* boneB = FindNamed(second->View()->GetTransform(), bone);
    ASSERT_NE(boneB, nullptr);
    // Heads and the torso reach up from their joint, legs down.
    const Vector3 reach = c.Part == HitPart::Legs ? Vector3(0, -0.4f, 0) : Vector3(0, 0.3f, 0);
    const Vector3 endA = boneA->TransformPoint(reach) - first->Transform()->Position();
    const Vector3 endB = boneB->TransformPoint(reach) - second->Transform()->Position();
    EXPECT_GT(glm::dot(endA - endB, c.Direction), 0.06f) << bone;
    // The kick has eased out by the time the reaction ends.
    StepPhysics(20);
    EXPECT_FALSE(ra.IsPlaying());
    first->Release();
    second->Release();
    StepPhysics(1);
  }
}

TEST_F(HitReactionTest, TheAgentPausesForHalfASecondAsBefore) {
  auto soldier = Stand(Vector3(0, 0, 0));
  ASSERT_NE(soldier, nullptr);
  soldier->Agent()->SetIsActive(true);
  StepPhysics(3);
  ASSERT_TRUE(soldier->Agent()->IsActive());
  auto arrow = ShootAt(*soldier, "Body Zone", Vector3(0, 0, -1));
  ASSERT_NE(arrow, nullptr);
  for (int step = 0; step < 40 && !arrow->IsHit(); ++step) StepPhysics(1);
  ASSERT_TRUE(arrow->IsHit());
  EXPECT_TRUE(ReactionOf(*soldier).IsPlaying());
  EXPECT_FALSE(soldier->Agent()->IsActive());
  StepPhysics(23); // 0.46 s
  EXPECT_FALSE(soldier->Agent()->IsActive());
  StepPhysics(3); // 0.52 s
  EXPECT_TRUE(soldier->Agent()->IsActive());
}

} // namespace
} // namespace Tests
