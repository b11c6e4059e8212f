/*
 * Feeds units through a set of doors at a timed pace. ElementUpdate gathers the free doors once
 * the interval has passed, picks one at random and lets SpawnAtDoor place the unit, record it in
 * _doorMapping and send it off. The unit's destruction clears that entry and frees the door. Init
 * must run first, since it sizes _doorMapping to match _doorInfos index by index.
 */
#include "game/scenario/flow/DoorSpawnFlowElement.h"

#include "game/combat/DestructibleModel.h"
#include "game/core/LevelDataErrors.h"
#include "game/scenario/UnitThreat.h"
#include "game/scenario/flow/UnitSpawner.h"
#include "game/world/Door.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"

namespace Game::Scenario::FlowElements {

Models::DestructibleModel* DoorSpawnFlowElement::Occupant(size_t index) const {
  return index < _doorMapping.size() ? _doorMapping[index].get() : nullptr;
}

void DoorSpawnFlowElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioFlowElement::Init(scenario);
  _doorMapping.assign(_doorInfos.size(), nullptr);
  for (size_t i = 0; i < _doorInfos.size(); ++i)
    if (!_doorInfos[i].Door)
      Core::LevelDataErrors::Report("Door spawn \"{}\": _doorInfos[{}].Door names no door",
                                    GetGameObject()->Name, i);
  _freeScratch.reserve(_doorInfos.size());
}

std::string DoorSpawnFlowElement::Unresolved() const {
  // An amount of zero or less is not reported: such a step never completes, as _spawnAmount is
  // already at least 1 when it is compared.
  if (_waveSpawnAmount <= 0) return {};
  for (const DoorInfo& info : _doorInfos)
    if (info.Door && !info.Types.empty()) return {};
  return "none of its _doorInfos names a door with kinds to spawn";
}

// Starts with a full interval so the first unit does not wait. With an interval of 2 seconds, a
// first frame of 0.02 gives 2.02 > 2 and spawns at once.
void DoorSpawnFlowElement::Play() { _elapsedTime = _intervalDuration; }

void DoorSpawnFlowElement::ElementUpdate() {
  _elapsedTime += Engine::Time::DeltaTime();
  if (!(_elapsedTime > _intervalDuration)) return;
  _freeScratch.clear();
  for (size_t i = 0; i < _doorMapping.size(); ++i)
    if (!_doorMapping[i] && _doorInfos[i].Door) _freeScratch.push_back(i);
  // With every door occupied the elapsed time keeps growing: the next unit comes the frame a door
  // frees up.
  if (_freeScratch.empty()) return;
  const size_t door =
      _freeScratch[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(_freeScratch.size())))];
  // Listeners hear of the unit after its door has opened and, for the spawn that fills the wave,
  // after Complete.
  if (std::shared_ptr<Models::ModelBase> unit = SpawnAtDoor(door)) OnModelSpawned.OnNext(unit);
}

std::shared_ptr<Models::ModelBase> DoorSpawnFlowElement::SpawnAtDoor(size_t index) {
  const DoorInfo& info = _doorInfos[index];
  ViewHelpers::Door* door = info.Door.Get();
  std::shared_ptr<Models::ModelBase> model = UnitSpawner::Spawn(
      info.Types, door->SpawnPoint.Get(), "Door spawn \"" + GetGameObject()->Name + "\"", _warned);
  // A unit that could not be placed went back to the pool: nothing counts and no one hears of it.
  if (!model) return nullptr;
  ++_spawnAmount;
  // Reset only after a successful spawn, so a failed one is tried again on the next update, with a
  // newly drawn door.
  _elapsedTime = 0.0f;
  if (auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model)) {
    _doorMapping[index] = unit;
    // The callback needs its own subscription, which exists only once Subscribe returns, hence the
    // shared handle filled afterwards. Disposing it at the first destruction keeps a unit reused
    // from the pool from reporting to its former door.
    auto handle = std::make_shared<Engine::Disposable>();
    Models::DestructibleModel* raw = unit.get();
    *handle = unit->OnDestruct.Subscribe([this, index, raw, handle] {
      handle->Dispose();
      // Clears the door only if this unit is still its recorded occupant, so a later one is not
      // dropped.
      if (_doorMapping[index].get() == raw) _doorMapping[index] = nullptr;
    });
    _subscriptions.Add(*handle);
  }
  door->OpenDoor();
  if (Engine::Transform* movePoint = door->MovePoint.Get())
    UnitThreat::SetMoveTarget(*model, movePoint->Position());
  // Equality makes this fire once: with a wave of 3 the third spawn completes the step, and a
  // fourth compares 4 with 3 and passes by.
  if (_spawnAmount == _waveSpawnAmount) Complete();
  return model;
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::DoorInfo, "Game.Scenario.FlowElements.DoorInfo") {
  type.Field("Door", &FE::DoorInfo::Door);
  type.Field("Types", &FE::DoorInfo::Types);
}

QUIVER_TYPE(FE::DoorSpawnFlowElement, "Game.Scenario.FlowElements.DoorSpawnFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_doorInfos", &FE::DoorSpawnFlowElement::_doorInfos);
  type.Field("_intervalDuration", &FE::DoorSpawnFlowElement::_intervalDuration);
  type.Field("_waveSpawnAmount", &FE::DoorSpawnFlowElement::_waveSpawnAmount);
}
