/*
 * Registers the three fields of a pool table record for reflection, under the same names as the
 * members.
 */
#include "game/core/pooling/PoolableObject.h"

#include "engine/assets/Reflect.h"

QUIVER_TYPE(Game::Pooling::PoolableObject, "Game.Pooling.PoolableObject") {
  type.Field("PoolableType", &Game::Pooling::PoolableObject::PoolableType);
  type.Field("ModelType", &Game::Pooling::PoolableObject::ModelType);
  type.Field("VariantName", &Game::Pooling::PoolableObject::VariantName);
}
