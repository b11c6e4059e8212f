// The heaviest frame of the campaign: the final battle (Level12, loaded headless through the game's
// own scene code with its HUD, AI, navigation and scenario) held at its peak of 30 live soldiers of
// every kind and 60 of the player's arrows in flight, the bow drawn so the aim preview runs every
// physics step. Each iteration is one whole frame with the null renderer (logic, physics, AI,
// navigation, interface); the time is taken around the frame alone, and so are the heap
// allocations, once the level is warm. Between frames, outside the timing, the bench plays the
// part of the level's waves: soldiers of its own join the level's, those that fall are replaced,
// arrows that struck are shot again and the player is healed. Only the bench's soldiers are shot
// at, and the level's own are healed when a stray arrow finds them, so the level's steps never run
// out and the scenario stays in progress.
//
// QUIVER_ALLOC_TRACE=1 prints the call stacks of the allocations made inside timed frames.
#include "AllocationTrace.h"

#include "game/aiming/AimController.h"
#include "game/aiming/TrajectoryVisualizer.h"
#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/flow/UnitSpawner.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/device/Platform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vector3;
using Game::Pooling::PoolableType;

constexpr double Step = 0.02;
constexpr int SoldierGoal = 30;
constexpr int ArrowGoal = 60;
// Game seconds of the battle before anything is counted: every pool reaches its size.
constexpr int WarmFrames = 9000;
// Instances of each soldier kind added to the level's pool before the battle.
constexpr int ExtraPerKind = 6;
constexpr int ExtraArrows = 150;

// Every soldier kind the level keeps in its pool.
constexpr PoolableType Kinds[] = {PoolableType::Paladin,
                                  PoolableType::PaladinArmored,
                                  PoolableType::PaladinSimplified,
                                  PoolableType::Patrol,
                                  PoolableType::GuardSelcuqs,
                                  PoolableType::Assassin,
                                  PoolableType::Ranger,
                                  PoolableType::RangerPatrol,
                                  PoolableType::RangerWatchman,
                                  PoolableType::RangerPatrolWatchman};

class FinalBattle {
public:
  FinalBattle() {
    Engine::Log::SetLevel("off");
    _data = std::filesystem::temp_directory_path() / ("quiver-bench-battle-" + std::to_string(::getpid()));
    std::filesystem::create_directories(_data);
    Engine::Paths::SetPersistentDataPath(_data.string());
    Engine::Application::Reset();
    Engine::PlatformOptions platform;
    platform.Headless = true;
    Engine::Platform::Start(platform);
    Engine::SceneManager::SetWaitForBackgroundReads(true);
    Engine::Random::InitState(1);
    Ok = Engine::SceneManager::LoadScene("Level12");
    if (!Ok) return;
    Engine::Application::Frame(Step);
    _player = Game::Core::GameCore::Instance()->GetModel<Models::PlayerModel>();
    Ok = _player != nullptr;
    _arrows = std::make_shared<Items::Arrow>("StandartArrow", 1 << 30, 0);
    // Spawn points across the field in front of the tower, where the level's own waves stand.
    for (int i = 0; i < 12; ++i) {
      Engine::GameObject* point = Engine::GameObject::Create("Bench Spawn Point");
      point->GetTransform()->SetPosition(
          Vector3(static_cast<float>(i % 6) * 6.0f - 15.0f, 0.0f, 16.0f + static_cast<float>(i / 6) * 8.0f));
      point->GetTransform()->SetRotation(Engine::Quat::Euler(0.0f, 180.0f, 0.0f));
      _points.push_back(point->GetTransform());
    }
    // The level warms 3 of each kind; the bench's own soldiers (and those fading after a fall)
    // need more, so the pool grows here rather than inside timed frames.
    if (auto* pool = Game::Pooling::PoolManager::Instance()) {
      std::vector<std::shared_ptr<Models::ModelBase>> held;
      for (PoolableType kind : Kinds)
        for (int i = 0; i < ExtraPerKind; ++i) held.push_back(pool->GetModel(kind, Models::Side::Red));
      // The player's 60 arrows in flight, those stuck in soldiers and the archers' own share one kind.
      for (int i = 0; i < ExtraArrows; ++i)
        held.push_back(pool->GetModel(PoolableType::StandartArrow, Models::Side::Blue));
      // A few frames in play first, so that each instance has bound its animations and physics.
      for (int i = 0; i < 3; ++i) Engine::Application::Frame(Step);
      for (auto& model : held)
        if (model) model->Release();
    }
    _flying.resize(ArrowGoal);
    _preview = Engine::FindObjectOfType<Game::Aim::TrajectoryVisualizer>();
    _aim = Engine::FindObjectOfType<Game::Aim::AimController>();
  }
  ~FinalBattle() {
    _flying.clear();
    _soldiers.clear();
    _mine.clear();
    _targets.clear();
    _player.reset();
    Engine::Application::Reset();
    Engine::Platform::Stop();
    std::filesystem::remove_all(_data);
  }

  // The level's part between frames: up to 30 soldiers, 60 arrows, a living player.
  void KeepAtPeak() {
    _soldiers.clear();
    _targets.clear();
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry())
      if (auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model);
          soldier && soldier->IsInUse() && soldier->Health() > 0.0f &&
          soldier->Side.Value() == Models::Side::Red)
        _soldiers.push_back(soldier);
    for (const auto& soldier : _soldiers) {
      if (std::find(_mine.begin(), _mine.end(), soldier) != _mine.end())
        _targets.push_back(soldier);
      else if (soldier->Health() < soldier->MaxHealth) // the level's own (the boss above all) stand
        soldier->SetHealth(soldier->MaxHealth);
    }
    bool warned = false;
    for (int tries = 0; static_cast<int>(_soldiers.size()) < SoldierGoal && tries < SoldierGoal; ++tries) {
      const std::vector<PoolableType> kind = {Kinds[_spawned % std::size(Kinds)]};
      const Engine::Transform* point = _points[_spawned % _points.size()];
      ++_spawned;
      if (auto model = Game::Scenario::FlowElements::UnitSpawner::Spawn(kind, point, "bench", warned))
        if (auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model)) {
          _soldiers.push_back(soldier);
          _targets.push_back(soldier);
          if (std::find(_mine.begin(), _mine.end(), soldier) == _mine.end()) _mine.push_back(soldier);
        }
    }
    if (_player->Health() < _player->MaxHealth) _player->SetHealth(_player->MaxHealth);
    for (size_t i = 0; i < _flying.size(); ++i) {
      auto& arrow = _flying[i];
      if (arrow && arrow->IsInUse() && !arrow->IsHit()) continue;
      if (arrow && arrow->IsInUse()) arrow->Release();
      arrow = Shoot(i);
    }
  }

  // Straight at a soldier's chest from the tower's foot, at 30 m/s without gravity, so it reaches
  // the field in about a second.
  std::shared_ptr<Models::ArrowModel> Shoot(size_t i) {
    if (_targets.empty()) return nullptr;
    const auto& target = _targets[(i * 7 + static_cast<size_t>(_shots++)) % _targets.size()];
    const Vector3 at = target->Transform()->Position() + Vector3(0.0f, 1.2f, 0.0f);
    const Vector3 from(static_cast<float>(i % 12) * 1.2f - 6.6f, 1.5f,
                       3.0f + static_cast<float>(i / 12) * 0.3f);
    auto model =
        Game::Arrow::ArrowLauncher::Launch(_arrows, _player, Models::Side::Blue, from, at - from, 30.0f);
    if (model && model->Body()) model->Body()->UseGravity = false;
    return model;
  }

  int LiveSoldiers() const { return static_cast<int>(_soldiers.size()); }
  int ArrowsInFlight() const {
    int count = 0;
    for (const auto& arrow : _flying) count += arrow && arrow->IsInUse() && !arrow->IsHit() ? 1 : 0;
    return count;
  }
  bool Previewing() const { return _aim && _aim->IsAiming && _preview && _preview->DrawnLength() > 1; }
  int ScenarioState() const {
    auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
    return scenario ? static_cast<int>(scenario->ScenarioState) : -1;
  }

  bool Ok = false;

private:
  std::filesystem::path _data;
  std::shared_ptr<Models::PlayerModel> _player;
  std::shared_ptr<Items::Arrow> _arrows;
  std::vector<Engine::Transform*> _points;
  std::vector<std::shared_ptr<Models::HumanModel>> _soldiers;
  // The soldiers the bench brought in (pooled instances come back), and those of them alive.
  std::vector<std::shared_ptr<Models::HumanModel>> _mine;
  std::vector<std::shared_ptr<Models::HumanModel>> _targets;
  std::vector<std::shared_ptr<Models::ArrowModel>> _flying;
  Game::Aim::TrajectoryVisualizer* _preview = nullptr;
  Game::Aim::AimController* _aim = nullptr;
  size_t _spawned = 0;
  long long _shots = 0;
};

void BM_FinalBattleFrameAtPeak(benchmark::State& state) {
  FinalBattle battle;
  if (!battle.Ok) {
    state.SkipWithError("Level12 could not be loaded");
    return;
  }
  for (int i = 0; i < WarmFrames; ++i) {
    battle.KeepAtPeak();
    Engine::Application::Frame(Step);
  }
  const bool trace = std::getenv("QUIVER_ALLOC_TRACE") != nullptr;
  std::vector<double> frameTimes;
  frameTimes.reserve(static_cast<size_t>(state.max_iterations));
  long long allocations = 0, framesAllocating = 0, soldiers = 0, arrows = 0, previewing = 0;
  for (auto _ : state) {
    battle.KeepAtPeak();
    soldiers += battle.LiveSoldiers();
    arrows += battle.ArrowsInFlight();
    const long long before = BenchSupport::Allocations.load(std::memory_order_relaxed);
    if (trace) BenchSupport::AllocationTrace::Start();
    const auto start = std::chrono::steady_clock::now();
    Engine::Application::Frame(Step);
    const auto end = std::chrono::steady_clock::now();
    if (trace) BenchSupport::AllocationTrace::Stop();
    const long long made = BenchSupport::Allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    framesAllocating += made > 0 ? 1 : 0;
    previewing += battle.Previewing() ? 1 : 0;
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    frameTimes.push_back(seconds);
  }
  if (trace) BenchSupport::AllocationTrace::Print(stderr, 25);
  const auto n = static_cast<double>(state.iterations());
  std::sort(frameTimes.begin(), frameTimes.end());
  auto at = [&](double q) {
    return frameTimes[static_cast<size_t>(q * static_cast<double>(frameTimes.size() - 1))];
  };
  state.counters["median_ms"] = at(0.5) * 1e3;
  state.counters["p95_ms"] = at(0.95) * 1e3;
  state.counters["max_ms"] = frameTimes.back() * 1e3;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / n;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["soldiers"] = static_cast<double>(soldiers) / n;
  state.counters["arrows_in_flight"] = static_cast<double>(arrows) / n;
  state.counters["preview_frames"] = static_cast<double>(previewing) / n;
  state.counters["scenario_state"] = battle.ScenarioState();
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_FinalBattleFrameAtPeak)->UseManualTime()->Iterations(2000)->Unit(benchmark::kMillisecond);

} // namespace
