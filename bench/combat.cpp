// Cost of combat's hot paths on the shipped templates: a whole physics-step frame with 60 arrows in
// flight past 30 soldiers (models ticked, the physics scene stepped, contacts delivered), with the
// heap allocations per step; the same with arrows striking the soldiers and being shot again; and
// one shot that sets off a chain of 10 barrels among 20 soldiers.
#include "AllocationCounter.h"
#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"
#include "game/services/CharacterInfo.h"

#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vector3;
using Game::Pooling::PoolableType;
using Models::Side;

constexpr double Step = 0.02;

// Allocations per iteration, leaving out those made while the timing was paused.
void ReportAllocations(benchmark::State& state, long long before, long long paused = 0) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before - paused) /
                         static_cast<double>(state.iterations()));
}

// A level of the shipped templates: a game core, ground, a player and the soldiers given.
struct CombatLevel {
  std::filesystem::path Data;
  Game::Pooling::PoolManager* Pool = nullptr;
  std::shared_ptr<Models::PlayerModel> Player;
  std::vector<std::shared_ptr<Models::HumanModel>> Soldiers;

  explicit CombatLevel(int soldiers, float spacing = 2.0f, float depth = 30.0f) {
    Engine::Log::SetLevel("off");
    Data = std::filesystem::temp_directory_path() / ("quiver-bench-combat-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Data);
    Engine::Paths::SetPersistentDataPath(Data.string());
    Models::PlayerModel::SetCharacterSource([] { return std::shared_ptr<Utils::Data::CharacterInfo>(); });
    Engine::Application::Reset();
    auto* core = Engine::GameObject::Create("GameCore");
    auto* ground = Engine::GameObject::Create("Ground");
    ground->GetTransform()->SetPosition(Vector3(0, -0.5f, 0));
    ground->AddComponent<Engine::BoxCollider>()->Size = Vector3(200, 1, 200);
    // Views go to the scene root: the models parent is a designer value that a bench needs not.
    core->AddComponent<Game::Core::GameCore>();
    Engine::Application::Frame(Step);
    Pool = Game::Pooling::PoolManager::Instance();
    Player = std::dynamic_pointer_cast<Models::PlayerModel>(Pool->GetModel(PoolableType::Player, Side::Blue));
    Player->Transform()->SetPosition(Vector3(0, 1.65f, -5));
    for (int i = 0; i < soldiers; ++i) {
      auto soldier =
          std::dynamic_pointer_cast<Models::HumanModel>(Pool->GetModel(PoolableType::Paladin, Side::Red));
      const float x = (static_cast<float>(i % 10) - 4.5f) * spacing;
      const float z = depth + static_cast<float>(i / 10) * spacing;
      soldier->Transform()->SetPosition(Vector3(x, 0, z));
      Soldiers.push_back(soldier);
    }
    Engine::Application::Frame(Step);
  }
  ~CombatLevel() {
    Soldiers.clear();
    Player.reset();
    Engine::Application::Reset();
    Models::PlayerModel::SetCharacterSource(nullptr);
    std::filesystem::remove_all(Data);
  }
};

std::shared_ptr<Items::Arrow> StandardArrows() {
  return std::make_shared<Items::Arrow>("StandartArrow", 1 << 30, 0);
}

// 60 arrows fly level and high above 30 soldiers, so nothing is struck: the steady cost of a step
// (every model ticked, the physics scene stepped with 60 fast bodies, agents and contacts checked).
void BM_PhysicsStepSixtyArrowsThirtySoldiers(benchmark::State& state) {
  CombatLevel level(30);
  auto arrows = StandardArrows();
  std::vector<std::shared_ptr<Models::ArrowModel>> flying;
  auto launchAll = [&] {
    for (auto& arrow : flying) arrow->Release();
    flying.clear();
    for (int i = 0; i < 60; ++i) {
      const Vector3 from(static_cast<float>(i % 12) * 1.5f - 9.0f, 40.0f + static_cast<float>(i / 12), 0.0f);
      auto model = Game::Arrow::ArrowLauncher::Launch(arrows, level.Player, Side::Blue, from,
                                                      Vector3(0, 0.05f, 1), 30.0f);
      model->Body()->UseGravity = false;
      flying.push_back(model);
    }
  };
  launchAll();
  for (int i = 0; i < 20; ++i) Engine::Application::Frame(Step); // warm
  const long long before = BenchSupport::Allocations.load();
  long long paused = 0;
  int steps = 0;
  for (auto _ : state) {
    Engine::Application::Frame(Step);
    if (++steps % 200 == 0) { // the arrows' age limit is 10 s: launch them again now and then
      state.PauseTiming();
      const long long pausedFrom = BenchSupport::Allocations.load();
      launchAll();
      for (int i = 0; i < 5; ++i) Engine::Application::Frame(Step); // their trails start
      paused += BenchSupport::Allocations.load() - pausedFrom;
      state.ResumeTiming();
    }
  }
  ReportAllocations(state, before, paused);
  state.counters["in_flight"] = static_cast<double>(flying.size());
}
BENCHMARK(BM_PhysicsStepSixtyArrowsThirtySoldiers)->Unit(benchmark::kMicrosecond);

// 60 arrows skid over a deflecting floor among 30 soldiers: contacts reach the arrows every step
// and are turned away (a deflector never stops an arrow), so the steady cost of contact handling.
void BM_PhysicsStepArrowsGlancingOffADeflector(benchmark::State& state) {
  CombatLevel level(30);
  auto* floor = Engine::GameObject::Create("Deflector Floor");
  floor->Layer = Engine::Layers::NameToLayer("Deflector");
  floor->GetTransform()->SetPosition(Vector3(0, 60.0f, 0));
  floor->AddComponent<Engine::BoxCollider>()->Size = Vector3(400, 1, 400);
  auto arrows = StandardArrows();
  std::vector<std::shared_ptr<Models::ArrowModel>> flying;
  auto launchAll = [&] {
    for (auto& arrow : flying) arrow->Release();
    flying.clear();
    for (int i = 0; i < 60; ++i) {
      const Vector3 from(static_cast<float>(i % 12) * 1.5f - 9.0f, 60.8f, static_cast<float>(i / 12) * 2.0f);
      flying.push_back(Game::Arrow::ArrowLauncher::Launch(arrows, level.Player, Side::Blue, from,
                                                          Vector3(0, -0.05f, 1), 10.0f));
    }
  };
  launchAll();
  for (int i = 0; i < 20; ++i) Engine::Application::Frame(Step);
  const long long contactsBefore = Engine::RunStats::Get("contacts");
  const long long before = BenchSupport::Allocations.load();
  long long paused = 0;
  int steps = 0;
  for (auto _ : state) {
    Engine::Application::Frame(Step);
    if (++steps % 200 == 0) {
      state.PauseTiming();
      const long long pausedFrom = BenchSupport::Allocations.load();
      launchAll();
      for (int i = 0; i < 5; ++i) Engine::Application::Frame(Step);
      paused += BenchSupport::Allocations.load() - pausedFrom;
      state.ResumeTiming();
    }
  }
  ReportAllocations(state, before, paused);
  state.counters["contacts/step"] =
      benchmark::Counter(static_cast<double>(Engine::RunStats::Get("contacts") - contactsBefore) /
                         static_cast<double>(state.iterations()));
  long long stuck = 0;
  for (auto& arrow : flying) stuck += arrow->IsHit() ? 1 : 0;
  state.counters["stuck"] = static_cast<double>(stuck);
}
BENCHMARK(BM_PhysicsStepArrowsGlancingOffADeflector)->Unit(benchmark::kMicrosecond);

// The same level, the arrows aimed into the soldiers: steps include contacts that stick arrows,
// hit zones, damage and score. Dead soldiers are made whole again and stuck arrows shot again
// outside the timing.
void BM_PhysicsStepArrowsStrikingSoldiers(benchmark::State& state) {
  CombatLevel level(30, 2.0f, 12.0f);
  auto arrows = StandardArrows();
  std::vector<std::shared_ptr<Models::ArrowModel>> flying;
  auto relaunch = [&](size_t i) {
    if (flying[i]) flying[i]->Release();
    const auto& target = level.Soldiers[i % level.Soldiers.size()];
    if (target->Health() <= 0.0f) {
      target->Release();
      target->Allocate();
      target->Side.Value(Side::Red);
    }
    const Vector3 at = target->Transform()->Position() + Vector3(0, 1.2f, 0);
    const Vector3 from(at.x, 1.2f, 0.0f);
    flying[i] = Game::Arrow::ArrowLauncher::Launch(arrows, level.Player, Side::Blue, from, at - from, 30.0f);
    flying[i]->Body()->UseGravity = false;
  };
  flying.resize(60);
  for (size_t i = 0; i < flying.size(); ++i) relaunch(i);
  const long long before = BenchSupport::Allocations.load();
  long long hits = 0, paused = 0;
  for (auto _ : state) {
    Engine::Application::Frame(Step);
    state.PauseTiming();
    const long long pausedFrom = BenchSupport::Allocations.load();
    for (size_t i = 0; i < flying.size(); ++i)
      if (flying[i]->IsHit()) {
        ++hits;
        relaunch(i);
      }
    paused += BenchSupport::Allocations.load() - pausedFrom;
    state.ResumeTiming();
  }
  ReportAllocations(state, before, paused);
  state.counters["hits/step"] =
      benchmark::Counter(static_cast<double>(hits) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_PhysicsStepArrowsStrikingSoldiers)->Unit(benchmark::kMicrosecond);

// One arrow's worth of damage on the first of 10 barrels 3 m apart (each within the next one's
// blast), with 20 soldiers standing among them: the whole chain inside one publish.
void BM_BarrelChainOfTenAmongTwentySoldiers(benchmark::State& state) {
  CombatLevel level(20, 1.4f, 20.0f);
  std::vector<std::shared_ptr<Models::ExplosiveModel>> barrels;
  for (int i = 0; i < 10; ++i) {
    auto barrel = std::dynamic_pointer_cast<Models::ExplosiveModel>(
        level.Pool->GetModel(PoolableType::ExplosiveBarrel, Side::Neutral));
    barrel->Transform()->SetPosition(Vector3(static_cast<float>(i) * 3.0f - 13.5f, 0, 21));
    barrels.push_back(barrel);
  }
  Engine::Application::Frame(Step);
  long long killed = 0, paused = 0;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    barrels.front()->Hit(10.0f, level.Player, 1);
    state.PauseTiming();
    const long long pausedFrom = BenchSupport::Allocations.load();
    for (auto& soldier : level.Soldiers) killed += soldier->Health() <= 0.0f ? 1 : 0;
    for (auto& barrel : barrels) {
      const Vector3 at = barrel->Transform()->Position();
      barrel->Release();
      barrel->Allocate();
      barrel->Transform()->SetPosition(at);
    }
    for (auto& soldier : level.Soldiers) {
      soldier->Release();
      soldier->Allocate();
      soldier->Side.Value(Side::Red);
    }
    // Let the blasts' sounds play out, so their sources go back to the audio pool.
    for (int i = 0; i < 100; ++i) Engine::Application::Frame(Step);
    paused += BenchSupport::Allocations.load() - pausedFrom;
    state.ResumeTiming();
  }
  ReportAllocations(state, before, paused);
  state.counters["soldiers_killed/shot"] =
      benchmark::Counter(static_cast<double>(killed) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_BarrelChainOfTenAmongTwentySoldiers)->Unit(benchmark::kMicrosecond);

} // namespace
