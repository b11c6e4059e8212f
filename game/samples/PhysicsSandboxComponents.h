#pragma once
// Small behaviours of the PhysicsSandbox sample scene: an agent that walks a round of waypoints, a
// launcher that shoots fast small bodies at a target, and the sticking that keeps such a body
// where it struck.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {
class NavMeshAgent;
struct Collision;
} // namespace Engine

namespace Sandbox {

// Hands its object's NavMeshAgent one waypoint after another, round and round, resting Dwell
// seconds at each; counts the waypoints it reached.
class Patrol : public Engine::Behaviour {
public:
  std::vector<Engine::Ref<Engine::Transform>> Waypoints;
  float Dwell = 0.5f;

  int Arrivals() const { return _run.Arrivals; }
  // The waypoint walked to (or last reached while resting); -1 before the first.
  int CurrentIndex() const { return _run.Index; }
  // Where the agent stood when it last reached a waypoint, and which one that was.
  const Engine::Vector3& LastArrivalPoint() const { return _run.LastArrivalPoint; }
  int LastArrivalIndex() const { return _run.LastArrivalIndex; }

  void Start() override;
  void Update() override;

private:
  void WalkToNext();

  // Run-time state; a copy of the component starts its round afresh.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = default;

    Engine::Ref<Engine::NavMeshAgent> Agent;
    int Index = -1;
    bool Walking = false;
    float Rest = 0.0f;
    int Arrivals = 0;
    int LastArrivalIndex = -1;
    Engine::Vector3 LastArrivalPoint{0.0f};
  };
  Run _run;
};

// Copies a projectile template Count times, Interval seconds apart after Delay, and sends each
// copy at Target with an impulse along its long (forward) axis. Successive shots are spread along
// the target's right axis so that none strikes an earlier one; each is aimed high by the drop
// gravity gives it over the distance.
class Launcher : public Engine::Behaviour {
public:
  std::string Template;
  Engine::Ref<Engine::Transform> Target;
  float Impulse = 2.0f; // newton seconds
  float Delay = 1.0f;
  float Interval = 1.5f;
  int Count = 1;
  float Spread = 0.75f; // metres between the aim points of successive shots

  int Launched() const { return _run.Launched; }

  void Update() override;

private:
  void LaunchOne();

  // Run-time state; a copy of the component starts shooting afresh.
  struct Run {
    Run() = default;
    Run(const Run&) : Run() {}
    Run& operator=(const Run&) = default;

    float Clock = 0.0f;
    int Launched = 0;
  };
  Run _run;
};

// On the first contact, a projectile stops dead, turns kinematic and hangs under the object it
// struck, so that it stays in place (and rides along if that object moves).
class Sticky : public Engine::Behaviour {
public:
  bool IsStuck() const { return _stuck.Value; }

  void OnCollisionEnter(const Engine::Collision& collision) override;

private:
  // A copy of a stuck projectile is a fresh one.
  struct Flag {
    Flag() = default;
    Flag(const Flag&) : Flag() {}
    Flag& operator=(const Flag&) = default;
    bool Value = false;
  };
  Flag _stuck;
};

} // namespace Sandbox
