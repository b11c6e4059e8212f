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

// What struck a zone last: the arrow's momentum and where it struck, stamped with the game time.
// Views read it to push a dying body or to kick the struck part.
struct ImpactNote {
  Engine::Vector3 Point{0.0f};
  Engine::Vector3 Momentum{0.0f};
  double Time = -1.0;
};

// The last blast in the level: its centre and strength, stamped with the game time.
struct BlastNote {
  Engine::Vector3 Centre{0.0f};
  float Strength = 0.0f;
  double Time = -1.0;
  static BlastNote& Last();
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
  // Set by the arrow just before it hands its hit over.
  ImpactNote LastImpact;

  void TakeDamage(const Engine::Vector3& position, const Items::Arrow* arrow,
                  const std::shared_ptr<Models::Entity>& owner) override;

  // The first table entry for that arrow kind; none when the kind is not listed.
  const DamageMaskItem* FindEntry(Game::Pooling::PoolableType arrow) const;
};

// The head: a hit here counts as a head shot, and the bow's critical-shot prediction follows it.
class FollowDestructibleElement : public DestructibleElement {
public:
  FollowDestructibleElement();
  FollowDestructibleElement(const FollowDestructibleElement& other);
  ~FollowDestructibleElement() override;

  // The heads on active objects of the running scenes, in hierarchy order: what
  // Engine::FindObjectsOfType gives, from a list every head keeps itself on instead of a walk
  // of the whole scene (the bow asks at every shot).
  static void FindActive(std::vector<FollowDestructibleElement*>& out);
};

} // namespace ViewHelpers
