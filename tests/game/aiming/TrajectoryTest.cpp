#include "game/aiming/TrajectoryVisualizer.h"
#include "game/world/TubeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tests {
namespace {

using Engine::Vector3;
using Game::Aim::TrajectoryVisualizer;

class TrajectoryTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::GameObject* tubeObject = Engine::GameObject::Create("Tube");
    tubeObject->AddComponent<Engine::MeshFilter>();
    tubeObject->AddComponent<Engine::MeshRenderer>();
    Tube = tubeObject->AddComponent<Visuals::TubeRenderer>();
    Preview = Engine::GameObject::Create("Preview")->AddComponent<TrajectoryVisualizer>();
    Preview->_tubeRenderer = Tube;
  }

  static void Wall(const Vector3& centre, const Vector3& size) {
    Engine::GameObject* wall = Engine::GameObject::Create("Wall");
    wall->GetTransform()->SetPosition(centre);
    wall->AddComponent<Engine::BoxCollider>()->Size = size;
    Engine::Physics::SyncTransforms();
  }

  Visuals::TubeRenderer* Tube = nullptr;
  TrajectoryVisualizer* Preview = nullptr;
};

TEST_F(TrajectoryTest, TheBallisticStepAppliesDragAlongTheFlightAndGravity) {
  const Vector3 g(0.0f, -10.0f, 0.0f);
  struct Case {
    Vector3 V;
    float Drag, Dt;
    Vector3 Expected;
  };
  const Case cases[] = {
      {Vector3(0, 0, 10), 0.5f, 0.1f, Vector3(0.0f, -1.0f, 10.0f - 0.5f)}, // 10 x 0.5 x 0.1 off the speed
      {Vector3(0, 0, 10), 0.0f, 0.1f, Vector3(0.0f, -1.0f, 10.0f)},
      {Vector3(3, 0, 4), 1.0f, 0.2f,
       Vector3(3.0f - 0.6f, -2.0f, 4.0f - 0.8f)},                 // |v| 5: 1 off along (0.6, 0, 0.8)
      {Vector3(0, 0, 0), 0.5f, 0.1f, Vector3(0.0f, -1.0f, 0.0f)}, // at rest only gravity acts
  };
  for (const Case& c : cases) {
    const Vector3 v = TrajectoryVisualizer::Step(c.V, g, c.Drag, c.Dt);
    EXPECT_NEAR(glm::distance(v, c.Expected), 0.0f, 1e-5f) << c.V.x << " " << c.V.z << " drag " << c.Drag;
  }
  const Vector3 start = TrajectoryVisualizer::InitialVelocity(20.0f, Vector3(0, 0, 1), 0.5f, 0.025f);
  EXPECT_NEAR(start.z, 20.0f - 20.0f * 0.5f * 0.025f, 1e-5f);
}

TEST_F(TrajectoryTest, WithNothingInReachThePreviewDrawsEveryPoint) {
  Preview->DrawTrajectory(30.0f, Vector3(0.0f, 100.0f, 0.0f), Vector3(0, 0, 1), 0.5f, true);
  ASSERT_EQ(Preview->DrawnLength(), 250);
  EXPECT_EQ(Tube->vertices.size(), 252u); // plus the two caps
  EXPECT_TRUE(Tube->Enabled());
  // 249 steps of 0.025 s: 6.225 s of flight, replayed here with the same rule.
  Vector3 p(0.0f, 100.0f, 0.0f);
  Vector3 v = TrajectoryVisualizer::InitialVelocity(30.0f, Vector3(0, 0, 1), 0.5f, 0.025f);
  for (int i = 1; i < 250; ++i) {
    v = TrajectoryVisualizer::Step(v, Engine::Physics::Gravity(), 0.5f, 0.025f);
    p += v * 0.025f;
  }
  EXPECT_NEAR(glm::distance(Preview->Positions()[249], p), 0.0f, 1e-3f);
  EXPECT_LT(p.y, 100.0f - 50.0f); // it has dropped a long way: the whole flight is covered
  EXPECT_NEAR(Preview->Radii()[0], 0.0025f, 1e-7f);
  EXPECT_NEAR(Preview->Radii()[249], 249.0f / 250.0f + 0.0025f, 1e-6f);
}

TEST_F(TrajectoryTest, AWallThreeUnitsAwayEndsThePathOnIt) {
  Wall(Vector3(0.0f, 0.0f, 3.5f), Vector3(20.0f, 20.0f, 1.0f)); // face at z = 3
  Preview->DrawTrajectory(30.0f, Vector3(0.0f), Vector3(0, 0, 1), 0.5f, true);
  const int length = Preview->DrawnLength();
  ASSERT_GT(length, 1);
  ASSERT_LT(length, 250);
  EXPECT_NEAR(Preview->Positions()[length - 1].z, 3.0f, 1e-3f);
  EXPECT_NEAR(Preview->Radii()[0], 0.0025f, 1e-7f);
  EXPECT_EQ(Tube->vertices.size(), static_cast<size_t>(length + 2));
  for (int i = 0; i < length; ++i) EXPECT_LE(Preview->Positions()[i].z, 3.0f + 1e-3f) << i;
}

// A target straight ahead, as when the player aims at a soldier: the tube stops on it. Drawn past
// a bounce it came back towards the bow, so wide by then that it covered the view in front of the
// camera.
TEST_F(TrajectoryTest, TheTubeEndsOnTheTargetAndStaysThinBesideTheBow) {
  Wall(Vector3(0.0f, 0.0f, 20.5f), Vector3(4.0f, 8.0f, 1.0f));   // face at z = 20
  Wall(Vector3(0.0f, -2.5f, 10.0f), Vector3(8.0f, 1.0f, 40.0f)); // the ground below, top at y = -2
  const Vector3 origin(0.2f, 0.0f, 0.7f);
  Preview->DrawTrajectory(40.0f, origin, glm::normalize(Vector3(0.0f, 0.05f, 1.0f)), 0.5f, true);
  const int length = Preview->DrawnLength();
  ASSERT_GT(length, 1);
  EXPECT_NEAR(Preview->Positions()[length - 1].z, 20.0f, 1e-3f);
  const Engine::Mesh* mesh = Tube->BuiltMesh();
  ASSERT_NE(mesh, nullptr);
  // Each ring of the mesh around its centre-line point: within 3 units of the bow every ring is
  // a thin line's.
  const auto corners = static_cast<size_t>(Tube->crossSegments);
  const auto& positions = mesh->Positions();
  ASSERT_EQ(positions.size(), Tube->vertices.size() * corners);
  float widest = 0.0f;
  for (size_t i = 0; i < positions.size(); ++i) {
    EXPECT_LE(positions[i].z, 20.0f + 0.2f) << i;
    const Vector3& centre = Tube->vertices[i / corners].point;
    if (glm::distance(centre, origin) < 3.0f) widest = std::max(widest, glm::distance(positions[i], centre));
  }
  EXPECT_LT(widest, 0.05f);
}

TEST_F(TrajectoryTest, NotDrawingSwitchesTheTubeOffAndKeepsTheLastPath) {
  Preview->DrawTrajectory(30.0f, Vector3(0.0f), Vector3(0, 0, 1), 0.5f, true);
  const Vector3 last = Preview->Positions()[10];
  Preview->DrawTrajectory(30.0f, Vector3(5.0f), Vector3(1, 0, 0), 0.5f, false);
  EXPECT_FALSE(Tube->Enabled());
  EXPECT_EQ(Preview->Positions()[10], last);
}

} // namespace
} // namespace Tests
