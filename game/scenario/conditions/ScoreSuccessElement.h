#pragma once
// Wins the level once the level score has reached `_score` (latched).
#include "game/scenario/conditions/ScenarioStateElementBase.h"

namespace Game::Scenario::StateElements {

class ScoreSuccessElement : public ScenarioStateElementBase {
public:
  void Init(Game::Scenario::Scenario* scenario) override;
  bool GetState() override { return _reachedScore; }

  float _score = 0.0f;

private:
  bool _reachedScore = false;
};

} // namespace Game::Scenario::StateElements
