/*
 * Holds the shared countdown: a Duration of 2.5 completes on the third tick, which also calls
 * Clear.
 */
#include "game/effects/Effect.h"

namespace Game::Effects {

void Effect::Init(std::shared_ptr<Models::Entity> owner, Models::DestructibleModel* target) {
  Owner = std::move(owner);
  Target = target;
}

void Effect::Tick() {
  Duration -= 1.0f;
  if (Duration <= 0.0f) {
    Clear();
    IsCompleted = true;
  }
}

} // namespace Game::Effects
