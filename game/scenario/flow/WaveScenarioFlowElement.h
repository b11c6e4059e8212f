#pragma once
// The spawning waves. A timed wave spreads WaveSpawnAmount units over WaveDuration seconds across
// its spawn points (the first at once, then one per interval) and completes with the last unit.
// An event-driven wave spawns the same way but is restarted by the burst archers: when every unit
// of a fully spawned wave has fallen it resumes the archers, and each burst's end resets the
// count so the next wave starts; it completes only on a complete wave-state event, the fall of
// a marked model, or the fall of any unit of a linked door step.
#include "game/core/pooling/PoolableType.h"
#include "game/scenario/flow/ScenarioFlowElement.h"

#include <vector>

namespace Engine {
class Transform;
}
namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class ModelBase;
}

namespace Game::Scenario::FlowElements {

enum class SpawnStyle : std::int32_t {
  Random = 0,    // each spawn picks a point uniformly at random
  Iterative = 1, // points in list order, cyclically
};

class DoorSpawnFlowElement;

class WaveScenarioFlowElement : public ScenarioFlowElement {
public:
  std::vector<Engine::Ref<Engine::Transform>> _spawnPoints;
  SpawnStyle _spawnStyle = SpawnStyle::Random;
  float WaveDuration = 0.0f;
  int WaveSpawnAmount = 0;
  std::vector<Pooling::PoolableType> _types;
  // Units spawned so far; starts at its authored value and Play does not reset it.
  int SpawnAmount = 0;
  float SpawnInterval = 0.0f;
  int SpawnPointIter = 0;

  void Play() override;
  void ElementUpdate() override;
  std::string Unresolved() const override;

protected:
  // Adds the frame time and, when an interval has passed, gives the next spawn point.
  Engine::Transform* ChooseSpawnPoint();
  // A unit at the point, or none.
  std::shared_ptr<Models::ModelBase> SpawnAt(Engine::Transform* point);

  float _timer = 0.0f;

private:
  bool _warned = false;
};

class EventTriggeredWaveScenarioFlowElement : public WaveScenarioFlowElement {
public:
  Engine::Ref<Core::ModelAuthoring> _completeAuthoring;
  Engine::Ref<DoorSpawnFlowElement> _doorSpawn;
  int CurrentUnitCount() const { return _currentUnitCount; }

  void Init(Game::Scenario::Scenario* scenario) override;
  void ElementUpdate() override;

protected:
  void OnCreated() override;

private:
  int _currentUnitCount = 0;
};

} // namespace Game::Scenario::FlowElements
