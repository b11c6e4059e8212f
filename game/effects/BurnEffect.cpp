/*
 * Runs the burn on top of the base effect: Init lights the target's label, Tick deals the damage
 * and Clear puts the label out.
 */
#include "game/effects/BurnEffect.h"

#include "game/combat/DestructibleModel.h"
#include "game/views/DestructibleView.h"

#include "engine/core/RunStats.h"

namespace Game::Effects {

namespace {
Views::DestructibleView* ViewOf(Models::DestructibleModel* target) {
  return target ? dynamic_cast<Views::DestructibleView*>(target->View()) : nullptr;
}
} // namespace

void BurnEffect::Init(std::shared_ptr<Models::Entity> owner, Models::DestructibleModel* target) {
  Effect::Init(std::move(owner), target);
  if (auto* view = ViewOf(Target)) view->BurningLabel(true);
}

void BurnEffect::Tick() {
  // The base tick counts down first and may already complete the burn. The hit below still
  // follows, so a Duration of 5 gives five hits.
  Effect::Tick();
  if (Target && Target->Health() > 0.0f) {
    Engine::RunStats::Add("burn_ticks");
    Target->Hit(Damage, Owner, ScoreMult);
  } else {
    Clear();
    IsCompleted = true;
  }
}

void BurnEffect::Clear() {
  if (auto* view = ViewOf(Target)) view->BurningLabel(false);
}

} // namespace Game::Effects
