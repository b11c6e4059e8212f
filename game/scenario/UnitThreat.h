#pragma once
// What the scenario asks of a soldier's AI: whether it attacks (the revive clears attackers near
// the player) and where its movement action is to lead it (units walking out of a door).
#include "engine/math/Vector.h"

namespace Models {
class ModelBase;
class HumanModel;
} // namespace Models

namespace Game::Scenario {

class UnitThreat {
public:
  // Whether the soldier's agent has an attack action (melee or ranged).
  static bool HasAttackAction(const Models::HumanModel& soldier);
  // Sets the target of the unit's movement action; false when it has none.
  static bool SetMoveTarget(const Models::ModelBase& unit, const Engine::Vector3& position);
};

} // namespace Game::Scenario
