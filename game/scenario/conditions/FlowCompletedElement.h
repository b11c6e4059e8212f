#pragma once
// Holds once the level's step list has run out. The runner has already won the level by then, so
// it changes nothing in the levels that list it.
#include "game/scenario/conditions/ScenarioStateElementBase.h"

namespace Game::Scenario::StateElements {

class FlowCompletedElement : public ScenarioStateElementBase {
public:
  void Init(Game::Scenario::Scenario* scenario) override;
  bool GetState() override { return _isFlowCompleted; }

private:
  bool _isFlowCompleted = false;
};

} // namespace Game::Scenario::StateElements
