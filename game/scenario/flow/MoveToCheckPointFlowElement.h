#pragma once
// Walks a marked unit to a checkpoint and completes on arrival (0.25 seconds later when it also
// turns to the checkpoint's facing), or at once with `_dontWaitToReach`.
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "engine/tween/Tween.h"

#include <memory>

namespace Engine {
class NavMeshAgent;
class Transform;
} // namespace Engine
namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class ModelBase;
}

namespace Game::Scenario::FlowElements {

class MoveToCheckPointFlowElement : public ScenarioFlowElement {
public:
  static constexpr float ArrivalDistance = 0.1f;
  static constexpr float SettleDistance = 0.5f;
  static constexpr float SettleSpeed = 0.05f;
  static constexpr float TurnDuration = 0.25f;

  bool _useRotation = false;
  Engine::Ref<Engine::Transform> _checkPoint;
  float _speed = 0.0f;
  Engine::Ref<Core::ModelAuthoring> _authoring;
  bool _dontWaitToReach = false;

  void Init(Game::Scenario::Scenario* scenario) override;
  void Play() override;
  std::string Unresolved() const override;
  void ElementUpdate() override;
  void OnDestroy() override;

  float OldSpeed() const { return _oldSpeed; }

protected:
  void OnCreated() override;

private:
  Engine::Ref<Engine::NavMeshAgent> _navMeshAgent;
  std::shared_ptr<Models::ModelBase> _model;
  float _oldSpeed = 0.0f;
  Engine::TweenHandle _seq;
  // Set once the unit has reached the checkpoint; until then the walk is resumed whenever
  // something else (a fright, a brawl that has ended) left the unit standing.
  bool _walking = false;
};

} // namespace Game::Scenario::FlowElements
