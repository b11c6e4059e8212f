#pragma once
// The level bus events of the scenario runner: the level has been won (published at once, before
// the end panel's wait), and a watched rewarded advertisement revives the player.
#include "game/core/GameEvent.h"

namespace Game::Scenario {

class ScenarioFinishedEvent : public Core::GameEvent {};

class ResetPlayerEvent : public Core::GameEvent {};

} // namespace Game::Scenario
