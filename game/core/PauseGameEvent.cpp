/*
 * Registers the event so it can be created by name as a GameEvent.
 */
#include "game/core/PauseGameEvent.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Game::Core::PauseGameEvent, "Game.Core.PauseGameEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("Pause", &Game::Core::PauseGameEvent::Pause);
}
