/*
 * Spawns units at a steady pace and decides when a wave step is done. Play derives the interval
 * and primes the timer; each ElementUpdate then asks ChooseSpawnPoint whether a unit is due,
 * places it with SpawnAt and counts it in SpawnAmount. The timed wave completes when that count
 * reaches WaveSpawnAmount. The event-triggered wave shares the timer and count but also tracks
 * living units, and it takes its restart and completion from subscriptions made in OnCreated and
 * Init.
 */
#include "game/scenario/flow/WaveScenarioFlowElement.h"

#include "game/ai/IntervalWaveEvents.h"
#include "game/combat/DestructibleModel.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/flow/DoorSpawnFlowElement.h"
#include "game/scenario/flow/UnitSpawner.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

#include <algorithm>

namespace Game::Scenario::FlowElements {

void WaveScenarioFlowElement::Play() {
  Engine::Log::Info("Wave started! Duration: {} Amount: {}", WaveDuration, WaveSpawnAmount);
  if (_spawnPoints.empty() && WaveSpawnAmount > 0)
    Core::LevelDataErrors::Report("Wave \"{}\": _spawnPoints holds no spawn point; nothing can spawn",
                                  GetGameObject()->Name);
  SpawnPointIter = 0;
  // Ten seconds and five units give one spawn every 2 s. An amount of 0 yields infinity or NaN
  // here, since this is a float division.
  SpawnInterval = WaveDuration / static_cast<float>(WaveSpawnAmount);
  // The timer starts full, so the first frame that adds any time passes the strict comparison in
  // ChooseSpawnPoint and spawns without waiting an interval.
  _timer = SpawnInterval;
}

// Returns the reason the wave cannot run, or an empty string when it can. The amount is tested
// first because a wave that spawns nothing needs neither points nor kinds.
std::string WaveScenarioFlowElement::Unresolved() const {
  if (WaveSpawnAmount <= 0) return {}; // spawns nothing and waits, as designed
  // One set reference is enough. A list of nothing but empty references counts as having no point,
  // which the plain emptiness test in Play does not notice.
  const bool anyPoint =
      std::any_of(_spawnPoints.begin(), _spawnPoints.end(), [](const auto& p) { return p; });
  if (!anyPoint) return "its _spawnPoints hold no spawn point";
  if (_types.empty()) return "its _types name no kind to spawn";
  return {};
}

Engine::Transform* WaveScenarioFlowElement::ChooseSpawnPoint() {
  _timer += Engine::Time::DeltaTime();
  // Written as a negation so that a NaN interval, for which every comparison is false, also means
  // nothing is due.
  if (!(_timer > SpawnInterval) || _spawnPoints.empty()) return nullptr;
  // Subtracting keeps the surplus, so the pace does not drift: with a 2 s interval, 2.1 leaves
  // 0.1. At most one point is given per call; after a long frame that brings the timer to 5, the
  // remaining 3 makes the next frame spawn too. The interval is spent even if the spawn then
  // fails.
  _timer -= SpawnInterval;
  if (_spawnStyle == SpawnStyle::Iterative) {
    if (SpawnPointIter < 0 || static_cast<size_t>(SpawnPointIter) >= _spawnPoints.size()) SpawnPointIter = 0;
    Engine::Transform* point = _spawnPoints[static_cast<size_t>(SpawnPointIter)].Get();
    // With three points the index runs 0, 1, 2, 0. It moves on even when the reference just read
    // is empty, so one unset point costs a turn but does not block the others.
    SpawnPointIter = (SpawnPointIter + 1) % static_cast<int>(_spawnPoints.size());
    return point;
  }
  return _spawnPoints[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_spawnPoints.size())))]
      .Get();
}

std::shared_ptr<Models::ModelBase> WaveScenarioFlowElement::SpawnAt(Engine::Transform* point) {
  return UnitSpawner::Spawn(_types, point, "Wave \"" + GetGameObject()->Name + "\"", _warned);
}

void WaveScenarioFlowElement::ElementUpdate() {
  if (SpawnAmount >= WaveSpawnAmount) return;
  Engine::Transform* point = ChooseSpawnPoint();
  if (!point) return;
  // A failed spawn is not counted: the wave tries again after the next interval and may therefore
  // last longer than WaveDuration.
  if (!SpawnAt(point)) return;
  ++SpawnAmount;
  // Reached only right after a successful spawn, so a wave whose count is already full at the
  // start does not complete here.
  if (SpawnAmount == WaveSpawnAmount) Complete();
}

void EventTriggeredWaveScenarioFlowElement::OnCreated() {
  if (Core::ModelAuthoring* marker = _completeAuthoring.Get()) {
    marker->OnConvert
        .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
          auto target = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
          if (!target) return;
          // The callback needs its own subscription in order to end it, but that exists only after
          // Subscribe returns. The shared handle is created first, captured, and filled in by the
          // assignment.
          auto handle = std::make_shared<Engine::Disposable>();
          *handle = target->OnDestruct.Subscribe([this, handle] {
            handle->Dispose();
            Complete();
          });
          _subscriptions.Add(*handle);
        })
        .AddTo(_subscriptions);
  }
  if (DoorSpawnFlowElement* door = _doorSpawn.Get()) {
    // This link stays for the whole level: the fall of any unit of the door step completes this step.
    door->OnModelSpawned
        .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
          auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
          if (!unit) return;
          unit->OnDestruct.Subscribe([this] { Complete(); }).AddTo(_subscriptions);
        })
        .AddTo(_subscriptions);
  }
}

void EventTriggeredWaveScenarioFlowElement::Init(Game::Scenario::Scenario* scenario) {
  WaveScenarioFlowElement::Init(scenario);
  Core::MessageBus::OnEvent<AI::IntervalWaveStateEvent>()
      .Subscribe([this](const AI::IntervalWaveStateEvent& e) {
        // Zeroing the count lets ElementUpdate spawn again. The timer is left alone and did not
        // run while the wave was full, so with a 2 s interval and 0.1 left over, the next unit
        // comes after about 1.9 s. Units still alive stay in _currentUnitCount.
        if (e.Complete)
          Complete();
        else
          SpawnAmount = 0;
      })
      .AddTo(_subscriptions);
}

void EventTriggeredWaveScenarioFlowElement::ElementUpdate() {
  if (SpawnAmount >= WaveSpawnAmount) return;
  Engine::Transform* point = ChooseSpawnPoint();
  if (!point) return;
  auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(SpawnAt(point));
  if (!unit) return;
  ++SpawnAmount;
  ++_currentUnitCount;
  auto handle = std::make_shared<Engine::Disposable>();
  *handle = unit->OnDestruct.Subscribe([this, handle] {
    handle->Dispose();
    --_currentUnitCount;
    // Both conditions are needed. With an amount of 3, two units that fall before the third spawns
    // bring the living count to 0 while SpawnAmount is still 2, and the archers must not resume
    // yet.
    if (SpawnAmount >= WaveSpawnAmount && _currentUnitCount == 0)
      Core::MessageBus::Publish(AI::IntervalWaveResumeEvent());
  });
  _subscriptions.Add(*handle);
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_ENUM(FE::SpawnStyle, "Game.Scenario.FlowElements.SpawnStyle", {"Random", FE::SpawnStyle::Random},
            {"Iterative", FE::SpawnStyle::Iterative});

QUIVER_TYPE(FE::WaveScenarioFlowElement, "Game.Scenario.FlowElements.WaveScenarioFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_spawnPoints", &FE::WaveScenarioFlowElement::_spawnPoints);
  type.Field("_spawnStyle", &FE::WaveScenarioFlowElement::_spawnStyle);
  type.Field("WaveDuration", &FE::WaveScenarioFlowElement::WaveDuration);
  type.Field("WaveSpawnAmount", &FE::WaveScenarioFlowElement::WaveSpawnAmount);
  type.Field("_types", &FE::WaveScenarioFlowElement::_types);
  // A preset count shortens the wave without changing its pace: 2 of 5 over 10 s leaves three
  // spawns, still 2 s apart.
  type.Field("SpawnAmount", &FE::WaveScenarioFlowElement::SpawnAmount);
}

QUIVER_TYPE(FE::EventTriggeredWaveScenarioFlowElement,
            "Game.Scenario.FlowElements.EventTriggeredWaveScenarioFlowElement") {
  type.Base<FE::WaveScenarioFlowElement>();
  type.Field("_completeAuthoring", &FE::EventTriggeredWaveScenarioFlowElement::_completeAuthoring);
  type.Field("_doorSpawn", &FE::EventTriggeredWaveScenarioFlowElement::_doorSpawn);
}
