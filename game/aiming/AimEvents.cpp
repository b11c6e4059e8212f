/*
 * Registers the aiming events with the reflection system, each under its dotted name with its base
 * type and its one property.
 */
#include "game/aiming/AimEvents.h"

#include "engine/assets/Reflect.h"

// Data finds the event and its property by these strings, so renaming the C++ class or member
// leaves data working, while changing a string breaks whatever uses it.
QUIVER_TYPE(Game::Aim::ControllerStateChangedEvent, "Game.Aim.ControllerStateChangedEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("State", &Game::Aim::ControllerStateChangedEvent::State);
}
QUIVER_TYPE(Game::Aim::LookStateChangedEvent, "Game.Aim.LookStateChangedEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("State", &Game::Aim::LookStateChangedEvent::State);
}
QUIVER_TYPE(Game::Aim::ControllerChangedEvent, "Game.Aim.ControllerChangedEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("ControllerType", &Game::Aim::ControllerChangedEvent::ControllerType);
}
QUIVER_TYPE(Game::Aim::EnableScrollingEvent, "Game.Aim.EnableScrollingEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("Enable", &Game::Aim::EnableScrollingEvent::Enable);
}
