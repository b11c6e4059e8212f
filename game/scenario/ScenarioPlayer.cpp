// The player's side of the runner: score ownership, the arrow supply and the revive.
#include "game/scenario/Scenario.h"

namespace Game::Scenario {

// Interim until the combat models are merged: no score owner, no arrows, revive only resumes.
void Scenario::SubscribePlayerScore() {}
void Scenario::GiveArrowSupply() const {}
void Scenario::RevivePlayer() const {}

} // namespace Game::Scenario
