/*
 * Turns movement requests on an agent into calls to NavCrowd, keeping the agent's side of the
 * request (destination, path end, whether it is moving) in _state. SetDestination snaps the target
 * to the mesh, stores it and then asks the crowd to move; the getters combine that stored state
 * with the live Detour agent. An agent must be enabled, and so registered, before Warp can
 * succeed, and on the mesh before SetDestination can.
 */
#include "engine/navigation/NavMeshAgent.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"

#include <DetourCrowd.h>

#include <algorithm>

QUIVER_TYPE(Engine::NavMeshAgent, "Engine.NavMeshAgent") {
  type.Base<Engine::Behaviour>();
  type.Field("Speed", &Engine::NavMeshAgent::Speed);
  type.Field("AngularSpeed", &Engine::NavMeshAgent::AngularSpeed);
  type.Field("Acceleration", &Engine::NavMeshAgent::Acceleration);
  type.Field("StoppingDistance", &Engine::NavMeshAgent::StoppingDistance);
  type.Field("Radius", &Engine::NavMeshAgent::Radius);
  type.Field("Height", &Engine::NavMeshAgent::Height);
  type.Field("UpdateRotation", &Engine::NavMeshAgent::UpdateRotation);
  // Goes through the setter instead of the field, so a value set by reflection also reaches the
  // crowd.
  type.Property<bool>("IsStopped", [](Engine::NavMeshAgent& a, bool stopped) { a.SetIsStopped(stopped); });
}

namespace Engine {

bool NavMeshAgent::IsOnNavMesh() const { return NavCrowd::CrowdAgent(*this) != nullptr; }

void NavMeshAgent::SetIsStopped(bool stopped) {
  _stopped = stopped;
  NavCrowd::ApplyParameters(*this);
}

bool NavMeshAgent::SetDestination(const Vector3& target) {
  if (!IsOnNavMesh()) return false;
  Vector3 point;
  const unsigned long long mesh = NavMesh::Generation();
  // The snapped point is reused only for the identical target on the same mesh generation, so a
  // new bake forces a fresh search. Failed searches are not kept.
  if (_state.SnapMesh == mesh && _state.SnapTarget == target) {
    point = _state.SnapPoint;
  } else {
    if (!NavCrowd::SnapToMesh(target, point, true)) return false;
    _state.SnapTarget = target;
    _state.SnapPoint = point;
    _state.SnapMesh = mesh;
  }
  // Asking again for the same place keeps the path already planned, or the agent standing where
  // that walk ended (game code repeats its requests every step).
  if (_state.HasDestination && glm::length(point - _state.Destination) < 1e-3f) {
    if (_state.Moving) return true;
    // With StoppingDistance 0 the agent counts as settled within 0.06 of the path end, with 2
    // within 2.01; pushed farther away, it plans again.
    const float settled = std::max(StoppingDistance, 0.05f) + 0.01f;
    if (GetTransform() && glm::length(GetTransform()->Position() - _state.PathEnd) <= settled) return true;
  }
  // Only what the request changes is put back when it fails (a copy of the state starts empty).
  const bool hadDestination = _state.HasDestination;
  const Vector3 destination = _state.Destination, pathEnd = _state.PathEnd;
  // RequestMove reads the stored destination, so it has to be set before the call.
  _state.Destination = point;
  _state.HasDestination = true;
  if (!NavCrowd::RequestMove(*this)) {
    _state.HasDestination = hadDestination;
    _state.Destination = destination;
    _state.PathEnd = pathEnd;
    return false;
  }
  return true;
}

Vector3 NavMeshAgent::Destination() const {
  if (_state.HasDestination) return _state.Destination;
  return GetTransform() ? GetTransform()->Position() : Vector3(0.0f);
}

void NavMeshAgent::ResetPath() {
  _state.HasDestination = false;
  NavCrowd::StopMoving(*this);
}

bool NavMeshAgent::HasPath() const { return _state.HasDestination && _state.Moving && IsOnNavMesh(); }

bool NavMeshAgent::PathPending() const { return NavCrowd::IsPending(*this); }

// Gives 0 without a destination and the straight line to the path end once the walk is over. While
// the path is pending, each call runs a path search of its own.
float NavMeshAgent::RemainingDistance() const {
  if (!_state.HasDestination) return 0.0f;
  const dtCrowdAgent* ag = NavCrowd::CrowdAgent(*this);
  if (!ag) return Mathf::Infinity;
  const Vector3 position(ag->npos[0], ag->npos[1], ag->npos[2]);
  if (!_state.Moving) return glm::length(_state.PathEnd - position);
  // While the crowd plans, ask the mesh directly so that the figure is right from the start.
  const float length =
      PathPending() ? NavMesh::PathLength(position, _state.Destination) : NavCrowd::PathLength(*this);
  // A negative length means unknown; infinity keeps callers from taking it for an arrival.
  return length < 0.0f ? Mathf::Infinity : length;
}

Vector3 NavMeshAgent::Velocity() const {
  const dtCrowdAgent* ag = NavCrowd::CrowdAgent(*this);
  return ag ? Vector3(ag->vel[0], ag->vel[1], ag->vel[2]) : Vector3(0.0f);
}

void NavMeshAgent::SetVelocity(const Vector3& velocity) {
  dtCrowdAgent* ag = NavCrowd::CrowdAgent(*this);
  if (!ag) return;
  for (int k = 0; k < 3; ++k) {
    ag->vel[k] = velocity[k];
    ag->nvel[k] = velocity[k];
  }
}

bool NavMeshAgent::Warp(const Vector3& position) {
  Vector3 point;
  // Snapping comes first, so a position with no mesh nearby leaves the current destination
  // untouched.
  if (!_state.Registered || !NavCrowd::SnapToMesh(position, point)) return false;
  _state.HasDestination = false;
  _state.Moving = false;
  return NavCrowd::Place(*this, point);
}

void NavMeshAgent::OnEnable() { NavCrowd::Register(*this); }
void NavMeshAgent::OnDisable() { NavCrowd::Unregister(*this); }
void NavMeshAgent::OnDestroy() { NavCrowd::Unregister(*this); }

} // namespace Engine
