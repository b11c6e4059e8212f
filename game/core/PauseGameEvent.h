#pragma once
// Stops (Pause true) or runs (Pause false) the game clock. The in-game panels publish it when they
// show and hide; the game core, the joystick and the ambient sound listen.
#include "game/core/GameEvent.h"

namespace Game::Core {

class PauseGameEvent : public GameEvent {
public:
  PauseGameEvent() = default;
  explicit PauseGameEvent(bool pause) : Pause(pause) {}

  bool Pause = false;
};

} // namespace Game::Core
