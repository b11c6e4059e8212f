// The player's template as a level spawns it: the first-person arms and bow under the player
// camera answer the bow's poses, the nocked arrows ride on the drawn string, and no part of the
// rig comes closer to the eye than the camera's near plane.
#include "game/aiming/Bow.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace Tests {
namespace {

class PlayerRigTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::GameObject* tpl = Engine::Resources::LoadTemplate("Views/Player");
    ASSERT_NE(tpl, nullptr);
    Player = Engine::Instantiate(tpl);
    StepFrames(1);
    Bow = Player->GetComponentInChildren<Game::Aim::Bow>();
    ASSERT_NE(Bow, nullptr);
    ASSERT_NE(Bow->_rig.Get(), nullptr);
    Rig = Bow->_rig.Get()->GetTransform();
  }

  Engine::GameObject* Player = nullptr;
  Game::Aim::Bow* Bow = nullptr;
  Engine::Transform* Rig = nullptr;
};

TEST_F(PlayerRigTest, TheArmsAndTheBowFollowTheBowPoses) {
  Engine::Animator* arms = Bow->ArmsAnimator();
  Engine::Animator* bow = Bow->_animator.Get();
  ASSERT_NE(arms, nullptr);
  ASSERT_NE(bow, nullptr);
  EXPECT_EQ(arms, Rig->GetGameObject()->GetComponent<Engine::Animator>());
  EXPECT_EQ(bow->GetGameObject(), Rig->Find("Bow")->GetGameObject());

  struct Case {
    Views::BowAnimState State;
    bool ArmsAimed, ArmsFire, BowAimed;
  };
  const Case cases[] = {{Views::BowAnimState::Aim, true, false, true},
                        {Views::BowAnimState::Fire, false, true, true},
                        {Views::BowAnimState::Aim, true, true, true},
                        {Views::BowAnimState::Idle, false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.State));
    Bow->SetBowAnimState(c.State);
    EXPECT_EQ(arms->GetBool("isAimed"), c.ArmsAimed);
    EXPECT_EQ(arms->GetBool("fire"), c.ArmsFire);
    EXPECT_EQ(bow->GetBool("isAimed"), c.BowAimed);
  }
}

TEST_F(PlayerRigTest, TheNockedArrowsRideOnTheStringAndReplaceTheRigsOwn) {
  Engine::Transform* nock = Rig->Find("Bow/Nock");
  ASSERT_NE(nock, nullptr);
  EXPECT_FALSE(nock->Find("NockedArrow")->GetGameObject()->ActiveSelf());
  ASSERT_EQ(Bow->_arrowObjects.size(), 3u);
  for (const Game::Aim::ObjectArrowTuple& tuple : Bow->_arrowObjects)
    EXPECT_EQ(tuple.Object.Get()->GetTransform()->Parent(), nock);

  Engine::Transform* camera = Bow->GetTransform()->Parent();
  Engine::Transform* arrow = Bow->_arrowObjects[0].Object.Get()->GetTransform();
  const float rest = camera->InverseTransformPoint(arrow->Position()).z;
  Bow->SetBowAnimState(Views::BowAnimState::Aim);
  StepFrames(90);
  EXPECT_LT(camera->InverseTransformPoint(arrow->Position()).z, rest - 0.3f) << "drawn back with the string";
}

// A part is cut where it crosses the slice of the view between the eye and the near plane; parts
// beside or behind the eye (the elbow of the drawing arm) are out of sight and may go there.
TEST_F(PlayerRigTest, NothingOfTheRigIsCutByTheNearPlaneAtRestOrAtFullDraw) {
  auto* camera = Player->GetComponentInChildren<Engine::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_LE(camera->Near, 0.05f);
  // The slice at the widest field of view the aim uses and the widest phone screen (about 2.2:1).
  const float halfHeight = camera->Near * std::tan(glm::radians(camera->FieldOfView * 0.5f));
  const float halfWidth = halfHeight * 2.2f;
  Engine::Transform* eye = camera->GetTransform();
  auto cutParts = [&] {
    std::vector<std::string> cut;
    int parts = 0;
    for (Engine::MeshRenderer* r : Bow->GetGameObject()->GetComponentsInChildren<Engine::MeshRenderer>()) {
      auto* filter = r->GetGameObject()->GetComponent<Engine::MeshFilter>();
      if (!filter || !filter->GetMesh()) continue;
      ++parts;
      const Engine::Bounds& b = filter->GetMesh()->GetBounds();
      Engine::Vector3 lo(1e9f), hi(-1e9f);
      for (int corner = 0; corner < 8; ++corner) {
        const Engine::Vector3 local((corner & 1) ? b.Max().x : b.Min().x,
                                    (corner & 2) ? b.Max().y : b.Min().y,
                                    (corner & 4) ? b.Max().z : b.Min().z);
        const Engine::Vector3 p = eye->InverseTransformPoint(r->GetTransform()->TransformPoint(local));
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
      }
      const bool overlaps = lo.z < camera->Near && hi.z > 0.0f && lo.x < halfWidth && hi.x > -halfWidth &&
                            lo.y < halfHeight && hi.y > -halfHeight;
      if (overlaps) cut.push_back(r->GetGameObject()->Name);
    }
    EXPECT_GT(parts, 5) << "the arms and the bow are drawn";
    return cut;
  };
  EXPECT_EQ(cutParts(), std::vector<std::string>{});
  Bow->SetBowAnimState(Views::BowAnimState::Aim);
  StepFrames(90);
  EXPECT_EQ(cutParts(), std::vector<std::string>{}) << "at full draw";
}

} // namespace
} // namespace Tests
