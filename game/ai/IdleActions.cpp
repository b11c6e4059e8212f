/*
 * Shows the idle animation, and lets the conditional kind give way once the unit is hurt.
 */
#include "game/ai/IdleActions.h"

#include "game/ai/PatrolActions.h"
#include "game/combat/HumanModel.h"

namespace Game::AI {

void IdleAction::Run() {
  if (auto* human = dynamic_cast<Models::HumanModel*>(Model)) human->SetAnimState(Views::AnimStates::Idle);
}

bool IdleIfNotAttackedAction::GetState() {
  if (_isAttacked) return false;
  if (!dynamic_cast<const Models::DestructibleModel*>(Model)) return true;
  if (IsHurt(Model)) {
    // Latched, so healing back to full does not bring the idling back.
    _isAttacked = true;
    return false;
  }
  return true;
}

} // namespace Game::AI
