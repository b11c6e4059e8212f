/*
 * Watches the scenario's Score and latches success at the first value that reaches `_score`; a
 * later drop does not undo it.
 */
#include "game/scenario/conditions/ScoreSuccessElement.h"

#include "game/scenario/Scenario.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::StateElements {

void ScoreSuccessElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioStateElementBase::Init(scenario);
  // Cleared before subscribing, so that a value delivered during Subscribe is not wiped
  // afterwards.
  _reachedScore = false;
  if (!scenario) return;
  scenario->Score
      .Subscribe([this](const float& score) {
        // With a `_score` of 100, 99 leaves the flag alone and exactly 100 sets it.
        if (score >= _score) _reachedScore = true;
      })
      .AddTo(_subscriptions);
}

} // namespace Game::Scenario::StateElements

QUIVER_TYPE(Game::Scenario::StateElements::ScoreSuccessElement,
            "Game.Scenario.StateElements.ScoreSuccessElement") {
  type.Base<Game::Scenario::StateElements::ScenarioStateElementBase>();
  type.Field("_score", &Game::Scenario::StateElements::ScoreSuccessElement::_score);
}
