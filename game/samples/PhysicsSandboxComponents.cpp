/*
 * Three independent behaviours that move things through the engine's navigation and physics.
 * Patrol alternates between walking and resting: Update notices the end of a walk, sets a rest,
 * and calls WalkToNext once it has run down. Launcher keeps a clock, and LaunchOne turns each due
 * shot into an aimed copy of the template with an impulse on it. Sticky waits for a collision and
 * then freezes its body under the object it hit. All three add to the run statistics.
 */
#include "game/samples/PhysicsSandboxComponents.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <fmt/format.h>

#include <algorithm>

QUIVER_TYPE(Sandbox::Patrol, "Sandbox.Patrol") {
  type.Base<Engine::Behaviour>();
  type.Field("Waypoints", &Sandbox::Patrol::Waypoints);
  type.Field("Dwell", &Sandbox::Patrol::Dwell);
}

QUIVER_TYPE(Sandbox::Launcher, "Sandbox.Launcher") {
  type.Base<Engine::Behaviour>();
  type.Field("Template", &Sandbox::Launcher::Template);
  type.Field("Target", &Sandbox::Launcher::Target);
  type.Field("Impulse", &Sandbox::Launcher::Impulse);
  type.Field("Delay", &Sandbox::Launcher::Delay);
  type.Field("Interval", &Sandbox::Launcher::Interval);
  type.Field("Count", &Sandbox::Launcher::Count);
  type.Field("Spread", &Sandbox::Launcher::Spread);
}

QUIVER_TYPE(Sandbox::Sticky, "Sandbox.Sticky") { type.Base<Engine::Behaviour>(); }

namespace Sandbox {

namespace {
// How close to its waypoint a halted agent must stand for the waypoint to count as reached.
constexpr float ArriveTolerance = 0.25f;
// After a waypoint the agent cannot walk to, it waits this long before the next one, so that a
// round of unreachable points does not retry every frame.
constexpr float RetryPause = 1.0f;
} // namespace

// ---- Patrol ----------------------------------------------------------------------------------

void Patrol::Start() {
  _run.Agent = GetComponent<Engine::NavMeshAgent>();
  if (!_run.Agent) {
    Engine::Log::Error("Sandbox.Patrol on \"{}\" needs a NavMeshAgent on the same object",
                       GetGameObject()->Name);
    SetEnabled(false);
    return;
  }
  if (Waypoints.empty()) {
    Engine::Log::Warning("Sandbox.Patrol on \"{}\" has no waypoints", GetGameObject()->Name);
    SetEnabled(false);
    return;
  }
  WalkToNext();
}

void Patrol::Update() {
  Engine::NavMeshAgent* agent = _run.Agent.Get();
  // The round pauses while the agent is switched off (or gone).
  if (!agent || !agent->IsActiveAndEnabled()) return;
  if (!_run.Walking) {
    // Rest holds the dwell after an arrival or the pause after a failure; both end in WalkToNext.
    _run.Rest -= Engine::Time::DeltaTime();
    if (_run.Rest <= 0.0f) WalkToNext();
    return;
  }
  // A path still being computed or still being followed means that the walk goes on.
  if (agent->PathPending() || agent->HasPath()) return;

  // The walk is over: either at the waypoint or stuck short of it.
  _run.Walking = false;
  // The tolerance is added to the agent's own stopping distance: with 0.5 there, a halt within
  // 0.75 of the goal is an arrival.
  if (agent->RemainingDistance() <= agent->StoppingDistance + ArriveTolerance) {
    ++_run.Arrivals;
    _run.LastArrivalIndex = _run.Index;
    _run.LastArrivalPoint = GetTransform()->Position();
    Engine::RunStats::Add("patrol_arrivals");
    _run.Rest = Dwell;
  } else {
    Engine::Log::Warning("Sandbox.Patrol on \"{}\" stopped {:.2f} m short of waypoint {}",
                         GetGameObject()->Name, agent->RemainingDistance(), _run.Index);
    // A Dwell of 0 still waits 1 second here, while a Dwell of 3 waits the full 3.
    _run.Rest = std::max(Dwell, RetryPause);
  }
}

void Patrol::WalkToNext() {
  Engine::NavMeshAgent* agent = _run.Agent.Get();
  const int count = static_cast<int>(Waypoints.size());
  // Destroyed waypoints are passed over; one pass over the list at most.
  for (int tries = 0; tries < count; ++tries) {
    // Index starts at -1, so the first step gives 0; with three waypoints, 2 is followed by 0.
    _run.Index = (_run.Index + 1) % count;
    Engine::Transform* waypoint = Waypoints[static_cast<size_t>(_run.Index)].Get();
    if (!waypoint) continue;
    if (agent->SetDestination(waypoint->Position())) {
      _run.Walking = true;
      return;
    }
    Engine::Log::Warning("Sandbox.Patrol on \"{}\" cannot walk to waypoint {} (\"{}\")",
                         GetGameObject()->Name, _run.Index, waypoint->GetGameObject()->Name);
    break;
  }
  // Reached when no waypoint is left alive or the agent refused one. Walking is still false, so
  // Update counts this pause down, and the next call moves on past the refused index.
  _run.Rest = std::max(Dwell, RetryPause);
}

// ---- Launcher --------------------------------------------------------------------------------

void Launcher::Update() {
  if (_run.Launched >= Count) return;
  _run.Clock += Engine::Time::DeltaTime();
  // Shots are timed from the start, not from the previous shot, so a late frame does not shift the
  // later ones. With Delay 1 and Interval 1.5 they fall due at 1, 2.5 and 4 seconds, at most one
  // per update.
  if (_run.Clock >= Delay + static_cast<float>(_run.Launched) * Interval) LaunchOne();
}

void Launcher::LaunchOne() {
  Engine::GameObject* source = Engine::Resources::LoadTemplate(Template);
  const Engine::Rigidbody* sourceBody = source ? source->GetComponent<Engine::Rigidbody>() : nullptr;
  if (!sourceBody) {
    if (source)
      Engine::Log::Error("Sandbox.Launcher on \"{}\": template \"{}\" has no Rigidbody",
                         GetGameObject()->Name, Template);
    _run.Launched = Count; // nothing to shoot: stop trying
    return;
  }

  const Engine::Vector3 from = GetTransform()->Position();
  Engine::Vector3 aim = from + GetTransform()->Forward() * 10.0f;
  if (Engine::Transform* target = Target.Get()) {
    // Slots are centred on the target: a Count of 3 gives -1, 0 and 1, which a Spread of 0.75
    // turns into offsets of -0.75, 0 and 0.75. A single shot gets slot 0.
    const float slot = static_cast<float>(_run.Launched) - 0.5f * static_cast<float>(Count - 1);
    aim = target->Position() + target->Right() * (slot * Spread);
  }
  // Aim above the point by the drop over the flight time, so that the shot strikes it.
  const float mass = sourceBody->Mass > 0.0f ? sourceBody->Mass : 1.0f;
  // An impulse of 2 on a mass of 0.05 gives 40 m/s. A mass of zero or less was replaced by 1
  // above, which keeps this division defined.
  const float speed = Impulse / mass;
  if (sourceBody->UseGravity && speed > 0.0f) {
    // Flight time is taken along the straight line. At 40 m/s over 20 m it is 0.5 s, and with
    // gravity of 9.81 downwards the aim rises by about 1.23 m.
    const float flight = glm::length(aim - from) / speed;
    aim -= 0.5f * Engine::Physics::Gravity() * flight * flight;
  }
  Engine::Vector3 direction = aim - from;
  // An aim point on top of the launcher has no direction, and normalizing a zero vector would not
  // give a usable one.
  if (glm::length(direction) < 1e-4f) direction = GetTransform()->Forward();
  direction = glm::normalize(direction);

  Engine::GameObject* shot = Engine::Instantiate(source, from, Engine::Quat::LookRotation(direction));
  // The count goes up only here, after the slot was worked out from it, so slots count from 0 and
  // names from 1.
  shot->Name = fmt::format("Projectile {}", ++_run.Launched);
  Engine::Rigidbody* body = shot->GetComponent<Engine::Rigidbody>();
  // Impulses do not move a kinematic body, so the copy is made dynamic before the push.
  body->IsKinematic = false;
  body->AddForce(direction * Impulse, Engine::ForceMode::Impulse);
  Engine::RunStats::Add("projectiles_launched");
}

// ---- Sticky ----------------------------------------------------------------------------------

void Sticky::OnCollisionEnter(const Engine::Collision& collision) {
  // Later contacts of a stuck body are ignored, so it keeps its first parent and is counted once.
  if (_stuck.Value || !collision.Other) return;
  Engine::Rigidbody* body = GetComponent<Engine::Rigidbody>();
  if (!body) {
    Engine::Log::Error("Sandbox.Sticky on \"{}\" needs a Rigidbody on the same object",
                       GetGameObject()->Name);
    SetEnabled(false);
    return;
  }
  _stuck.Value = true;
  // Motion is cleared while the body is still dynamic, before it turns kinematic and gets its new
  // parent.
  body->Velocity = Engine::Vector3(0.0f);
  body->AngularVelocity = Engine::Vector3(0.0f);
  body->IsKinematic = true;
  GetTransform()->SetParent(collision.Other->GetTransform(), true);
  Engine::RunStats::Add("projectiles_stuck");
}

} // namespace Sandbox
