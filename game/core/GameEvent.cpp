#include "game/core/GameEvent.h"

#include "engine/assets/Reflect.h"

// The base is registered so that event classes can name it as theirs and tools can list them.
QUIVER_TYPE(Game::Core::GameEvent, "Game.Core.GameEvent") {}
