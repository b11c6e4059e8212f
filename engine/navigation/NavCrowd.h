#pragma once
// Engine internals of the navigation agents: the registry of enabled agents and the Detour crowd
// that steers them over the current mesh, advanced once per frame on the scaled delta.
#include "engine/math/Vector.h"

#include <cstddef>

struct dtCrowdAgent;

namespace Engine {

class NavMeshAgent;

class NavCrowd {
public:
  static void Register(NavMeshAgent& agent);
  static void Unregister(NavMeshAgent& agent);
  static size_t AgentCount();

  // Around a change of mesh: agents leave the old crowd, then join a crowd on the new mesh at
  // their current positions, keeping their destinations.
  static void DetachFromMesh();
  static void AttachToMesh();

  // Puts the agent on the mesh point nearest to position (leaving its old place in the crowd) and
  // moves its transform there. False when no mesh point is near; the agent is then off the mesh.
  static bool Place(NavMeshAgent& agent, const Vector3& position);
  // The mesh point nearest to `point` within the agents' placement reach (or a destination's).
  static bool SnapToMesh(const Vector3& point, Vector3& nearest, bool destination = false);
  // Sends an agent that is on the mesh towards its stored destination.
  static bool RequestMove(NavMeshAgent& agent);
  static void StopMoving(NavMeshAgent& agent);
  // Pushes speed, acceleration, size and the stopped state into the crowd.
  static void ApplyParameters(NavMeshAgent& agent);
  // Path length from the agent to the end of its path; negative while unknown.
  static float PathLength(const NavMeshAgent& agent);

  static dtCrowdAgent* CrowdAgent(const NavMeshAgent& agent);
  static bool IsPending(const NavMeshAgent& agent);

  // The frame system.
  static void Update(float deltaTime);
  static void Reset();

private:
  static void Arrive(NavMeshAgent& agent, dtCrowdAgent& crowdAgent);
  // Remembers where the transform is, to notice moves by hand.
  static void Sync(NavMeshAgent& agent);
};

} // namespace Engine
