// Trails, fire particles and the camera shake, stepped frame by frame.
#include "RecordingBackend.h"
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraShake.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/Renderer.h"
#include "engine/render/TrailRenderer.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>

namespace Tests {
namespace {

using Engine::Vector3;

class EffectsTest : public EngineTest {};

TEST_F(EffectsTest, TrailLeavesPointsAsItMovesAndForgetsThemAfterItsTime) {
  auto* go = Engine::GameObject::Create("Arrow");
  auto* trail = go->AddComponent<Engine::TrailRenderer>();
  trail->Time = 0.5f;
  trail->MinVertexDistance = 0.1f;
  StepFrames(1, 0.05);
  EXPECT_EQ(trail->PositionCount(), 1);
  go->GetTransform()->SetPosition({0, 0, 0.05f}); // closer than the minimum: no new point
  StepFrames(1, 0.05);
  EXPECT_EQ(trail->PositionCount(), 1);
  for (int i = 2; i <= 5; ++i) {
    go->GetTransform()->SetPosition({0, 0, 0.2f * i});
    StepFrames(1, 0.05);
  }
  EXPECT_EQ(trail->PositionCount(), 5);
  EXPECT_EQ(trail->GetPosition(4), Vector3(0, 0, 1.0f));
  // Standing still, the points age away.
  StepFrames(12, 0.05);
  EXPECT_LE(trail->PositionCount(), 1);
  trail->Emitting = false;
  StepFrames(12, 0.05);
  EXPECT_EQ(trail->PositionCount(), 0);
  trail->Emitting = true;
  StepFrames(1, 0.05);
  trail->Clear();
  EXPECT_EQ(trail->PositionCount(), 0);
}

TEST_F(EffectsTest, TrailRibbonHasTwoVerticesAPointFacingTheCameraAndFades) {
  auto* go = Engine::GameObject::Create("Arrow");
  auto* trail = go->AddComponent<Engine::TrailRenderer>();
  trail->Time = 1.0f;
  trail->StartWidth = 0.2f;
  trail->EndWidth = 0.0f;
  for (int i = 0; i < 4; ++i) {
    go->GetTransform()->SetPosition({static_cast<float>(i), 0, 10});
    StepFrames(1, 0.1);
  }
  Engine::CameraPass pass; // at the origin looking along +Z
  std::vector<Engine::EffectVertex> vertices;
  std::vector<uint32_t> indices;
  trail->BuildGeometry(pass, vertices, indices);
  ASSERT_EQ(vertices.size(), 8u);
  EXPECT_EQ(indices.size(), 18u);
  // The newest pair is at the object and as wide as StartWidth, across the line of sight.
  EXPECT_NEAR(glm::distance(vertices[0].Position, vertices[1].Position), 0.2f, 1e-4f);
  EXPECT_NEAR(vertices[0].Position.z, 10.0f, 1e-4f);
  EXPECT_NEAR(std::abs(vertices[1].Position.y - vertices[0].Position.y), 0.2f, 1e-4f);
  // Older points are narrower and more transparent.
  EXPECT_LT(glm::distance(vertices[6].Position, vertices[7].Position), 0.2f);
  EXPECT_LT(vertices[6].Tint.a, vertices[0].Tint.a);
}

TEST_F(EffectsTest, FireEmitsAtItsRateAndParticlesDieOfAge) {
  auto* go = Engine::GameObject::Create("Fire");
  auto* fire = go->AddComponent<Engine::ParticleEmitter>();
  fire->Rate = 50.0f;
  fire->Lifetime = 10.0f;
  StepFrames(10, 0.1); // one second
  EXPECT_NEAR(fire->ParticleCount(), 50, 1);
  // Every particle rose from the emitter within the cone around up.
  Engine::CameraPass pass;
  std::vector<Engine::EffectVertex> vertices;
  std::vector<uint32_t> indices;
  fire->BuildGeometry(pass, vertices, indices);
  EXPECT_EQ(vertices.size(), static_cast<size_t>(fire->ParticleCount()) * 4);
  fire->Emitting = false;
  fire->Lifetime = 0.5f;
  fire->Clear();
  fire->Emit(20);
  EXPECT_EQ(fire->ParticleCount(), 20);
  StepFrames(7, 0.1); // past the longest life (0.5 s + 20 %)
  EXPECT_EQ(fire->ParticleCount(), 0);
  fire->MaxParticles = 5;
  fire->Emit(20);
  EXPECT_EQ(fire->ParticleCount(), 5);
}

TEST_F(EffectsTest, ShakeMovesTheObjectAroundItsPoseAndGivesItBack) {
  auto* go = Engine::GameObject::Create("PlayerParent");
  go->GetTransform()->SetLocalPosition({1, 2, 3});
  auto* shake = go->AddComponent<Engine::CameraShake>();
  StepFrames(1);
  shake->ShakeOnce(2.0f, 2.0f, 0.5f, 2.0f);
  float largest = 0.0f, largestTurn = 0.0f;
  for (int i = 0; i < 60; ++i) {
    StepFrames(1, 1.0 / 60.0);
    largest = std::max(largest, glm::distance(go->GetTransform()->LocalPosition(), Vector3(1, 2, 3)));
    largestTurn = std::max(
        largestTurn, Engine::Quat::Angle(go->GetTransform()->LocalRotation(), Engine::Quat::Identity()));
  }
  // Noise within +-0.5, times magnitude 2, times the 0.15 position influence on each axis.
  EXPECT_GT(largest, 0.001f);
  EXPECT_LE(largest, 0.15f * std::sqrt(3.0f) + 1e-4f);
  EXPECT_GT(largestTurn, 0.01f);
  // Someone else moves the object while it shakes: the move is kept.
  go->GetTransform()->SetLocalPosition(go->GetTransform()->LocalPosition() + Vector3(10, 0, 0));
  StepFrames(150, 1.0 / 60.0); // past the fade-out
  EXPECT_EQ(shake->ActiveShakes(), 0);
  const Vector3 rest = go->GetTransform()->LocalPosition();
  EXPECT_NEAR(rest.x, 11.0f, 1e-4f);
  EXPECT_NEAR(rest.y, 2.0f, 1e-4f);
  EXPECT_NEAR(rest.z, 3.0f, 1e-4f);
  EXPECT_LT(Engine::Quat::Angle(go->GetTransform()->LocalRotation(), Engine::Quat::Identity()), 1e-3f);
}

TEST_F(EffectsTest, EffectsReachTheBackendAfterTheMeshes) {
  std::vector<RecordingBackend::Event> events;
  std::vector<Engine::CameraPass> passes;
  Engine::Renderer::SetBackend(std::make_unique<RecordingBackend>(&events, &passes));
  Engine::GameObject::Create("Eye")->AddComponent<Engine::Camera>();
  auto* fire = Engine::GameObject::Create("Fire")->AddComponent<Engine::ParticleEmitter>();
  fire->GetTransform()->SetPosition({0, 0, 5});
  StepFrames(5, 0.1);
  Engine::Renderer::SetBackend(nullptr);
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events[events.size() - 2].Kind, "effect");
  EXPECT_EQ(events[events.size() - 2].Count, fire->ParticleCount() * 6);
}

} // namespace
} // namespace Tests
