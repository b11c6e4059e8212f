/*
 * Holds the life cycle the steps share: one-time creation, the link to the scenario, and the end
 * of their subscriptions. A step that overrides Init or OnDestroy has to call the version here to
 * keep the last two.
 */
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "game/scenario/Scenario.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::FlowElements {

void ScenarioFlowElement::Init(Game::Scenario::Scenario* scenario) { Scenario = scenario; }

void ScenarioFlowElement::EnsureCreated() {
  if (_created) return;
  // Set before OnCreated, so a nested call cannot hook the markers twice.
  _created = true;
  OnCreated();
}

void ScenarioFlowElement::Awake() { EnsureCreated(); }

void ScenarioFlowElement::OnDestroy() { _subscriptions.Dispose(); }

void ScenarioFlowElement::Reflect(Engine::TypeBuilder<ScenarioFlowElement>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("Atomic", &ScenarioFlowElement::Atomic);
  type.Field("Completed", &ScenarioFlowElement::Completed);
  type.Field("ObjectiveDescriptionKey", &ScenarioFlowElement::ObjectiveDescriptionKey);
}

} // namespace Game::Scenario::FlowElements

QUIVER_TYPE(Game::Scenario::FlowElements::ScenarioFlowElement,
            "Game.Scenario.FlowElements.ScenarioFlowElement") {
  Game::Scenario::FlowElements::ScenarioFlowElement::Reflect(type);
}
