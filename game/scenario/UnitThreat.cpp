#include "game/scenario/UnitThreat.h"

namespace Game::Scenario {

// Interim until the AI's attack and move actions are merged: no soldier counts as an attacker.
bool UnitThreat::HasAttackAction(const Models::HumanModel&) { return false; }
bool UnitThreat::SetMoveTarget(const Models::ModelBase&, const Engine::Vector3&) { return false; }

} // namespace Game::Scenario
