#pragma once
// Everything in a level that can be damaged (soldiers, the player, barrels, gates, targets): a
// pooled model with health, a side, running effects (burning) and a destructible view whose hit
// zones report arrow damage here. Damage arrives through the hit zones (ProcessDamage), through
// direct Hit calls (melee, burning, falls, the scenario) and through a TakeDamageEvent listing the
// model's view (explosions).
#include "game/core/ModelBase.h"

#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace Game::Effects {
class Effect;
}
namespace Views {
class DestructibleView;
}

namespace Models {

class DestructibleModel : public ModelBase {
public:
  DestructibleModel() = default;
  ~DestructibleModel() override;

  DestructibleModel* AsDestructible() override { return this; }
  const DestructibleModel* AsDestructible() const override { return this; }

  // Called with the new value every time health is set.
  Engine::Subject<float> OnHealthChanged;
  // Called when a hit destroys the model.
  Engine::Signal OnDestruct;
  // Copied from the view when bound; for the player, from the selected character.
  float MaxHealth = 0.0f;
  // Multiplies all damage this model deals as the owner of a hit.
  float DamageMultiplier = 1.0f;

  virtual float Health() const { return _health; }
  // Whether a hit can still earn score (a score step marks only such targets).
  virtual bool StillScores() const { return Health() > 0.0f; }
  // Stores the value, tells OnHealthChanged, shows the unit label while alive and hides it after.
  virtual void SetHealth(float value);
  // No ceiling: a heal may lift health above the maximum.
  void Heal(float amount) { SetHealth(Health() + amount); }

  void Init(Views::ViewBase* view) override;
  // Applies one hit: the owner's multiplier, at most the health left is dealt, clamped into
  // [0, the view's MaxHealth]; a dead model ignores it. Shows the damage number for the player's
  // hits and for hits on friends, and earns score for damage to Red models.
  virtual void ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                             const std::shared_ptr<Entity>& owner, int scoreMult);
  // Once, when a hit brings health to zero.
  virtual void Destruct(const std::shared_ptr<Entity>& owner);
  // ProcessDamage at the view's position.
  virtual void Hit(float damage, const std::shared_ptr<Entity>& owner, int scoreMult);

  // Adding the same effect object again extends it by the new Duration.
  void AddEffect(const std::shared_ptr<Game::Effects::Effect>& effect, const std::shared_ptr<Entity>& owner);
  void RemoveEffect(const std::shared_ptr<Game::Effects::Effect>& effect);
  // Clears every effect and stops the tick.
  void RemoveEffects();
  const std::vector<std::shared_ptr<Game::Effects::Effect>>& Effects() const { return _effects; }
  bool HasEffects() const { return _hasEffects; }

  void Allocate() override;
  void Reset() override;

  // The bound view as a destructible view; none when it is another kind or absent.
  Views::DestructibleView* DestructibleView() const;
  // The view's designer maximum (the ceiling of damage processing), or the model's own without one.
  float ViewMaxHealth() const;

protected:
  // Subscriptions that live as long as the model.
  Engine::CompositeDisposable _subscriptions;

private:
  void TickEffects();

  float _health = 0.0f;
  std::vector<std::shared_ptr<Game::Effects::Effect>> _effects;
  std::vector<std::shared_ptr<Game::Effects::Effect>> _tickScratch;
  Engine::Disposable _effectDisp;
  bool _hasEffects = false;
};

} // namespace Models
