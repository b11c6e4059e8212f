/*
 * Provides the one-time creation step that the conditions share. Awake and any explicit
 * EnsureCreated call lead to the same guarded OnCreated.
 */
#include "game/scenario/conditions/ScenarioStateElementBase.h"

#include "game/scenario/Scenario.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::StateElements {

void ScenarioStateElementBase::EnsureCreated() {
  // The flag is set before OnCreated runs, so even a nested call cannot hook the markers twice.
  if (_created) return;
  _created = true;
  OnCreated();
}

void ScenarioStateElementBase::Reflect(Engine::TypeBuilder<ScenarioStateElementBase>& type) {
  type.Base<Engine::Behaviour>();
}

} // namespace Game::Scenario::StateElements

QUIVER_TYPE(Game::Scenario::StateElements::ScenarioStateElementBase,
            "Game.Scenario.StateElements.ScenarioStateElementBase") {
  Game::Scenario::StateElements::ScenarioStateElementBase::Reflect(type);
}
