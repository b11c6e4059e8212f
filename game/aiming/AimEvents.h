#pragma once
// Bus events of aiming. Level data publishes them by their dotted names
// ("Game.Aim.ControllerStateChangedEvent") and sets their properties by name.
#include "game/core/GameEvent.h"

#include <cstdint>

namespace Game::Aim {

// Allows (true) or forbids (false) drawing and shooting.
class ControllerStateChangedEvent : public Game::Core::GameEvent {
public:
  bool State = true;
};

// Allows (true) or forbids (false) turning the view.
class LookStateChangedEvent : public Game::Core::GameEvent {
public:
  bool State = true;
};

// Picks the touch controller: 0 swipe, 1 joystick; other values are ignored.
class ControllerChangedEvent : public Game::Core::GameEvent {
public:
  std::int32_t ControllerType = 0;
};

// Switches the swipe controller's screen-edge scrolling.
class EnableScrollingEvent : public Game::Core::GameEvent {
public:
  bool Enable = true;
};

} // namespace Game::Aim
