/*
 * Registers the destructible marker with the type registry, adding Health to what its base marker
 * registers.
 */
#include "game/core/DestructibleModelAuthoring.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Game::Core::DestructibleModelAuthoring, "Game.Core.DestructibleModelAuthoring") {
  type.Base<Game::Core::ModelAuthoring>();
  type.Field("Health", &Game::Core::DestructibleModelAuthoring::Health);
}
