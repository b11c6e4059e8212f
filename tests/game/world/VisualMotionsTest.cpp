#include "game/world/VisualMotions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Light.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tests {
namespace {

using VisualMotionsTest = EngineTest;

TEST_F(VisualMotionsTest, RotateSpinsAHundredDegreesPerSecondAboutTheVertical) {
  Engine::GameObject* go = Engine::GameObject::Create("Spinner");
  go->GetTransform()->SetEulerAngles(Engine::Vector3(10.0f, 20.0f, 0.0f));
  go->AddComponent<Visuals::Rotate>();
  StepFrames(1, 0.0); // Start reads the pose
  StepFrames(30, 0.01);
  const Engine::Vector3 euler = go->GetTransform()->EulerAngles();
  EXPECT_NEAR(euler.x, 10.0f, 1e-3f);
  EXPECT_NEAR(euler.y, 50.0f, 1e-2f);
}

TEST_F(VisualMotionsTest, TheWindmillTurnsItsPivotAboutItsOwnUpDirection) {
  Engine::GameObject* mill = Engine::GameObject::Create("Mill");
  // The mill lies on its side: its up axis points along world +X.
  mill->GetTransform()->SetRotation(Engine::Quat::Euler(0.0f, 0.0f, -90.0f));
  Engine::GameObject* pivot = Engine::GameObject::Create("Sails");
  auto* windmill = mill->AddComponent<Visuals::Windmill>();
  windmill->_pivot = pivot->GetTransform();
  windmill->_speed = 90.0f;
  StepFrames(10, 0.1);
  // One second at 90 degrees per second about the mill's up (world X) takes the pivot's forward
  // axis a quarter turn out of the horizontal plane.
  const Engine::Vector3 up = mill->GetTransform()->Up();
  ASSERT_NEAR(std::fabs(up.x), 1.0f, 1e-4f);
  const Engine::Vector3 forward = pivot->GetTransform()->Forward();
  const Engine::Vector3 expected = Engine::Quat::AngleAxis(90.0f, up) * Engine::Vec3::Forward();
  EXPECT_NEAR(std::fabs(forward.y), 1.0f, 1e-3f);
  EXPECT_NEAR(glm::distance(forward, expected), 0.0f, 1e-3f);
}

TEST_F(VisualMotionsTest, TheCandleFlickersInsideItsRangeAndDriftsBetweenItsColours) {
  Engine::GameObject* go = Engine::GameObject::Create("Candle");
  auto* light = go->AddComponent<Engine::Light>();
  light->Intensity = 1.0f;
  auto* candle = go->AddComponent<Visuals::Candle>();
  candle->_light = light;
  candle->_startColor = Engine::Color(1.0f, 0.5f, 0.0f);
  candle->_endColor = Engine::Color(1.0f, 0.9f, 0.0f);
  candle->_lightIntensitySpeed = 1000.0f; // each frame lands on its random target
  for (int i = 0; i < 20; ++i) {
    StepFrames(1, 0.05);
    EXPECT_GE(light->Intensity, 0.25f - 1e-5f);
    EXPECT_LE(light->Intensity, 0.4f + 1e-5f);
    EXPECT_GE(light->Color.g, 0.5f - 1e-5f);
    EXPECT_LE(light->Color.g, 0.9f + 1e-5f);
    EXPECT_FLOAT_EQ(light->Color.r, 1.0f);
  }
}

} // namespace
} // namespace Tests
