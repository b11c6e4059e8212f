#pragma once
// The behaviour of the CombatSandbox sample: it gives the player a fixed stock of arrows and shoots
// a fixed volley of them (standard, heavy and fire) at the level's targets, each shot at its time,
// with a small seeded scatter, and keeps the counters of the run's summary line (arrows launched,
// hits, head shots, kills, burn ticks, explosions and the player's score).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <string>
#include <vector>

namespace Engine {
class Transform;
}

namespace Sandbox {

struct VolleyShot {
  float Time = 0.0f; // seconds after the level start
  std::string Arrow = "StandartArrow";
  Engine::Ref<Engine::Transform> Target; // a marker of the level
  std::string Part;             // path of a part of the marker's model view ("Head Zone"); empty: the view
  Engine::Vector3 Offset{0.0f}; // aim point beside the part
};

struct VolleyStock {
  std::string Name;
  int Amount = 0;
  int Priority = 0;
};

class CombatVolley : public Engine::Behaviour {
public:
  CombatVolley() = default;
  CombatVolley(const CombatVolley& other)
      : Behaviour(other), Shots(other.Shots), Stock(other.Stock), Force(other.Force), Scatter(other.Scatter) {
  }

  std::vector<VolleyShot> Shots;
  std::vector<VolleyStock> Stock;
  float Force = 40.0f;   // launch impulse
  float Scatter = 0.03f; // seeded aim scatter, metres either way

  int Launched() const { return _launched; }

  void Start() override;
  void FixedUpdate() override;
  void OnDestroy() override;

private:
  void Arm();
  void Fire(const VolleyShot& shot);
  void Publish() const;
  // Where a shot aims: the named part of the model that the marker became.
  static Engine::Vector3 AimPoint(const VolleyShot& shot);

  bool _armed = false;
  double _startTime = 0.0;
  size_t _next = 0;
  int _launched = 0;
  int _hits = 0;
  int _headshots = 0;
  int _kills = 0;
  double _score = 0.0;
  Engine::CompositeDisposable _subscriptions;
};

// The launch direction that puts an arrow, pushed to `speed` and slowed by `drag` each physics
// step as the physics scene does, through `target`; straight at it when no arc reaches.
Engine::Vector3 SolveAim(const Engine::Vector3& origin, const Engine::Vector3& target, float speed,
                         float drag, float step = 0.02f);

} // namespace Sandbox
