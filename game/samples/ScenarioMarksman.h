#pragma once
// The behaviour of the ScenarioSandbox sample: it shoots for the player when nobody holds the bow
// (headless runs). Every `Interval` seconds it looses an arrow at the nearest
// enemy soldier still standing (aimed at the torso, leading a walking unit) or, with no enemy in
// play, at a practice target that has not been hit yet. Its aim scatter comes from the engine's
// seeded generator, so a run under the same seed shoots the same way.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <memory>

namespace Models {
class DestructibleModel;
class PlayerModel;
} // namespace Models

namespace Sandbox {

class ScenarioMarksman : public Engine::Behaviour {
public:
  ScenarioMarksman() = default;
  ScenarioMarksman(const ScenarioMarksman& other)
      : Behaviour(other), Interval(other.Interval), Force(other.Force), Scatter(other.Scatter),
        HeadlessOnly(other.HeadlessOnly) {}

  float Interval = 0.7f; // seconds between shots
  float Force = 40.0f;   // launch impulse
  float Scatter = 0.05f; // seeded aim scatter, metres either way
  // Shoot only when there is no window, so no player who could.
  bool HeadlessOnly = true;

  int Shots() const { return _shots; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override { _subscriptions.Dispose(); }

private:
  std::shared_ptr<Models::DestructibleModel> ChooseTarget(const Models::PlayerModel& player) const;
  bool Shoot(const std::shared_ptr<Models::PlayerModel>& player, const Models::DestructibleModel& target);

  bool _armed = false;
  double _nextShot = 0.0;
  int _shots = 0;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Sandbox
