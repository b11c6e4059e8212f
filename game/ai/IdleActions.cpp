/*
 * The idle stance is shown on human models only, and the first hurt seen is latched, so healing
 * back does not restore the second kind.
 */
#include "game/ai/IdleActions.h"

#include "game/ai/PatrolActions.h"
#include "game/combat/HumanModel.h"

namespace Game::AI {

void IdleAction::Run() {
  if (auto* human = Model->AsHuman()) human->SetAnimState(Views::AnimStates::Idle);
}

bool IdleIfNotAttackedAction::GetState() {
  if (_isAttacked) return false;
  if (!Model->AsDestructible()) return true;
  if (IsHurt(Model)) {
    _isAttacked = true;
    return false;
  }
  return true;
}

} // namespace Game::AI
