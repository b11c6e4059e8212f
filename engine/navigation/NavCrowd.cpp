/*
 * Keeps the list of enabled agents and drives them through a Detour crowd, copying results back to
 * their transforms. Each update first relocates agents whose transforms were moved from outside
 * and refreshes their parameters, then steps the crowd, then detects arrivals and writes positions
 * and headings. An agent's crowd index links it to the crowd and is -1 while it is off the mesh;
 * its destination is stored apart from the crowd, so it survives a change of mesh. The crowd
 * refers to the navigation mesh, so it has to be detached before that mesh is freed and attached
 * again afterwards. A full crowd is rebuilt at twice the capacity, which can happen inside any
 * placement.
 */
#include "engine/navigation/NavCrowd.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

#include <DetourCrowd.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

constexpr int InitialCapacity = 128;
constexpr float MaxAgentRadius = 2.0f;
// An agent closer than this to the end of its path has arrived (when its stopping distance is
// shorter); it is then set exactly onto the end point.
constexpr float ArriveDistance = 0.05f;
// Braking never drops below this speed, so an agent always covers the last centimetres.
constexpr float MinBrakingSpeed = 0.05f;
// Below this horizontal speed an agent keeps its heading instead of turning.
constexpr float TurnSpeedThreshold = 0.05f;
// A transform within this distance of its last synced position counts as unmoved, so tiny
// differences do not take the agent out of the crowd and add it again.
constexpr float MovedThreshold = 1e-4f;
// Within this many radii of where it stops an agent walks straight instead of avoiding.
constexpr float FinalApproachRadii = 3.0f;
// No separation steering: it pushes across the whole query range and would hold agents off goals
// next to idle neighbours. Avoidance and the crowd's collision pass keep agents apart.
constexpr unsigned char BaseFlags =
    DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO;

// Agents are borrowed pointers, while Crowd is owned and freed here. Crowd is null while there is
// no mesh. Capacity outlives a crowd, so a grown size carries over to the next mesh until Reset.
struct CrowdState {
  std::vector<NavMeshAgent*> Agents; // enabled agents, in order of enabling
  dtCrowd* Crowd = nullptr;
  int Capacity = InitialCapacity;
};

// A function-local static is built on first use, so it is ready even for calls made during static
// initialisation.
CrowdState& C() {
  static CrowdState state;
  return state;
}

Vector3 ToVector(const float* v) { return Vector3(v[0], v[1], v[2]); }

// Counts registered agents, including those that are off the mesh.
void PublishCount() { RunStats::Set("agents", static_cast<int64_t>(C().Agents.size())); }

void Grow();

// Length from the agent through the crowd's cached corners; `end` tells whether the last corner
// is the end of the path.
float CornerLength(const dtCrowdAgent& ag, bool& end) {
  // Without cached corners the straight line to the corridor's target stands in for the path and
  // counts as its end.
  if (ag.ncorners == 0) {
    end = true;
    return glm::length(ToVector(ag.corridor.getTarget()) - ToVector(ag.npos));
  }
  // The crowd caches only the next few corners. Without the end flag the length covers just the
  // first part of the path, so callers must check end before treating it as the distance left.
  end = (ag.cornerFlags[ag.ncorners - 1] & DT_STRAIGHTPATH_END) != 0;
  float length = glm::length(ToVector(ag.cornerVerts) - ToVector(ag.npos));
  for (int i = 1; i < ag.ncorners; ++i)
    length += glm::length(ToVector(&ag.cornerVerts[i * 3]) - ToVector(&ag.cornerVerts[(i - 1) * 3]));
  return length;
}

// Builds the complete crowd parameters from the agent's public settings. ag is null during
// placement, when there is no path yet, so neither braking nor the final approach applies.
void FillParameters(const NavMeshAgent& agent, const dtCrowdAgent* ag, dtCrowdAgentParams& p) {
  const float radius = std::max(agent.Radius, 0.01f);
  p.radius = radius;
  p.height = std::max(agent.Height, 0.01f);
  p.maxAcceleration = std::max(agent.Acceleration, 0.0f);
  float speed = agent.IsStopped() ? 0.0f : std::max(agent.Speed, 0.0f);
  bool avoid = true;
  if (ag && speed > 0.0f && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
    bool end = false;
    const float left = CornerLength(*ag, end);
    if (end) {
      // Brake so as to come to rest at the stopping distance, at the agent's own deceleration.
      if (agent.StoppingDistance > ArriveDistance) {
        // From v * v = 2 * a * d: with acceleration 8, 3 units left and a stopping distance of 2,
        // one unit remains and the limit is sqrt(16) = 4.
        const float braking = std::sqrt(2.0f * std::max(p.maxAcceleration, 0.01f) *
                                        std::max(left - agent.StoppingDistance, 0.0f));
        speed = std::min(speed, std::max(braking, MinBrakingSpeed));
      }
      // The avoidance samples velocities too coarsely for the slow final approach, where it would
      // rather stand still; the last metres go straight (collisions still keep agents apart).
      if (left - std::max(agent.StoppingDistance, 0.0f) < FinalApproachRadii * radius) avoid = false;
    }
  }
  p.maxSpeed = speed;
  // Both ranges scale with the agent: a radius of 0.5 looks 6 units around for neighbours and
  // optimises the path over 15.
  p.collisionQueryRange = radius * 12.0f;
  p.pathOptimizationRange = radius * 30.0f;
  p.separationWeight = 0.0f;
  // Velocity sampling also needs a positive top speed.
  p.updateFlags = avoid && speed > 1e-3f ? BaseFlags
                                         : static_cast<unsigned char>(BaseFlags & ~DT_CROWD_OBSTACLE_AVOIDANCE);
  p.obstacleAvoidanceType = 0;
  p.queryFilterType = 0;
  p.userData = const_cast<NavMeshAgent*>(&agent);
}

// Compares the fields that FillParameters can change. The avoidance type and filter type are left
// out because they are set to 0 for every agent.
bool SameParameters(const dtCrowdAgentParams& a, const dtCrowdAgentParams& b) {
  return a.radius == b.radius && a.height == b.height && a.maxAcceleration == b.maxAcceleration &&
         a.maxSpeed == b.maxSpeed && a.collisionQueryRange == b.collisionQueryRange &&
         a.pathOptimizationRange == b.pathOptimizationRange && a.separationWeight == b.separationWeight &&
         a.updateFlags == b.updateFlags && a.userData == b.userData;
}

bool NearestOnMesh(const Vector3& point, dtPolyRef& ref, Vector3& nearest, bool destination = false) {
  dtNavMeshQuery* query = NavMesh::DetourQuery();
  ref = 0;
  if (!query) return false;
  const Vector3 extents = destination ? NavMesh::DestinationHalfExtents() : NavMesh::QueryHalfExtents();
  float found[3];
  // The search can succeed without finding a polygon in the box, so ref is tested as well. On
  // failure nearest keeps its old value.
  if (dtStatusFailed(query->findNearestPoly(&point.x, &extents.x, NavMesh::DetourFilter(), &ref, found)) || !ref)
    return false;
  nearest = ToVector(found);
  return true;
}

void WriteTransform(NavMeshAgent& agent, const Vector3& position) {
  Transform* t = agent.GetTransform();
  if (!t) return;
  // Writes only on a real difference, so an agent standing still does not touch its transform.
  if (t->Position() != position) t->SetPosition(position);
}

void Turn(NavMeshAgent& agent, const dtCrowdAgent& ag, float dt) {
  if (!agent.UpdateRotation) return;
  // The vertical speed is dropped, so an agent on a slope turns about the up axis and does not
  // tilt.
  const Vector3 heading(ag.vel[0], 0.0f, ag.vel[2]);
  if (glm::length(heading) < TurnSpeedThreshold) return;
  Transform* t = agent.GetTransform();
  const Quaternion current = t->Rotation();
  const Quaternion wanted = Quat::LookRotation(heading, Vec3::Up());
  // Turns by at most AngularSpeed * dt: a speed of 120 over 0.02 s allows 2.4.
  const Quaternion next = Quat::RotateTowards(current, wanted, std::max(agent.AngularSpeed, 0.0f) * dt);
  if (Quat::Angle(current, next) > 1e-4f) t->SetRotation(next);
}

// The initialiser runs at program start and hooks the update and the reset into the application;
// the bool exists only to trigger it.
[[maybe_unused]] const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Navigation, 0, [] { NavCrowd::Update(Time::DeltaTime()); });
  Application::RegisterResetHook(&NavCrowd::Reset);
  return true;
}();

} // namespace

void NavCrowd::Register(NavMeshAgent& agent) {
  CrowdState& c = C();
  if (agent._state.Registered) return;
  agent._state.Registered = true;
  // The agent has to be in the list before it is placed: if the crowd is full, Place rebuilds it
  // from this list. Without a crowd it simply waits here until AttachToMesh.
  c.Agents.push_back(&agent);
  PublishCount();
  if (Transform* t = agent.GetTransform()) Place(agent, t->Position());
}

void NavCrowd::Unregister(NavMeshAgent& agent) {
  CrowdState& c = C();
  if (!agent._state.Registered) return;
  if (c.Crowd && agent._state.CrowdIndex >= 0) c.Crowd->removeAgent(agent._state.CrowdIndex);
  std::erase(c.Agents, &agent);
  // Clears the destination and crowd index too, so an agent registered again starts without a
  // goal.
  agent._state = NavMeshAgent::State();
  PublishCount();
}

size_t NavCrowd::AgentCount() { return C().Agents.size(); }

void NavCrowd::DetachFromMesh() {
  CrowdState& c = C();
  // Only the crowd index is dropped, as it means nothing in another crowd. Destination and Moving
  // stay, and AttachToMesh uses them to resume the walk.
  for (NavMeshAgent* agent : c.Agents) agent->_state.CrowdIndex = -1;
  if (c.Crowd) dtFreeCrowd(c.Crowd);
  c.Crowd = nullptr;
}

void NavCrowd::AttachToMesh() {
  CrowdState& c = C();
  // Does nothing when a crowd already exists, so a rebuild must detach first.
  if (c.Crowd || !NavMesh::DetourMesh()) return;
  c.Crowd = dtAllocCrowd();
  if (!c.Crowd || !c.Crowd->init(c.Capacity, MaxAgentRadius, NavMesh::DetourMesh())) {
    Log::Error("Navigation: could not create the crowd of {} agents; agents stay off the mesh", c.Capacity);
    if (c.Crowd) dtFreeCrowd(c.Crowd);
    c.Crowd = nullptr;
    return;
  }
  // Medium-quality velocity sampling: smooth avoidance at a cost that suits dozens of agents.
  dtObstacleAvoidanceParams avoidance;
  // Starts from the crowd's own values so that just the four fields below differ. Set 0 is the one
  // FillParameters selects.
  std::memcpy(&avoidance, c.Crowd->getObstacleAvoidanceParams(0), sizeof(avoidance));
  avoidance.velBias = 0.5f;
  avoidance.adaptiveDivs = 5;
  avoidance.adaptiveRings = 2;
  avoidance.adaptiveDepth = 2;
  c.Crowd->setObstacleAvoidanceParams(0, &avoidance);

  // Iterates over a copy because Place can grow the crowd, which detaches and runs this function
  // again inside the loop.
  const std::vector<NavMeshAgent*> agents = c.Agents;
  for (NavMeshAgent* agent : agents) {
    if (agent->_state.CrowdIndex >= 0) continue; // placed while the crowd grew
    Transform* t = agent->GetTransform();
    // A new crowd knows no move targets, so an agent that was walking has to request its path
    // again.
    if (t && Place(*agent, t->Position()) && agent->_state.HasDestination && agent->_state.Moving) RequestMove(*agent);
  }
}

namespace {
void Grow() {
  CrowdState& c = C();
  NavCrowd::DetachFromMesh();
  // The new capacity applies only when a crowd is created, hence the detach before and the attach
  // after: 128 becomes 256, then 512.
  c.Capacity *= 2;
  NavCrowd::AttachToMesh();
}
} // namespace

bool NavCrowd::Place(NavMeshAgent& agent, const Vector3& position) {
  CrowdState& c = C();
  if (!c.Crowd) {
    Sync(agent);
    return false;
  }
  dtPolyRef ref = 0;
  Vector3 point;
  if (agent._state.CrowdIndex >= 0) {
    // The old slot is given up before the search, so a failed search leaves the agent off the mesh
    // and not at its former place.
    c.Crowd->removeAgent(agent._state.CrowdIndex);
    agent._state.CrowdIndex = -1;
  }
  if (!NearestOnMesh(position, ref, point)) {
    // Records the transform on failure too; otherwise Update would see the same move again and
    // retry on every frame.
    Sync(agent);
    return false;
  }
  dtCrowdAgentParams params{};
  FillParameters(agent, nullptr, params);
  int index = c.Crowd->addAgent(&point.x, &params);
  if (index < 0) {
    // The transform must hold the new point before growing, since the rebuild reads positions from
    // the transforms.
    WriteTransform(agent, point);
    Grow(); // places every registered agent again where its transform is, this one included
    // The nested placement has set the index if it succeeded, so the result is read from there.
    return agent._state.CrowdIndex >= 0;
  }
  agent._state.CrowdIndex = index;
  WriteTransform(agent, point);
  Sync(agent);
  return true;
}

bool NavCrowd::SnapToMesh(const Vector3& point, Vector3& nearest, bool destination) {
  dtPolyRef ref = 0;
  return NearestOnMesh(point, ref, nearest, destination);
}

bool NavCrowd::RequestMove(NavMeshAgent& agent) {
  CrowdState& c = C();
  if (!c.Crowd || agent._state.CrowdIndex < 0) return false;
  dtPolyRef ref = 0;
  Vector3 point;
  if (!NearestOnMesh(agent._state.Destination, ref, point, true)) return false;
  // The snapped point replaces the requested one, so Arrive later measures against a place the
  // agent can stand on.
  agent._state.Destination = point;
  agent._state.PathEnd = point;
  // This only queues the request. The path is found during later crowd updates, and IsPending
  // reports true meanwhile.
  if (!c.Crowd->requestMoveTarget(agent._state.CrowdIndex, ref, &point.x)) return false;
  agent._state.Moving = true;
  return true;
}

void NavCrowd::StopMoving(NavMeshAgent& agent) {
  CrowdState& c = C();
  // Cleared even when the agent is off the mesh, so a later AttachToMesh does not set it walking
  // again.
  agent._state.Moving = false;
  if (c.Crowd && agent._state.CrowdIndex >= 0) c.Crowd->resetMoveTarget(agent._state.CrowdIndex);
}

void NavCrowd::ApplyParameters(NavMeshAgent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag) return;
  dtCrowdAgentParams params = ag->params;
  // Passes the live crowd agent so that the speed can follow the distance left. The crowd is
  // updated only when a value differs.
  FillParameters(agent, ag, params);
  if (!SameParameters(params, ag->params)) C().Crowd->updateAgentParameters(agent._state.CrowdIndex, &params);
}

dtCrowdAgent* NavCrowd::CrowdAgent(const NavMeshAgent& agent) {
  CrowdState& c = C();
  if (!c.Crowd || agent._state.CrowdIndex < 0) return nullptr;
  dtCrowdAgent* ag = c.Crowd->getEditableAgent(agent._state.CrowdIndex);
  return ag && ag->active ? ag : nullptr;
}

bool NavCrowd::IsPending(const NavMeshAgent& agent) {
  // Covers the states between a request and a usable path; a valid or failed target is no longer
  // pending.
  const dtCrowdAgent* ag = CrowdAgent(agent);
  return ag && agent._state.Moving &&
         (ag->targetState == DT_CROWDAGENT_TARGET_REQUESTING ||
          ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
          ag->targetState == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH);
}

float NavCrowd::PathLength(const NavMeshAgent& agent) {
  dtCrowdAgent* ag = CrowdAgent(agent);
  if (!ag || ag->targetState != DT_CROWDAGENT_TARGET_VALID) return -1.0f;
  constexpr int MaxCorners = 32;
  float corners[MaxCorners * 3];
  unsigned char flags[MaxCorners];
  dtPolyRef polys[MaxCorners];
  // Asks the corridor for up to 32 corners instead of using the few that the crowd caches for
  // steering.
  const int count =
      ag->corridor.findCorners(corners, flags, polys, MaxCorners, NavMesh::DetourQuery(), NavMesh::DetourFilter());
  const Vector3 end = ToVector(ag->corridor.getTarget());
  Vector3 from = ToVector(ag->npos);
  float length = 0.0f;
  for (int i = 0; i < count; ++i) {
    const Vector3 corner = ToVector(&corners[i * 3]);
    length += glm::length(corner - from);
    from = corner;
  }
  // If the corners stop before the path does, the rest is taken as a straight line to the target,
  // so a long winding path may come out too short.
  if (count == 0 || !(flags[count - 1] & DT_STRAIGHTPATH_END)) length += glm::length(end - from);
  return length;
}

void NavCrowd::Update(float dt) {
  CrowdState& c = C();
  if (!c.Crowd || dt <= 0.0f) return;

  // Transforms moved by hand since the last update relocate their agents.
  for (size_t i = 0; i < c.Agents.size(); ++i) {
    NavMeshAgent& agent = *c.Agents[i];
    Transform* t = agent.GetTransform();
    if (t && t->Version() != agent._state.SyncedVersion) {
      const Vector3 position = t->Position();
      if (glm::length(position - agent._state.SyncedPosition) > MovedThreshold) {
        if (Place(agent, position) && agent._state.HasDestination && agent._state.Moving) RequestMove(agent);
        // Growing inside Place can fail to create a new crowd, and then there is nothing left to
        // step.
        if (!c.Crowd) return;
      } else {
        // The version changed but the position did not, as after a rotation; storing it skips the
        // distance check next time.
        agent._state.SyncedVersion = t->Version();
      }
    }
    // Needed on every update, because the braking speed depends on how much of the path is left.
    ApplyParameters(agent);
  }

  c.Crowd->update(dt, nullptr);

  for (size_t i = 0; i < c.Agents.size(); ++i) {
    NavMeshAgent& agent = *c.Agents[i];
    dtCrowdAgent* ag = CrowdAgent(agent);
    if (!ag) continue;
    if (agent._state.Moving && !agent.IsStopped() && ag->targetState == DT_CROWDAGENT_TARGET_VALID) {
      bool end = false;
      const float left = CornerLength(*ag, end);
      // The larger value decides: a stopping distance of 0 arrives within 0.05, one of 1.5 within
      // 1.5.
      if (end && left <= std::max(agent.StoppingDistance, ArriveDistance)) {
        // Has to precede WriteTransform, since arriving may still shift the agent's crowd
        // position.
        Arrive(agent, *ag);
        agent._state.Moving = false;
      }
    } else if (agent._state.Moving && ag->targetState == DT_CROWDAGENT_TARGET_FAILED) {
      // No path was found: the agent stops trying but keeps its stored destination.
      agent._state.Moving = false;
    }
    WriteTransform(agent, ToVector(ag->npos));
    Turn(agent, *ag, dt);
    // Must follow the writes above, or the next update would take the crowd's own movement for a
    // move by hand.
    Sync(agent);
  }
}

void NavCrowd::Arrive(NavMeshAgent& agent, dtCrowdAgent& ag) {
  const Vector3 end = ToVector(ag.corridor.getTarget());
  // A partial path ends short of the destination, so the real end point replaces the one
  // RequestMove assumed.
  agent._state.PathEnd = end;
  if (agent.StoppingDistance <= ArriveDistance) {
    // The last few centimetres, along the mesh surface so the agent cannot leave it.
    if (ag.corridor.movePosition(&end.x, NavMesh::DetourQuery(), NavMesh::DetourFilter()))
      std::memcpy(ag.npos, ag.corridor.getPos(), sizeof(ag.npos));
  }
  C().Crowd->resetMoveTarget(agent._state.CrowdIndex);
  // Clears the actual, adjusted and desired velocities so the agent does not coast on after its
  // target is gone.
  std::memset(ag.vel, 0, sizeof(ag.vel));
  std::memset(ag.nvel, 0, sizeof(ag.nvel));
  std::memset(ag.dvel, 0, sizeof(ag.dvel));
  // Only the destination itself counts, not the end of a path that falls short of it.
  if (glm::length(end - agent._state.Destination) <= 0.01f) RunStats::Add("agents_arrived");
}

void NavCrowd::Sync(NavMeshAgent& agent) {
  if (Transform* t = agent.GetTransform()) {
    agent._state.SyncedPosition = t->Position();
    agent._state.SyncedVersion = t->Version();
  }
}

void NavCrowd::Reset() {
  CrowdState& c = C();
  // Also clears Registered, so a later Unregister of these agents returns at once and does not
  // touch the crowd freed below.
  for (NavMeshAgent* agent : c.Agents) agent->_state = NavMeshAgent::State();
  c.Agents.clear();
  if (c.Crowd) dtFreeCrowd(c.Crowd);
  c.Crowd = nullptr;
  c.Capacity = InitialCapacity;
}

} // namespace Engine
