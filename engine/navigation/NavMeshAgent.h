#pragma once
// Walks its object over the navigation mesh: give it a destination and the crowd steers it there
// along a path, avoiding the other agents, accelerating, braking to a halt within StoppingDistance
// and turning towards its motion. The object's position is the agent's feet. Moving the object's
// transform by hand relocates the agent (like Warp).
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class NavMeshAgent : public Behaviour {
public:
  // Designer values; changes take effect at the next navigation update.
  float Speed = 3.5f;          // metres per second
  float AngularSpeed = 120.0f; // degrees per second, while UpdateRotation is on
  float Acceleration = 8.0f;   // metres per second squared
  float StoppingDistance = 0.0f;
  float Radius = 0.5f;
  float Height = 2.0f;
  bool UpdateRotation = true;

  // On the mesh: enabled and placed on the current scene's navigation mesh.
  bool IsOnNavMesh() const;

  // A stopped agent keeps its destination and path but brakes to a halt and stays there.
  bool IsStopped() const { return _stopped; }
  void SetIsStopped(bool stopped);

  // Sends the agent to the mesh point nearest to `target` (which may lie up to 3 m beside the
  // mesh). False (and nothing changes) when the agent is not on the mesh or no mesh point is near.
  bool SetDestination(const Vector3& target);
  // The destination on the mesh; the agent's own position when it has none.
  Vector3 Destination() const;
  // Forgets the destination; the agent brakes to a halt.
  void ResetPath();
  bool HasPath() const;
  // The crowd is still planning the path (RemainingDistance is then measured on the mesh directly).
  bool PathPending() const;

  // Metres left along the path to the destination (to where a partial path ends); 0 without a
  // destination, infinite when the agent has a destination but is not on the mesh.
  float RemainingDistance() const;

  Vector3 Velocity() const;
  // Replaces the current velocity; the agent then accelerates from it towards what its path asks.
  void SetVelocity(const Vector3& velocity);

  // Moves the agent to the mesh point nearest to `position`, dropping its path. False (and nothing
  // changes) when the agent is disabled or no mesh point lies near the position.
  bool Warp(const Vector3& position);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  friend class NavCrowd;

  // Run-time state; a copy of the component starts without any.
  struct State {
    State() = default;
    State(const State&) : State() {}
    State& operator=(const State&) = default;

    int CrowdIndex = -1;
    bool Registered = false;
    bool HasDestination = false;
    bool Moving = false; // a move request is active in the crowd (not yet arrived)
    Vector3 Destination{0.0f, 0.0f, 0.0f};
    Vector3 PathEnd{0.0f, 0.0f, 0.0f};        // where the walk ends: the destination or short of it
    Vector3 SyncedPosition{0.0f, 0.0f, 0.0f}; // where the navigation last put the transform
    uint64_t SyncedVersion = ~0ull;
    // The last destination asked for and its mesh point, on the mesh of that generation (game
    // code asks for the same place every step).
    Vector3 SnapTarget{0.0f, 0.0f, 0.0f};
    Vector3 SnapPoint{0.0f, 0.0f, 0.0f};
    unsigned long long SnapMesh = 0;
  };
  State _state;
  bool _stopped = false;
};

} // namespace Engine
