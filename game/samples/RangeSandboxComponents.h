#pragma once
// Behaviours of the RangeSandbox sample: soldiers that walk across the range, the run's shot
// counters, and, in headless runs, a seeded plan that swipes onto one target after another and
// taps the shoot button at full draw, through the same input path a player's finger takes.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <vector>

namespace Views {
class HumanView;
}
namespace Engine {
class Transform;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Sandbox {

// Sends every soldier of the level back and forth between x = -HalfWidth and +HalfWidth along
// its own line.
class RangeWalkers : public Engine::Behaviour {
public:
  float HalfWidth = 12.0f;
  float Speed = 1.5f;

  RangeWalkers() = default;
  RangeWalkers(const RangeWalkers& other)
      : Behaviour(other), HalfWidth(other.HalfWidth), Speed(other.Speed) {}

  void Update() override;

  static void Reflect(Engine::TypeBuilder<RangeWalkers>& type);

private:
  std::vector<Engine::Ref<Views::HumanView>> _soldiers;
  int _refresh = 0;
};

// Counts the run for the closing summary: shots, hits, headshots, follow_camera, score.
class RangeStats : public Engine::Behaviour {
public:
  void Start() override;
  void OnDestroy() override;

private:
  Engine::CompositeDisposable _subscriptions;
};

// Gives the player the range's arrows once the level's models are ready, as a level's scenario
// would: fire and heavy arrows without end, Standard standard arrows.
class RangeSupply : public Engine::Behaviour {
public:
  int Standard = 60;

  void Awake() override;
  void OnDestroy() override;

private:
  Engine::CompositeDisposable _subscriptions;
};

// The headless shooter: aims at Targets in a seeded order (aiming high by the arrow's drop) by
// swiping, waits for the full draw and taps the shoot button.
class RangePlan : public Engine::Behaviour {
public:
  RangePlan() = default;
  RangePlan(const RangePlan& other);

  std::vector<Engine::Ref<Engine::Transform>> Targets;
  // The targets stand on the ground; their faces are this much higher.
  float AimHeight = 1.5f;
  // Launch speed and drag of the arrow, for the aim-high search (impulse / mass, body drag).
  float LaunchSpeed = 40.0f;
  float Drag = 0.05f;
  // Seconds to wait after a shot before the next aim.
  float Pause = 1.0f;
  // Where the finger swipes, in screen pixels from the bottom left.
  Engine::Vector2 SwipeStart{400.0f, 300.0f};
  // Only in headless runs unless set.
  bool AlwaysRun = false;

  int ShotsTaken() const { return _run.Shots; }

  void Start() override;
  void Update() override;

  static void Reflect(Engine::TypeBuilder<RangePlan>& type);

private:
  enum class Phase { Pick, Swipe, Lift, Draw, Tap, Release, Wait };
  bool Aimed(float& dx, float& dy);
  float PitchFor(const Engine::Vector3& from, const Engine::Vector3& to) const;

  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = default;
    Phase Step = Phase::Pick;
    int Target = -1;
    float Heading = 0.0f;
    float Pitch = 0.0f;
    float Timer = 0.0f;
    Engine::Vector2 Finger{0.0f};
    int Shots = 0;
    bool Active = false;
  };
  Run _run;
};

} // namespace Sandbox
