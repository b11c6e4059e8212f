#pragma once
// Soldiers walking out of doors: while current, the step spawns a unit at a free door whenever at
// least `_intervalDuration` seconds have passed since the last spawn, opens that door and sends the
// unit to the door's move point. A door holds at most one living unit; the step completes with
// its `_waveSpawnAmount`-th spawn but keeps spawning while it stays current.
#include "game/core/pooling/PoolableType.h"
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace ViewHelpers {
class Door;
}
namespace Models {
class ModelBase;
class DestructibleModel;
} // namespace Models

namespace Game::Scenario::FlowElements {

struct DoorInfo {
  Engine::Ref<ViewHelpers::Door> Door;
  std::vector<Pooling::PoolableType> Types;
};

class DoorSpawnFlowElement : public ScenarioFlowElement {
public:
  // Raised after each spawn with the unit.
  Engine::Subject<std::shared_ptr<Models::ModelBase>> OnModelSpawned;

  std::vector<DoorInfo> _doorInfos;
  float _intervalDuration = 0.0f;
  int _waveSpawnAmount = 0;

  int SpawnCount() const { return _spawnAmount; }
  // The living unit last spawned at door `index`; none when the door is free.
  Models::DestructibleModel* Occupant(size_t index) const;

  void Init(Game::Scenario::Scenario* scenario) override;
  void Play() override;
  void ElementUpdate() override;
  std::string Unresolved() const override;

private:
  std::shared_ptr<Models::ModelBase> SpawnAtDoor(size_t index);

  float _elapsedTime = 0.0f;
  int _spawnAmount = 0;
  // Per door, in the order of _doorInfos.
  std::vector<std::shared_ptr<Models::DestructibleModel>> _doorMapping;
  std::vector<size_t> _freeScratch;
  bool _warned = false;
};

} // namespace Game::Scenario::FlowElements
