// Cost of the physics work of an aimed shot and of a busy battle: the trajectory preview's ray
// casts against a level, and one physics step with arrows in flight and soldiers on the move.
#include "engine/physics/Physics.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <vector>

using namespace Engine;

namespace {

// A 100 m x 100 m rolling ground of 2 000 triangles (25 x 40 quads).
void BuildLevel() {
  constexpr int kX = 25, kZ = 40;
  std::vector<Vector3> vertices;
  std::vector<int> indices;
  for (int z = 0; z <= kZ; ++z)
    for (int x = 0; x <= kX; ++x) {
      const float px = -50.0f + 100.0f * x / kX, pz = -50.0f + 100.0f * z / kZ;
      vertices.emplace_back(px, 1.5f * std::sin(px * 0.15f) * std::cos(pz * 0.11f), pz);
    }
  for (int z = 0; z < kZ; ++z)
    for (int x = 0; x < kX; ++x) {
      const int a = z * (kX + 1) + x, b = a + 1, c = a + kX + 1, d = c + 1;
      indices.insert(indices.end(), {a, c, b, b, c, d});
    }
  GameObject::Create("Level")->AddComponent<MeshCollider>()->SetMesh(std::move(vertices), std::move(indices));
}

// Crates and barrels lying about: 50 dynamic bodies.
void BuildProps(std::mt19937& rng) {
  std::uniform_real_distribution<float> spot(-40.0f, 40.0f);
  for (int i = 0; i < 50; ++i) {
    GameObject* prop = GameObject::Create("Prop");
    prop->GetTransform()->SetPosition({spot(rng), 3.0f, spot(rng)});
    prop->AddComponent<Rigidbody>()->Mass = 20.0f;
    if (i % 2)
      prop->AddComponent<BoxCollider>()->Size = {1, 1, 1};
    else
      prop->AddComponent<SphereCollider>()->Radius = 0.5f;
  }
}

// A soldier: a kinematic body with a capsule torso and a sphere head on a child.
Transform* BuildSoldier(const Vector3& at) {
  GameObject* soldier = GameObject::Create("Soldier");
  soldier->GetTransform()->SetPosition(at);
  soldier->AddComponent<Rigidbody>()->IsKinematic = true;
  auto* torso = soldier->AddComponent<CapsuleCollider>();
  torso->Center = {0, 0.9f, 0};
  torso->Radius = 0.3f;
  torso->Height = 1.8f;
  GameObject* head = GameObject::Create("Head");
  head->GetTransform()->SetParent(soldier->GetTransform(), false);
  head->GetTransform()->SetLocalPosition({0, 1.65f, 0});
  head->AddComponent<SphereCollider>()->Radius = 0.15f;
  return soldier->GetTransform();
}

void Settle(int steps) {
  for (int i = 0; i < steps; ++i) Physics::Simulate(0.02f);
}

} // namespace

// The trajectory preview while aiming: 249 ray casts of 5 m, stepped like the prediction
// (drag 0.5, 0.025 s steps, bouncing off what it hits).
static void BM_TrajectoryPreview249Rays(benchmark::State& state) {
  Application::Reset();
  std::mt19937 rng(7);
  BuildLevel();
  BuildProps(rng);
  Settle(50);
  const Vector3 gravity = Physics::Gravity();
  constexpr float dt = 0.025f, drag = 0.5f, force = 35.0f;
  int hits = 0;
  float heading = 0.0f;
  for (auto _ : state) {
    heading += 7.0f;
    const Vector3 direction = Quat::Euler(-8.0f, heading, 0.0f) * Vector3(0, 0, 1);
    Vector3 p(0, 3.0f, 0);
    Vector3 v = direction * force - direction * force * drag * dt;
    for (int i = 1; i < 250; ++i) {
      const float speed = glm::length(v);
      v = v + gravity * dt - speed * drag * dt * (v / speed);
      RaycastHit hit;
      if (Physics::Raycast(p, v, hit, 5.0f)) {
        ++hits;
        p = p + glm::normalize(v) * hit.Distance;
        v = v - gravity * (1.0f - hit.Distance) / glm::length(v);
        v = Vec3::Reflect(v, hit.Normal);
      } else {
        p = p + v * dt;
      }
    }
    benchmark::DoNotOptimize(p);
  }
  state.counters["hitsPerPreview"] = benchmark::Counter(static_cast<double>(hits) / state.iterations());
  Application::Reset();
}
BENCHMARK(BM_TrajectoryPreview249Rays)->Unit(benchmark::kMicrosecond);

// One physics step of a battle: 100 arrows in flight (each turned along its velocity every step,
// as the arrow model does, and relaunched after half a second), 50 kinematic soldiers walking,
// 50 props and the level.
static void BM_StepWith100ArrowsAnd50Soldiers(benchmark::State& state) {
  Application::Reset();
  std::mt19937 rng(11);
  BuildLevel();
  BuildProps(rng);
  std::uniform_real_distribution<float> spot(-35.0f, 35.0f), unit(-1.0f, 1.0f), speed(40.0f, 60.0f);
  std::vector<Transform*> soldiers;
  for (int i = 0; i < 50; ++i) soldiers.push_back(BuildSoldier({spot(rng), 1.6f, spot(rng)}));

  struct Arrow {
    Transform* T;
    Rigidbody* Body;
    int Age;
  };
  std::vector<Arrow> arrows;
  auto launch = [&](Arrow& a) {
    a.T->SetPosition({spot(rng), 4.0f + 2.0f * unit(rng), spot(rng)});
    const Vector3 dir = glm::normalize(Vector3(unit(rng), 0.15f, unit(rng)));
    a.T->SetRotation(Quat::LookRotation(dir));
    a.Body->Velocity = dir * speed(rng);
    a.Body->AngularVelocity = Vector3(0.0f);
    a.Age = 0;
  };
  for (int i = 0; i < 100; ++i) {
    GameObject* go = GameObject::Create("Arrow");
    go->AddComponent<BoxCollider>()->Size = {0.05f, 0.05f, 0.8f};
    Arrow a{go->GetTransform(), go->AddComponent<Rigidbody>(), 0};
    a.Body->Mass = 0.1f;
    a.Body->Drag = 0.1f;
    launch(a);
    a.Age = i % 25;
    arrows.push_back(a);
  }
  Settle(10);
  float walk = 0.0f;
  for (auto _ : state) {
    walk += 0.02f;
    const Vector3 stride(0.03f * std::cos(walk), 0.0f, 0.03f * std::sin(walk));
    for (Transform* s : soldiers) s->Translate(stride, Space::World);
    for (Arrow& a : arrows) {
      if (++a.Age > 25)
        launch(a);
      else if (glm::length(a.Body->Velocity) > 1.0f)
        a.T->SetRotation(Quat::LookRotation(a.Body->Velocity));
    }
    Physics::Simulate(0.02f);
  }
  Application::Reset();
}
BENCHMARK(BM_StepWith100ArrowsAnd50Soldiers)->Unit(benchmark::kMicrosecond);
