// Cost of ragdolls in the physics step: one step of a level with 50 soldiers' kinematic bodies and
// 30 arrows in flight, with 0, 1 or the cap of soldier ragdolls falling and tumbling on the
// ground. The difference between the rows is what simulating a ragdoll costs per step. Every
// 50 steps, outside the timing, the ragdolls are stood up and started again; `moving` counts those
// not yet settled after a step, on average.
#include "game/views/SoldierRagdoll.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

using namespace Engine;

namespace {

// The soldiers' shared skeleton, as the art kit builds it.
Transform* BuildSkeleton(const Vector3& at) {
  struct Bone {
    const char* Name;
    int Parent;
    Vector3 Local;
  };
  static constexpr Bone bones[] = {
      {"Hips", -1, {0, 0.95f, 0}},     {"Torso", 0, {0, 0.08f, 0}},     {"Head", 1, {0, 0.55f, 0}},
      {"ArmL", 1, {-0.25f, 0.48f, 0}}, {"ForearmL", 3, {0, -0.29f, 0}}, {"ArmR", 1, {0.25f, 0.48f, 0}},
      {"ForearmR", 5, {0, -0.29f, 0}}, {"LegL", 0, {-0.1f, -0.05f, 0}}, {"ShinL", 7, {0, -0.42f, 0}},
      {"LegR", 0, {0.1f, -0.05f, 0}},  {"ShinR", 9, {0, -0.42f, 0}}};
  GameObject* root = GameObject::Create("Soldier");
  root->GetTransform()->SetPosition(at);
  std::vector<Transform*> made;
  for (const Bone& b : bones) {
    Transform* t = GameObject::Create(b.Name)->GetTransform();
    t->SetParent(b.Parent < 0 ? root->GetTransform() : made[static_cast<size_t>(b.Parent)], false);
    t->SetLocalPosition(b.Local);
    made.push_back(t);
  }
  return root->GetTransform();
}

struct Rest {
  Transform* Bone;
  Vector3 Position;
  Quaternion Rotation;
};

static void BM_StepWithActiveRagdolls(benchmark::State& state) {
  Application::Reset();
  GameObject* ground = GameObject::Create("Ground");
  ground->GetTransform()->SetPosition({0, -0.5f, 0});
  ground->AddComponent<BoxCollider>()->Size = {120, 1, 120};
  // 50 living soldiers and 30 arrows: the company the ragdolls keep in a battle.
  for (int i = 0; i < 50; ++i) {
    GameObject* s = GameObject::Create("Unit");
    s->GetTransform()->SetPosition({-40.0f + 1.6f * static_cast<float>(i), 0, 20});
    s->AddComponent<Rigidbody>()->IsKinematic = true;
    auto* capsule = s->AddComponent<CapsuleCollider>();
    capsule->Center = {0, 0.9f, 0};
  }
  std::vector<Rigidbody*> arrows;
  for (int i = 0; i < 30; ++i) {
    GameObject* a = GameObject::Create("Arrow");
    a->GetTransform()->SetPosition({-30.0f + 2.0f * static_cast<float>(i), 3, -20});
    auto* body = a->AddComponent<Rigidbody>();
    a->AddComponent<BoxCollider>()->Size = {0.05f, 0.05f, 0.9f};
    arrows.push_back(body);
  }
  const int count = static_cast<int>(state.range(0));
  std::vector<std::unique_ptr<Views::SoldierRagdoll>> ragdolls;
  std::vector<std::vector<Rest>> rests;
  for (int i = 0; i < count; ++i) {
    Transform* root = BuildSkeleton({-12.0f + 3.0f * static_cast<float>(i), 0, 0});
    auto ragdoll = std::make_unique<Views::SoldierRagdoll>();
    if (!ragdoll->Build(*root)) {
      state.SkipWithError("ragdoll not built");
      return;
    }
    std::vector<Rest> rest;
    for (int p = 0; p < Views::SoldierRagdoll::PartCount; ++p) {
      Transform* bone = ragdoll->Bone(static_cast<Views::SoldierRagdoll::Part>(p));
      rest.push_back({bone, bone->LocalPosition(), bone->LocalRotation()});
    }
    rests.push_back(std::move(rest));
    ragdolls.push_back(std::move(ragdoll));
  }
  auto restart = [&] {
    for (size_t i = 0; i < ragdolls.size(); ++i) {
      ragdolls[i]->Restore();
      for (const Rest& r : rests[i]) {
        r.Bone->SetLocalPosition(r.Position);
        r.Bone->SetLocalRotation(r.Rotation);
      }
      ragdolls[i]->Begin(Vector3(0.0f), std::span<ViewHelpers::DestructibleElement* const>());
      ragdolls[i]->Push(ragdolls[i]->Bone(Views::SoldierRagdoll::Head)->Position(), Vector3(40, 0, 0));
    }
    for (size_t i = 0; i < arrows.size(); ++i) {
      arrows[i]->GetTransform()->SetPosition({-30.0f + 2.0f * static_cast<float>(i), 3, -20});
      arrows[i]->Velocity = Vector3(0, 4, 30);
    }
  };
  restart();
  int steps = 0;
  long long moving = 0;
  for (auto _ : state) {
    Physics::Simulate(0.02f);
    moving += Views::SoldierRagdoll::SimulatingCount();
    if (++steps % 50 == 0) {
      state.PauseTiming();
      restart();
      state.ResumeTiming();
    }
  }
  state.counters["ragdolls"] = static_cast<double>(count);
  // Those still moving after a step, on average (the others have settled and cost nothing).
  state.counters["moving"] =
      static_cast<double>(moving) / static_cast<double>(std::max<int64_t>(1, state.iterations()));
  ragdolls.clear();
  Application::Reset();
}
BENCHMARK(BM_StepWithActiveRagdolls)
    ->Arg(0)
    ->Arg(1)
    ->Arg(Views::SoldierRagdoll::MaxSimulated)
    ->Unit(benchmark::kMicrosecond);

} // namespace
