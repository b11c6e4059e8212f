#include "game/aiming/TrajectoryVisualizer.h"
#include "game/world/TubeRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/ScreenPoints.h"
#include "engine/ui/UiDump.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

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

// The preview's end as the widget dump lists it (what the on-screen playtester reads), if shown.
std::optional<Engine::Vector2> PublishedEnd() {
  std::vector<Engine::UiCanvasInfo> canvases;
  Engine::UiDump::Collect(canvases);
  for (const Engine::UiCanvasInfo& canvas : canvases)
    for (const Engine::UiWidgetInfo& w : canvas.Widgets)
      if (canvas.Path == Engine::ScreenPoints::CanvasName && w.Name == TrajectoryVisualizer::EndPointName)
        return Engine::Vector2(w.CenterX(), w.CenterY());
  return std::nullopt;
}

TEST_F(TrajectoryTest, ThePublishedPreviewEndIsTheDrawnPathsEndAsTheViewCameraShowsItNow) {
  Engine::Screen::SetSize(844, 390);
  Engine::GameObject* eye = Engine::GameObject::Create("Eye");
  eye->Tag = "MainCamera";
  eye->GetTransform()->SetPosition(Vector3(0.0f, 2.0f, -1.0f));
  Engine::Camera* camera = eye->AddComponent<Engine::Camera>();
  camera->FieldOfView = 60.0f;
  Wall(Vector3(1.0f, 0.0f, 12.0f), Vector3(10.0f, 10.0f, 0.5f));
  const auto expected = [&] {
    const Vector3 end = Preview->Positions()[static_cast<size_t>(Preview->DrawnLength() - 1)];
    const Vector3 screen = camera->WorldToScreenPoint(end);
    return Engine::Vector2(screen.x, 390.0f - screen.y);
  };
  // Launched a little to the right, the arc falls onto the wall below and right of the middle.
  Preview->DrawTrajectory(20.0f, Vector3(0.3f, 1.8f, 0.0f), glm::normalize(Vector3(0.05f, 0.0f, 1.0f)), 0.1f,
                          true);
  ASSERT_LT(Preview->DrawnLength(), 250);
  std::optional<Engine::Vector2> published = PublishedEnd();
  ASSERT_TRUE(published.has_value());
  EXPECT_NEAR(published->x, expected().x, 0.01f);
  EXPECT_NEAR(published->y, expected().y, 0.01f);
  EXPECT_GT(published->x, 422.0f);
  EXPECT_GT(published->y, 195.0f); // below the middle: rows count down from the top
  // The head search reuses the path's buffer: what is drawn (and published) stays.
  const Engine::Vector2 drawn = *published;
  Preview->DetectCriticalShot(20.0f, Vector3(0.0f, 5.0f, 0.0f), Vector3(-1, 0, 0), 0.1f, [](bool, auto*) {});
  published = PublishedEnd();
  ASSERT_TRUE(published.has_value());
  EXPECT_NEAR(glm::distance(*published, drawn), 0.0f, 0.01f);
  // The view turns after the path was drawn: the point is where this frame's camera shows it.
  eye->GetTransform()->SetEulerAngles(Vector3(0.0f, 5.0f, 0.0f));
  published = PublishedEnd();
  ASSERT_TRUE(published.has_value());
  EXPECT_LT(published->x, drawn.x - 20.0f);
  // Turned away from it, or with the preview not drawn, there is no point on screen.
  eye->GetTransform()->SetEulerAngles(Vector3(0.0f, 90.0f, 0.0f));
  EXPECT_FALSE(PublishedEnd().has_value());
  eye->GetTransform()->SetEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
  EXPECT_TRUE(PublishedEnd().has_value());
  Preview->DrawTrajectory(20.0f, Vector3(0.3f, 1.8f, 0.0f), Vector3(0, 0, 1), 0.1f, false);
  EXPECT_FALSE(PublishedEnd().has_value());
  Preview->DrawTrajectory(20.0f, Vector3(0.3f, 1.8f, 0.0f), Vector3(0, 0, 1), 0.1f, true);
  Preview->GetGameObject()->SetActive(false);
  EXPECT_FALSE(PublishedEnd().has_value());
}

} // namespace
} // namespace Tests
