#pragma once
// The fail conditions that watch models of the level: units to defend, an object whose loss
// decides the fight, a unit or object that must not fall, the opponents' duel score and the
// player's own death.
#include "game/scenario/conditions/ScenarioStateElementBase.h"

#include "engine/core/Object.h"

#include <memory>
#include <vector>

namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class ModelBase;
}

namespace Game::Scenario::StateElements {

// Loses the level when the last of the defended units falls.
class DefendUnitsFailElement : public ScenarioStateElementBase {
public:
  std::vector<Engine::Ref<Core::ModelAuthoring>> _authorings;
  // The defended units still standing.
  std::vector<std::shared_ptr<Models::ModelBase>> _spawnedModels;

protected:
  void OnCreated() override;
};

// Three seconds after its object is destroyed, loses the level if any soldier of the level (either
// side, in play or resting in the pool) still has health.
class DestructionFailElement : public ScenarioStateElementBase {
public:
  static constexpr float JudgeDelay = 3.0f;
  Engine::Ref<Core::ModelAuthoring> _authoring;

protected:
  void OnCreated() override;

private:
  void Judge();
};

// Loses the level the moment its unit or object is destroyed.
class WaveFailElement : public ScenarioStateElementBase {
public:
  Engine::Ref<Core::ModelAuthoring> _authoring;

protected:
  void OnCreated() override;
};

// Loses the duel when the opponents' summed score reaches TargetScore.
class TrainingDuelFailElement : public ScenarioStateElementBase {
public:
  float TargetScore = 0.0f;
  float CurrentScore() const { return _currentScore; }

  void Init(Game::Scenario::Scenario* scenario) override;
  bool GetState() override { return TargetScore <= _currentScore; }

private:
  float _currentScore = 0.0f;
};

// Holds while every player model is at zero health (at once without a player); a revive clears it.
class PlayerDeathEndScenarioStateElement : public ScenarioStateElementBase {
public:
  bool GetState() override;
  bool ClearedByRevive() const override { return true; }
};

} // namespace Game::Scenario::StateElements
