#pragma once
// Burning, set by a fire arrow: the target's fire is shown, and every second it takes Damage on
// behalf of the archer with ScoreMult, until Duration runs out or the target is dead.
#include "game/effects/Effect.h"

namespace Game::Effects {

class BurnEffect : public Effect {
public:
  BurnEffect() = default;
  BurnEffect(float damage, int scoreMult, float duration) : Damage(damage), ScoreMult(scoreMult) {
    Duration = duration;
  }

  // What a fire arrow sets on a zone that it damages.
  static constexpr float FireArrowDamage = 10.0f;
  static constexpr int FireArrowScoreMult = 5;
  static constexpr float FireArrowDuration = 5.0f;

  float Damage = 0.0f;
  int ScoreMult = 0;

  void Init(std::shared_ptr<Models::Entity> owner, Models::DestructibleModel* target) override;
  // The last hit lands in the tick that completes the burn; a dead target is not hit again.
  void Tick() override;
  void Clear() override;
};

} // namespace Game::Effects
