// Camera maths, which work the same with or without a drawing backend: world to screen and
// viewport for points in front of and behind the camera, the way back, rays, and the main camera.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"

#include <cmath>

namespace Tests {
namespace {

using Engine::Vector2;
using Engine::Vector3;

class CameraTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetSize(1280, 720);
  }
  Engine::Camera* MakeCamera(const Vector3& position, const Vector3& euler, float fov = 60.0f) {
    auto* go = Engine::GameObject::Create("Camera");
    go->GetTransform()->SetPosition(position);
    go->GetTransform()->SetEulerAngles(euler);
    auto* camera = go->AddComponent<Engine::Camera>();
    camera->FieldOfView = fov;
    return camera;
  }
};

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance, const char* what) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
  EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST_F(CameraTest, WorldToScreenAndViewportInFrontOfAndBehindTheCamera) {
  Engine::Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0}, 90.0f);
  // With a 90 degree vertical view the top edge is at y = z; the right edge at x = z * aspect.
  const float aspect = 1280.0f / 720.0f;
  struct Case {
    const char* Name;
    Vector3 World;
    Vector3 Viewport;
  };
  const Case cases[] = {
      {"centre", {0, 0, 10}, {0.5f, 0.5f, 10}},
      {"top edge", {0, 5, 5}, {0.5f, 1.0f, 5}},
      {"right edge", {5 * aspect, 0, 5}, {1.0f, 0.5f, 5}},
      {"lower left quarter", {-2.5f * aspect, -2.5f, 10}, {0.375f, 0.375f, 10}},
      // Behind: negative depth, and the projection mirrors x and y through the centre.
      {"behind", {2.5f * aspect, 2.5f, -10}, {0.375f, 0.375f, -10}},
      {"straight behind", {0, 0, -3}, {0.5f, 0.5f, -3}},
  };
  for (const Case& c : cases) {
    ExpectNear(camera->WorldToViewportPoint(c.World), c.Viewport, 1e-4f, c.Name);
    const Vector3 screen = camera->WorldToScreenPoint(c.World);
    ExpectNear(screen, {c.Viewport.x * 1280, c.Viewport.y * 720, c.Viewport.z}, 0.05f, c.Name);
  }
}

TEST_F(CameraTest, TurnedAndMovedCameraMeasuresDepthAlongItsForwardAxis) {
  // Heading 90: the camera looks along +X.
  Engine::Camera* camera = MakeCamera({1, 2, 3}, {0, 90, 0});
  ExpectNear(camera->WorldToViewportPoint({11, 2, 3}), {0.5f, 0.5f, 10}, 1e-4f, "ahead");
  ExpectNear(camera->WorldToViewportPoint({-4, 2, 3}), {0.5f, 0.5f, -5}, 1e-4f, "behind");
  // +Z is to the camera's left when it faces +X in this left-handed space.
  EXPECT_LT(camera->WorldToViewportPoint({11, 2, 5}).x, 0.5f);
  // Positive pitch looks down: a point below the horizon moves to the centre.
  Engine::Camera* down = MakeCamera({0, 10, 0}, {45, 0, 0});
  ExpectNear(down->WorldToViewportPoint({0, 0, 10}), {0.5f, 0.5f, std::sqrt(200.0f)}, 1e-3f, "pitched");
}

TEST_F(CameraTest, ScreenToWorldIsTheInverseAndFollowsTheScreenSize) {
  Engine::Camera* camera = MakeCamera({3, 1, -2}, {10, 35, 5}, 50.0f);
  for (const Vector3& world : {Vector3(4, 2, 8), Vector3(-3, 0, 1), Vector3(3, 1, 20)}) {
    const Vector3 screen = camera->WorldToScreenPoint(world);
    ExpectNear(camera->ScreenToWorldPoint(screen), world, 1e-3f, "round trip");
  }
  Engine::Screen::SetSize(1080, 2340); // portrait: the aspect follows the screen
  EXPECT_NEAR(camera->Aspect(), 1080.0f / 2340.0f, 1e-6f);
  const Vector3 p = camera->ViewportToWorldPoint({1.0f, 1.0f, 10.0f});
  ExpectNear(camera->WorldToViewportPoint(p), {1.0f, 1.0f, 10.0f}, 1e-4f, "corner");
}

TEST_F(CameraTest, ScreenRayStartsOnTheNearPlaneAndPassesThroughThePoint) {
  Engine::Camera* camera = MakeCamera({0, 1, -5}, {0, 0, 0});
  camera->Near = 0.5f;
  const Engine::Ray centre = camera->ScreenPointToRay({640, 360});
  ExpectNear(centre.Origin, {0, 1, -4.5f}, 1e-4f, "origin");
  ExpectNear(centre.Direction, {0, 0, 1}, 1e-5f, "direction");
  const Vector3 target(2, -1, 7);
  const Vector3 screen = camera->WorldToScreenPoint(target);
  const Engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
  EXPECT_NEAR(glm::length(ray.Direction), 1.0f, 1e-5f);
  const Vector3 toTarget = glm::normalize(target - ray.Origin);
  EXPECT_GT(glm::dot(toTarget, ray.Direction), 0.99999f);
  const Engine::Ray viewport = camera->ViewportPointToRay({screen.x / 1280, screen.y / 720});
  ExpectNear(viewport.Direction, ray.Direction, 1e-5f, "viewport ray");
}

TEST_F(CameraTest, ProjectionMatrixAgreesWithTheViewportMaths) {
  Engine::Camera* camera = MakeCamera({2, 3, 4}, {20, 200, 0}, 70.0f);
  const Vector3 world(5, 1, -6);
  const glm::vec4 clip = camera->ProjectionMatrix() * camera->WorldToCameraMatrix() * glm::vec4(world, 1.0f);
  const Vector3 viewport = camera->WorldToViewportPoint(world);
  EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, viewport.x, 1e-4f);
  EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, viewport.y, 1e-4f);
  EXPECT_NEAR(clip.w, viewport.z, 1e-4f);
  // Depth between the planes maps inside -1..1.
  EXPECT_GT(clip.z / clip.w, -1.0f);
  EXPECT_LT(clip.z / clip.w, 1.0f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
  EXPECT_EQ(Engine::Camera::Main(), nullptr);
  Engine::Camera* untagged = MakeCamera({0, 0, 0}, {0, 0, 0});
  Engine::Camera* first = MakeCamera({0, 0, 0}, {0, 0, 0});
  Engine::Camera* second = MakeCamera({0, 0, 0}, {0, 0, 0});
  first->GetGameObject()->Tag = "MainCamera";
  second->GetGameObject()->Tag = "MainCamera";
  EXPECT_EQ(Engine::Camera::Main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Engine::Camera::Main(), second);
  second->GetGameObject()->SetActive(false);
  EXPECT_EQ(Engine::Camera::Main(), nullptr);
  EXPECT_EQ(Engine::Camera::AllCameras().size(), 1u);
  EXPECT_EQ(Engine::Camera::AllCameras()[0], untagged);
}

} // namespace
} // namespace Tests
