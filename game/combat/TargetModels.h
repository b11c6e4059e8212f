#pragma once
// Damageable objects: static objects that break (gates, benches, vases), explosive barrels that
// break and blow up everything in range (chaining through other barrels), practice dummies that
// fall when hit and stand up again, and archery targets that score by ring.
#include "game/combat/DestructibleModel.h"

#include "engine/math/Quaternion.h"

#include <vector>

namespace Models {

class StaticDestructibleModel : public DestructibleModel {
public:
  void Init(Views::ViewBase* view) override;
  void Destruct(const std::shared_ptr<Entity>& owner) override;
  // Back in the pool whole: every piece where it was when the object was first made.
  void Reset() override;

  struct Pose {
    Engine::Ref<Engine::Transform> Transform;
    Engine::Vector3 LocalPosition{0.0f};
    Engine::Quaternion LocalRotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  const std::vector<Pose>& FirstPositions() const { return _firstPositions; }

private:
  std::vector<Pose> _firstPositions;
};

class ExplosiveModel : public StaticDestructibleModel {
public:
  // An explosion deals the largest finite damage, scored at 5 times the health it takes.
  static constexpr float BlastDamage = 3.4028235e38f;
  // Push (kg m/s over a whole body) a blast gives the bodies it kills.
  static constexpr float BlastPush = 420.0f;
  static constexpr int BlastScoreMult = 5;

  void Destruct(const std::shared_ptr<Entity>& owner) override;
};

class DummyTargetModel : public DestructibleModel {
public:
  // Lying down after a hit; ranged training soldiers aim only at dummies that stand.
  bool IsDown = false;
  // Set when the duel ends: the dummy stays down for good.
  bool StayDown = false;

  void Init(Views::ViewBase* view) override;
  // Knocks the dummy down (also when the hit does no damage) and restarts its stand-up timer;
  // its hits always score at 1.
  void ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                     const std::shared_ptr<Entity>& owner, int scoreMult) override;
  bool StandUpPending() const { return !_d.IsDisposed(); }

private:
  Engine::Disposable _d;
};

class ArcheryTargetModel : public DestructibleModel {
public:
  // Points by distance from the centre; 0 for a miss (0.55 or more).
  static int RingPoints(float distance);

  void Init(Views::ViewBase* view) override;
  // Scores by ring; only the first accepted hit earns score.
  void ProcessDamage(float damage, const Engine::Vector3& damagePosition,
                     const std::shared_ptr<Entity>& owner, int scoreMult) override;
  int NextScoreMultiplier() const { return _mult; }
  bool StillScores() const override { return DestructibleModel::StillScores() && _mult > 0; }

private:
  Engine::Ref<Engine::Transform> _targetCenter;
  int _mult = 1;
};

} // namespace Models
