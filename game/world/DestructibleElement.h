#pragma once
// A hit zone: a collision volume on a unit's or object's view with a damage table per arrow kind
// and a score multiplier (higher for a head). An arrow kind the table does not list does nothing
// here; a fire arrow that does damage also sets the target burning. The bound model and view
// listen to OnDamage and OnAddEffect.
#include "game/world/DamageMaskItem.h"
#include "game/world/IDestructible.h"

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace Game::Effects {
class Effect;
}

namespace ViewHelpers {

struct DamageReport {
  float Damage = 0.0f;
  Engine::Vector3 Position{0.0f};
  std::shared_ptr<Models::Entity> Owner;
  int ScoreMultiplier = 1;
};

struct EffectReport {
  std::shared_ptr<Game::Effects::Effect> Effect;
  std::shared_ptr<Models::Entity> Owner;
};

class DestructibleElement : public Engine::Behaviour, public IDestructible {
public:
  DestructibleElement() = default;
  // A copy keeps the designer values; its callbacks start without handlers.
  DestructibleElement(const DestructibleElement& other)
      : Behaviour(other), DamageMaskItems(other.DamageMaskItems), ScoreMultiplier(other.ScoreMultiplier) {}

  std::vector<DamageMaskItem> DamageMaskItems;
  int ScoreMultiplier = 1;
  Engine::Subject<DamageReport> OnDamage;
  Engine::Subject<EffectReport> OnAddEffect;

  void TakeDamage(const Engine::Vector3& position, const Items::Arrow* arrow,
                  const std::shared_ptr<Models::Entity>& owner) override;

  // The first table entry for that arrow kind; none when the kind is not listed.
  const DamageMaskItem* FindEntry(Game::Pooling::PoolableType arrow) const;

  // Writes one error line per designer mistake (an entry for a kind that is no arrow); the
  // template name says where. Returns the number of mistakes.
  int Validate(const std::string& templateName) const;
};

// The head: a hit here counts as a head shot, and the bow's critical-shot prediction follows it.
class FollowDestructibleElement : public DestructibleElement {};

} // namespace ViewHelpers
