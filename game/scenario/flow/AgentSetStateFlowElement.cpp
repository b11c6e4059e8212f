/*
 * Applies one authored change to a soldier: agent activity, then optionally animation state and
 * side. OnCreated listens to the marker and keeps the converted model in _model, so conversion has
 * to come before Play. Unresolved repeats Play's preconditions and puts the failed one into words.
 */
#include "game/scenario/flow/AgentSetStateFlowElement.h"

#include "game/combat/HumanModel.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/ModelAuthoring.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game::Scenario::FlowElements {

void AgentSetStateFlowElement::OnCreated() {
  Core::ModelAuthoring* marker = _authoring.Get();
  if (!marker) {
    Core::LevelDataErrors::Report("Step \"{}\": _authoring names no marker", GetGameObject()->Name);
    return;
  }
  // Each conversion overwrites _model, so the latest model is the one Play changes.
  marker->OnConvert.Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) { _model = model; })
      .AddTo(_subscriptions);
}

void AgentSetStateFlowElement::Play() {
  auto* soldier = dynamic_cast<Models::HumanModel*>(_model.get());
  // Returns without Complete, so the step stays unfinished; keep this test in line with
  // Unresolved, which explains the same cases.
  if (!soldier || !soldier->Agent()) return;
  soldier->Agent()->SetIsActive(_state);
  if (_setAnimState) soldier->SetAnimState(_animState);
  if (_setSide) _model->Side.Value(_side);
  // Comes last so that the unit is fully switched before the step is reported as done.
  Complete();
}

// An empty string means that Play has what it needs. The missing model is tested first to tell an
// unconverted marker from a unit of the wrong kind.
std::string AgentSetStateFlowElement::Unresolved() const {
  if (!_model) return "its _authoring became no model";
  const auto* soldier = dynamic_cast<const Models::HumanModel*>(_model.get());
  if (!soldier || !soldier->Agent()) return "its unit has no agent to switch";
  return {};
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::AgentSetStateFlowElement, "Game.Scenario.FlowElements.AgentSetStateFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_state", &FE::AgentSetStateFlowElement::_state);
  type.Field("_authoring", &FE::AgentSetStateFlowElement::_authoring);
  type.Field("_setSide", &FE::AgentSetStateFlowElement::_setSide);
  type.Field("_side", &FE::AgentSetStateFlowElement::_side);
  type.Field("_setAnimState", &FE::AgentSetStateFlowElement::_setAnimState);
  type.Field("_animState", &FE::AgentSetStateFlowElement::_animState);
}
