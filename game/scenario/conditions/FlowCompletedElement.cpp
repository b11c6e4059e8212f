/*
 * Latches a flag when the scenario announces that its flow has completed, and GetState reports
 * that flag. Nothing here resets it. Init must run before the announcement, and with a null
 * scenario nothing is subscribed, so the condition never holds.
 */
#include "game/scenario/conditions/FlowCompletedElement.h"

#include "game/scenario/Scenario.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::StateElements {

void FlowCompletedElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioStateElementBase::Init(scenario);
  if (!scenario) return;
  scenario->OnScenarioFlowCompleted.Subscribe([this] { _isFlowCompleted = true; }).AddTo(_subscriptions);
}

} // namespace Game::Scenario::StateElements

QUIVER_TYPE(Game::Scenario::StateElements::FlowCompletedElement,
            "Game.Scenario.StateElements.FlowCompletedElement") {
  type.Base<Game::Scenario::StateElements::ScenarioStateElementBase>();
}
