/*
 * Gives the level states their text form and registers the state enum and two bus events for
 * reflection. The switch and the enum table spell the names separately, so a state that is added
 * or renamed has to be changed in both.
 */
#include "game/scenario/ScenarioEvents.h"

#include "game/scenario/ScenarioState.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario {

const char* ScenarioStateName(ScenarioState state) {
  switch (state) {
  case ScenarioState::InProgress:
    return "InProgress";
  case ScenarioState::Failed:
    return "Failed";
  case ScenarioState::Successful:
    return "Successful";
  }
  // Reached only by a value that none of the cases names; it reads as InProgress.
  return "InProgress";
}

} // namespace Game::Scenario

QUIVER_ENUM(Game::Scenario::ScenarioState, "Game.Scenario.ScenarioState",
            {"InProgress", Game::Scenario::ScenarioState::InProgress},
            {"Failed", Game::Scenario::ScenarioState::Failed},
            {"Successful", Game::Scenario::ScenarioState::Successful});

QUIVER_TYPE(Game::Scenario::ScenarioFinishedEvent, "Game.Scenario.ScenarioFinishedEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
}

QUIVER_TYPE(Game::Scenario::ResetPlayerEvent, "Game.Scenario.ResetPlayerEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
}
