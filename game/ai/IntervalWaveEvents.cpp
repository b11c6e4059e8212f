/*
 * Registers the two wave events with the type registry as creatable game events; only the state
 * event exposes a field, Complete.
 */
#include "game/ai/IntervalWaveEvents.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Game::AI::IntervalWaveStateEvent, "Game.AI.IntervalWaveStateEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("Complete", &Game::AI::IntervalWaveStateEvent::Complete);
}

QUIVER_TYPE(Game::AI::IntervalWaveResumeEvent, "Game.AI.IntervalWaveResumeEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
}
