#pragma once
// Switches a marked soldier's AI on or off, optionally setting its animation state and side, then
// completes. Played on a unit without an agent the step waits for ever (an authoring mistake); the
// runner moves past such a step.
#include "game/core/Side.h"
#include "game/scenario/flow/ScenarioFlowElement.h"
#include "game/views/AnimStates.h"

#include <memory>

namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class ModelBase;
}

namespace Game::Scenario::FlowElements {

class AgentSetStateFlowElement : public ScenarioFlowElement {
public:
  bool _state = false;
  Engine::Ref<Core::ModelAuthoring> _authoring;
  bool _setSide = false;
  Models::Side _side = Models::Side::Neutral;
  bool _setAnimState = false;
  Views::AnimStates _animState = Views::AnimStates::Idle;

  void Play() override;
  std::string Unresolved() const override;

protected:
  void OnCreated() override;

private:
  std::shared_ptr<Models::ModelBase> _model;
};

} // namespace Game::Scenario::FlowElements
