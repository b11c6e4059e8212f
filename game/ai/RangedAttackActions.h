#pragma once
// Bow attacks. A bow soldier locks the closest enemy within 100, stands facing it once the shot
// is a second away, winds up for a second and then lobs a real arrow along the low ballistic arc
// with a random aiming error; then it waits a fresh interval. The burst kind fights only for 15 s
// after each resume event and always shoots the player; the training kind, on the player's side,
// shoots at the standing training dummies.
#include "game/ai/AttackAction.h"

#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <memory>
#include <vector>

namespace Items {
class Arrow;
}
namespace Models {
class DummyTargetModel;
}

namespace Game::AI {

class RangedAttackAction : public AttackAction {
public:
  // Launch speed of every bow soldier.
  static constexpr float Force = 30.0f;
  static constexpr float WindUpSeconds = 1.0f;

  explicit RangedAttackAction(Models::ModelBase* model);
  ~RangedAttackAction() override;

  bool GetState() override;
  void Run() override;
  // Fires one arrow at the locked target; nothing without one.
  virtual void LaunchArrow();
  // Draws the wait before the next shot: a whole 5 to 9 s here.
  virtual float GetAttackInterval();

  // The launch velocity of speed `force` that reaches `target` from `startPos` under the physics
  // gravity on the flatter arc; the zero vector (and "Force too small!" in the log) when the
  // target is out of reach at that speed.
  static Engine::Vector3 CalculateVelocity(const Engine::Vector3& target, const Engine::Vector3& startPos,
                                           float force);
  // Takes a neutral arrow from the pool, sets it at startPos along the velocity and launches it.
  static void CreateAndLaunchProjectile(const Engine::Vector3& startPos, const Engine::Vector3& velocity,
                                        const std::shared_ptr<Items::Arrow>& arrow);

  std::shared_ptr<Items::Arrow> Arrow;
  float MissOffset = 0.75f;
  bool IsAttacking() const { return _isAttacking; }

protected:
  struct NoFirstDraw {};
  // For the derived kinds, which draw their first interval from their own ranges.
  RangedAttackAction(Models::ModelBase* model, NoFirstDraw);
  // Where this unit's arrows start: its view's RangedAttackPos, else 1.5 above its feet.
  Engine::Vector3 LaunchPoint() const;
  void SetIndicator(bool warning) const;

private:
  void FinishWindUp();

  Engine::Disposable _timer;
  bool _isAttacking = false;
};

class RangedIntervalAttackAction : public RangedAttackAction {
public:
  static constexpr float AttackDuration = 15.0f;

  explicit RangedIntervalAttackAction(Models::ModelBase* model);
  ~RangedIntervalAttackAction() override;

  bool GetState() override;
  void LaunchArrow() override;
  // A real 1.5 to 3 s.
  float GetAttackInterval() override;

  bool IsOnAttack() const { return _isOnAttack; }
  float AttackCounter() const { return _attackCounter; }

private:
  float _attackDuration = AttackDuration;
  float _attackCounter = 0.0f;
  bool _isOnAttack = false;
  Engine::Disposable _resume;
};

class TrainingRangedAttackAction : public RangedAttackAction {
public:
  explicit TrainingRangedAttackAction(Models::ModelBase* model);

  void LaunchArrow() override;
  // A real 2.5 to 5 s.
  float GetAttackInterval() override;

private:
  std::vector<Models::DummyTargetModel*> _standing;
};

} // namespace Game::AI
