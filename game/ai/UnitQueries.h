#pragma once
// What the actions read of units and their targets: who is an enemy of whom, where a unit stands
// and where its feet are, and the registry every search walks.
#include "game/core/GameCore.h"
#include "game/core/Side.h"

#include "engine/math/Vector.h"

namespace Models {
class DestructibleModel;
class HumanModel;
class ModelBase;
} // namespace Models

namespace Game::AI {

class UnitQueries {
public:
  // The level's model registry; an empty one without a game core.
  static const Game::Core::GameCore::ModelList& Registry();
  // A destructible model with health above 0 whose side is neither Neutral nor the unit's.
  static Models::DestructibleModel* AsEnemy(const Models::ModelBase* unit, Models::ModelBase* candidate);
  static bool IsHostile(Models::Side unitSide, Models::Side otherSide);
  // The view's world position (the zero vector without a view).
  static Engine::Vector3 Position(const Models::ModelBase* model);
  // The player's feet lie 1.65 below its view; every other model's feet are its position.
  static Engine::Vector3 FeetPosition(const Models::ModelBase* model);
  // The physics step the counters of the actions advance by.
  static float StepTime();
};

} // namespace Game::AI
