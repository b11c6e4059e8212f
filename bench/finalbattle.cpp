// The final battle's whole frame at three sizes, BM_BattleFrame/<soldiers>/<arrows>: 30/60 (the
// level's own peak), 100/300 and 300/1000. Level12 is loaded headless through the game's own
// scene code with its HUD, AI, navigation and scenario; the bench scene puts the player's tower on
// the navigation mesh (a terrace and a ramp, as the towers of the earlier levels have), so that the
// soldiers can walk to the player. Each iteration is one whole frame with the null renderer (logic,
// physics, AI, navigation, interface, the bow drawn so the aim preview runs every physics step);
// the time is taken around the frame alone, and so are the heap allocations, once the level is
// warm. Between frames, outside the timing, the bench plays the part of the level's waves: a fifth
// of the soldiers fight for the player's side (healed, so they stay and fight), the rest are red,
// foot soldiers that walk up to the nearest enemy they can reach (a blue one or the player on the
// tower) and strike it, with a bow soldier among them;
// those that fall are replaced, arrows that struck are shot again and the player is healed. Only
// the bench's red soldiers are shot at, and the level's own are healed when a stray arrow finds
// them, so the level's steps never run out and the scenario stays in progress.
//
// Counters: allocs_per_frame (heap allocations inside timed frames), pooled_arrow_kb (heap
// bytes one more pooled arrow costs, measured on 100 of them), moving_soldiers (soldiers whose
// position changed in the frame, on average), fighting_soldiers (soldiers locked on an enemy in
// reach of their blows or of their bow, on average).
//
// QUIVER_ALLOC_TRACE=1 prints the call stacks of the allocations made inside timed frames;
// QUIVER_BATTLE_WARM_FRAMES sets how many frames the battle warms for before it is measured.
#include "AllocationTrace.h"

#include "game/ai/AgentBase.h"
#include "game/ai/AttackAction.h"
#include "game/ai/UnitNavigation.h"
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
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <malloc.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Engine::Vector3;
using Game::Pooling::PoolableType;

constexpr double Step = 0.02;
// Instances of each soldier kind and arrows added to the level's pools before the battle, per
// soldier and arrow of the battle (fallen soldiers fade for a while, arrows stick in them).
constexpr double SoldierPoolFactor = 4.0;
constexpr double ArrowPoolFactor = 2.5;
// The grid of points the bench's arrows are launched from: columns 0.6 m apart across the tower's
// foot, rows 0.9 m apart towards the field.
constexpr size_t LaunchColumns = 23;
constexpr size_t LaunchRows = 7;
// Arrows measured for the cost of one pooled arrow.
constexpr int MeasuredArrows = 100;
constexpr int MeasuredSoldiers = 10;

// The kinds the bench's soldiers are drawn from, in turn: the level's waves' soldiers that walk up
// to their enemy and strike it (the watchmen, patrols and guards of the waves hold their posts, so
// they would only stand in this battle), an assassin that joins once an arrow finds it, and a bow
// soldier that shoots from where it stands. The player's side fields foot soldiers only.
constexpr PoolableType RedKinds[] = {PoolableType::Paladin,           PoolableType::PaladinArmored,
                                     PoolableType::PaladinSimplified, PoolableType::Assassin,
                                     PoolableType::Paladin,           PoolableType::PaladinArmored,
                                     PoolableType::PaladinSimplified, PoolableType::Ranger};
constexpr PoolableType BlueKinds[] = {PoolableType::Paladin, PoolableType::PaladinArmored,
                                      PoolableType::PaladinSimplified};
// Every kind either side uses, for the pool's warm-up.
constexpr PoolableType Kinds[] = {PoolableType::Paladin, PoolableType::PaladinArmored,
                                  PoolableType::PaladinSimplified, PoolableType::Assassin,
                                  PoolableType::Ranger};

// Heap bytes in use (the small-block arena and the mapped large blocks).
double HeapInUse() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

Engine::GameObject* NavigableBlock(const char* name, const Vector3& position, const Vector3& scale,
                                   const Vector3& euler) {
  Engine::GameObject* block = Engine::GameObject::Create(name);
  block->GetTransform()->SetPosition(position);
  block->GetTransform()->SetRotation(Engine::Quat::Euler(euler.x, euler.y, euler.z));
  block->GetTransform()->SetLocalScale(scale);
  block->AddComponent<Engine::BoxCollider>()->Size = Vector3(1.0f);
  block->AddComponent<Engine::NavigationStatic>();
  return block;
}

class FinalBattle {
public:
  FinalBattle(int soldiers, int arrows) : _soldierGoal(soldiers), _arrowGoal(arrows) {
    _blueGoal = std::max(1, soldiers / 5);
    _redGoal = soldiers - _blueGoal;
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
    // The tower on the mesh: its top, a terrace in front and a ramp down to the field.
    if (Engine::GameObject* tower = Engine::FindObjectByName("Tower"))
      tower->AddComponent<Engine::NavigationStatic>()->IncludeChildren = false;
    NavigableBlock("Bench Tower Terrace", {0.0f, 2.5f, 3.0f}, {4.0f, 5.0f, 3.0f}, {0.0f, 0.0f, 0.0f});
    NavigableBlock("Bench Tower Ramp", {-1.0f, 2.167f, 11.407f}, {2.0f, 0.6f, 15.519f}, {20.0f, 0.0f, 0.0f});
    Ok = Engine::NavMesh::Bake();
    if (!Ok) return;
    Engine::Application::Frame(Step);
    _player = Game::Core::GameCore::Instance()->GetModel<Models::PlayerModel>();
    Ok = _player != nullptr;
    if (!Ok) return;
    _arrows = std::make_shared<Items::Arrow>("StandartArrow", 1 << 30, 0);
    // Red spawn points across the field in front of the tower, between it and the castle wall
    // where the level's own waves stand; blue ones between the tower and the field.
    for (int i = 0; i < 24; ++i)
      _redPoints.push_back(Point(
          Vector3(static_cast<float>(i % 8) * 5.0f - 17.5f, 0.0f, 18.0f + static_cast<float>(i / 8) * 4.0f),
          180.0f));
    for (int i = 0; i < 8; ++i)
      _bluePoints.push_back(Point(Vector3(static_cast<float>(i) * 5.0f - 17.5f, 0.0f, 11.0f), 0.0f));
    // The level warms 3 of each kind; the bench's own soldiers (and those fading after a fall)
    // need more, so the pool grows here rather than inside timed frames.
    auto* pool = Game::Pooling::PoolManager::Instance();
    Ok = pool != nullptr;
    if (!Ok) return;
    std::vector<std::shared_ptr<Models::ModelBase>> held;
    for (PoolableType kind : Kinds) {
      const auto share = [kind](const auto& kinds, int count) {
        const auto n = std::count(std::begin(kinds), std::end(kinds), kind);
        return SoldierPoolFactor * count * static_cast<double>(n) / static_cast<double>(std::size(kinds));
      };
      const int perKind =
          static_cast<int>(std::ceil(share(RedKinds, _redGoal) + share(BlueKinds, _blueGoal))) + 1;
      for (int i = 0; i < perKind; ++i) held.push_back(pool->GetModel(kind, Models::Side::Red));
    }
    // The player's arrows in flight, those stuck in soldiers and the archers' own share one kind.
    const int extraArrows = static_cast<int>(ArrowPoolFactor * arrows);
    for (int i = 0; i < extraArrows; ++i)
      held.push_back(pool->GetModel(PoolableType::StandartArrow, Models::Side::Blue));
    // A few frames in play first, so that each instance has bound its animations and physics:
    // apart, below the level, as the pool's own instances would never all stand in one spot.
    for (size_t i = 0; i < held.size(); ++i)
      if (held[i] && held[i]->Transform())
        held[i]->Transform()->SetPosition(Vector3(-600.0f + static_cast<float>(i % 200) * 6.0f, -200.0f,
                                                  -600.0f + static_cast<float>(i / 200) * 6.0f));
    const double beforeFrames = HeapInUse();
    const bool traceFirst = std::getenv("QUIVER_POOL_TRACE") != nullptr;
    if (traceFirst) BenchSupport::AllocationTrace::Start();
    for (int i = 0; i < 3; ++i) Engine::Application::Frame(Step);
    if (traceFirst) BenchSupport::AllocationTrace::Print(stderr, 12, 2, true);
    HeapFirstFramesMb = (HeapInUse() - beforeFrames) / (1024.0 * 1024.0);
    // What one more pooled arrow costs, once it has been in play and gone back.
    {
      std::vector<std::shared_ptr<Models::ModelBase>> measured;
      measured.reserve(MeasuredArrows);
      for (int i = 0; i < 3; ++i) Engine::Application::Frame(Step);
      const double before = HeapInUse();
      for (int i = 0; i < MeasuredArrows; ++i) {
        measured.push_back(pool->GetModel(PoolableType::StandartArrow, Models::Side::Blue));
        if (measured.back() && measured.back()->Transform())
          measured.back()->Transform()->SetPosition(
              Vector3(600.0f + static_cast<float>(i) * 6.0f, -200.0f, 0.0f));
      }
      for (int i = 0; i < 3; ++i) Engine::Application::Frame(Step);
      for (auto& model : measured)
        if (model) model->Release();
      Engine::Application::Frame(Step);
      PooledArrowKb = (HeapInUse() - before) / MeasuredArrows / 1024.0;
    }
    // And one more soldier (QUIVER_SOLDIER_TRACE=1 prints where its bytes go).
    {
      const bool trace = std::getenv("QUIVER_SOLDIER_TRACE") != nullptr;
      std::vector<std::shared_ptr<Models::ModelBase>> measured;
      measured.reserve(MeasuredSoldiers);
      const double before = HeapInUse();
      if (trace) BenchSupport::AllocationTrace::Start();
      for (int i = 0; i < MeasuredSoldiers; ++i) {
        measured.push_back(pool->GetModel(PoolableType::Paladin, Models::Side::Red));
        if (measured.back() && measured.back()->Transform())
          measured.back()->Transform()->SetPosition(
              Vector3(600.0f + static_cast<float>(i) * 6.0f, -200.0f, 50.0f));
      }
      for (int i = 0; i < 3; ++i) Engine::Application::Frame(Step);
      if (trace) BenchSupport::AllocationTrace::Print(stderr, 30, 2, true);
      for (auto& model : measured)
        if (model) model->Release();
      Engine::Application::Frame(Step);
      PooledSoldierKb = (HeapInUse() - before) / MeasuredSoldiers / 1024.0;
    }
    HeapWarmMb = HeapInUse() / (1024.0 * 1024.0);
    for (auto& model : held)
      if (model) model->Release();
    _flying.resize(static_cast<size_t>(arrows));
    _preview = Engine::FindObjectOfType<Game::Aim::TrajectoryVisualizer>();
    _aim = Engine::FindObjectOfType<Game::Aim::AimController>();
    _soldiers.reserve(static_cast<size_t>(soldiers) + 16);
    _targets.reserve(static_cast<size_t>(soldiers) + 16);
    _positions.reserve(static_cast<size_t>(soldiers) + 16);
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

  // The level's part between frames: the battle's soldiers and arrows, a living player.
  void KeepAtPeak() {
    _soldiers.clear();
    _targets.clear();
    int reds = 0, blues = 0;
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry()) {
      auto* soldier = dynamic_cast<Models::HumanModel*>(model.get());
      if (!soldier || !soldier->IsInUse() || soldier->Health() <= 0.0f) continue;
      const Models::Side side = soldier->Side.Value();
      if (side != Models::Side::Red && side != Models::Side::Blue) continue;
      auto shared = std::static_pointer_cast<Models::HumanModel>(model);
      _soldiers.push_back(shared);
      const bool mine = std::find(_mine.begin(), _mine.end(), shared) != _mine.end();
      if (side == Models::Side::Blue) {
        ++blues;
        if (soldier->Health() < soldier->MaxHealth) soldier->SetHealth(soldier->MaxHealth);
      } else if (mine) {
        ++reds;
        _targets.push_back(shared);
      } else {
        ++reds;
        // The level's own (the boss above all) stand.
        if (soldier->Health() < soldier->MaxHealth) soldier->SetHealth(soldier->MaxHealth);
      }
    }
    for (int tries = 0; blues < _blueGoal && tries < _blueGoal; ++tries)
      if (Spawn(Models::Side::Blue)) ++blues;
    for (int tries = 0; reds < _redGoal && tries < _redGoal; ++tries)
      if (Spawn(Models::Side::Red)) ++reds;
    if (_player->Health() < _player->MaxHealth) _player->SetHealth(_player->MaxHealth);
    for (size_t i = 0; i < _flying.size(); ++i) {
      auto& arrow = _flying[i];
      if (arrow && arrow->IsInUse() && !arrow->IsHit()) continue;
      if (arrow && arrow->IsInUse()) arrow->Release();
      arrow = Shoot(i);
    }
    _positions.clear();
    for (const auto& soldier : _soldiers) _positions.push_back(soldier->Transform()->Position());
  }

  // Soldiers whose position changed in the last frame.
  int MovingSoldiers() const {
    int moving = 0;
    for (size_t i = 0; i < _soldiers.size(); ++i)
      if (_soldiers[i]->IsInUse() &&
          glm::length(_soldiers[i]->Transform()->Position() - _positions[i]) > 1e-3f)
        ++moving;
    return moving;
  }

  // Straight at a red soldier's chest from in front of the tower's terrace, at 30 m/s without
  // gravity, so it reaches the field in about a second.
  std::shared_ptr<Models::ArrowModel> Shoot(size_t i) {
    if (_targets.empty()) return nullptr;
    // Launch points are taken in turn, so that arrows shot close in time start apart: two arrows
    // started inside each other (an arrow is 0.75 m long) would fight it out in the solver, which
    // no archer's volley does.
    const size_t slot = static_cast<size_t>(_shots) % (LaunchColumns * LaunchRows);
    const auto& target = _targets[(i * 7 + static_cast<size_t>(_shots++)) % _targets.size()];
    const Vector3 at = target->Transform()->Position() + Vector3(0.0f, 1.2f, 0.0f);
    const Vector3 from(static_cast<float>(slot % LaunchColumns) * 0.6f - 6.6f, 1.5f,
                       5.0f + static_cast<float>(slot / LaunchColumns) * 0.9f);
    auto model =
        Game::Arrow::ArrowLauncher::Launch(_arrows, _player, Models::Side::Blue, from, at - from, 30.0f);
    if (model && model->Body()) model->Body()->UseGravity = false;
    return model;
  }

  // Living soldiers locked on an enemy: one in reach of their blows, or in range of their bow
  // (also while a blow they took holds them).
  int FightingSoldiers() const {
    int fighting = 0;
    for (const auto& soldier : _soldiers) {
      const auto& mind = soldier->Agent();
      if (!soldier->IsInUse() || soldier->Health() <= 0.0f || !mind || !mind->IsDriven()) continue;
      auto* attack = static_cast<Game::AI::AgentBase*>(mind.get())->TryGetAction<Game::AI::AttackAction>();
      if (attack && attack->LockedModel) ++fighting;
    }
    return fighting;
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
  double PooledArrowKb = 0.0;
  double PooledSoldierKb = 0.0;
  double HeapWarmMb = 0.0;
  double HeapFirstFramesMb = 0.0;

private:
  Engine::Transform* Point(const Vector3& position, float yaw) {
    Engine::GameObject* point = Engine::GameObject::Create("Bench Spawn Point");
    point->GetTransform()->SetPosition(position);
    point->GetTransform()->SetRotation(Engine::Quat::Euler(0.0f, yaw, 0.0f));
    return point->GetTransform();
  }

  // A soldier of the next kind from the pool at the side's next point, as the level's spawner
  // places one.
  bool Spawn(Models::Side side) {
    const bool blue = side == Models::Side::Blue;
    size_t& spawned = blue ? _bluesSpawned : _redsSpawned;
    const PoolableType kind =
        blue ? BlueKinds[spawned % std::size(BlueKinds)] : RedKinds[spawned % std::size(RedKinds)];
    const auto& points = blue ? _bluePoints : _redPoints;
    // Points taken in a stride prime to their count, so that the next soldier of a kind stands
    // elsewhere on the field.
    const Engine::Transform* point = points[(spawned * 7) % points.size()];
    ++spawned;
    auto model = Game::Pooling::PoolManager::Instance()->GetModel(kind, side);
    if (!model || !model->View()) return false;
    Engine::NavMeshAgent* agent = Game::AI::UnitNavigation::Agent(model.get());
    Engine::NavMeshHit hit;
    if (!agent || !Engine::NavMesh::SamplePosition(point->Position(), 2.0f, hit)) {
      model->Release();
      return false;
    }
    agent->Warp(hit.Position);
    Game::AI::UnitNavigation::Resume(agent);
    model->View()->GetGameObject()->GetTransform()->SetRotation(point->Rotation());
    auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model);
    if (!soldier) return false;
    _soldiers.push_back(soldier);
    if (side == Models::Side::Red) _targets.push_back(soldier);
    if (std::find(_mine.begin(), _mine.end(), soldier) == _mine.end()) _mine.push_back(soldier);
    return true;
  }

  int _soldierGoal, _arrowGoal, _blueGoal, _redGoal;
  std::filesystem::path _data;
  std::shared_ptr<Models::PlayerModel> _player;
  std::shared_ptr<Items::Arrow> _arrows;
  std::vector<Engine::Transform*> _redPoints, _bluePoints;
  std::vector<std::shared_ptr<Models::HumanModel>> _soldiers;
  // The soldiers the bench brought in (pooled instances come back), and its red ones alive.
  std::vector<std::shared_ptr<Models::HumanModel>> _mine;
  std::vector<std::shared_ptr<Models::HumanModel>> _targets;
  std::vector<Vector3> _positions;
  std::vector<std::shared_ptr<Models::ArrowModel>> _flying;
  Game::Aim::TrajectoryVisualizer* _preview = nullptr;
  Game::Aim::AimController* _aim = nullptr;
  size_t _redsSpawned = 0, _bluesSpawned = 0;
  long long _shots = 0;
};

void BM_BattleFrame(benchmark::State& state) {
  const int soldiers = static_cast<int>(state.range(0));
  const int arrows = static_cast<int>(state.range(1));
  FinalBattle battle(soldiers, arrows);
  if (!battle.Ok) {
    state.SkipWithError("Level12 could not be loaded or its tower put on the mesh");
    return;
  }
  // Game seconds of the battle before anything is counted, so that every pool and list has
  // reached its size and the level's own steps (its wave, then its doors) have spawned all they
  // spawn: at least a minute. The bigger battles warm for fewer, as each of their frames costs
  // more. QUIVER_BATTLE_WARM_FRAMES overrides it for a quick look.
  int warmFrames = soldiers <= 30 ? 9000 : soldiers <= 100 ? 4000 : 3000;
  if (const char* warm = std::getenv("QUIVER_BATTLE_WARM_FRAMES")) warmFrames = std::atoi(warm);
  for (int i = 0; i < warmFrames; ++i) {
    battle.KeepAtPeak();
    Engine::Application::Frame(Step);
  }
  const bool trace = std::getenv("QUIVER_ALLOC_TRACE") != nullptr;
  std::vector<double> frameTimes;
  frameTimes.reserve(static_cast<size_t>(state.max_iterations));
  long long fighting = 0;
  long long allocations = 0, framesAllocating = 0, live = 0, moving = 0, flying = 0, previewing = 0;
  for (auto _ : state) {
    battle.KeepAtPeak();
    live += battle.LiveSoldiers();
    flying += battle.ArrowsInFlight();
    const long long before = BenchSupport::Allocations.load(std::memory_order_relaxed);
    if (trace) BenchSupport::AllocationTrace::Start();
    const auto start = std::chrono::steady_clock::now();
    Engine::Application::Frame(Step);
    const auto end = std::chrono::steady_clock::now();
    if (trace) BenchSupport::AllocationTrace::Stop();
    const long long made = BenchSupport::Allocations.load(std::memory_order_relaxed) - before;
    allocations += made;
    framesAllocating += made > 0 ? 1 : 0;
    moving += battle.MovingSoldiers();
    fighting += battle.FightingSoldiers();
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
  state.counters["allocs_per_frame"] = static_cast<double>(allocations) / n;
  state.counters["frames_allocating"] = static_cast<double>(framesAllocating);
  state.counters["pooled_arrow_kb"] = battle.PooledArrowKb;
  state.counters["pooled_soldier_kb"] = battle.PooledSoldierKb;
  state.counters["soldiers"] = static_cast<double>(live) / n;
  state.counters["moving_soldiers"] = static_cast<double>(moving) / n;
  state.counters["fighting_soldiers"] = static_cast<double>(fighting) / n;
  state.counters["arrows_in_flight"] = static_cast<double>(flying) / n;
  state.counters["preview_frames"] = static_cast<double>(previewing) / n;
  state.counters["scenario_state"] = battle.ScenarioState();
  state.counters["models"] = static_cast<double>(Game::Core::GameCore::Instance()->ModelRegistry().size());
  state.counters["heap_mb"] = HeapInUse() / (1024.0 * 1024.0);
  state.counters["heap_pools_mb"] = battle.HeapWarmMb;
  state.counters["heap_first_frames_mb"] = battle.HeapFirstFramesMb;
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_BattleFrame)
    ->Args({30, 60})
    ->Args({100, 300})
    ->Args({300, 1000})
    ->UseManualTime()
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

} // namespace
