#pragma once
// The points patrols walk between: the world positions of every object below the holder (children,
// grandchildren, ..., in hierarchy order), taken once when the holder wakes.
#include "engine/core/Component.h"
#include "engine/math/Vector.h"

#include <vector>

namespace Game::AI {

class WaypointHolder : public Engine::Behaviour {
public:
  std::vector<Engine::Vector3> Waypoints;

  WaypointHolder() = default;
  WaypointHolder(const WaypointHolder& other) : Behaviour(other), Waypoints(other.Waypoints) {}
  ~WaypointHolder() override;

  // The first holder that has woken, lives and stands in an active object: the one every patrol
  // walks (found without searching the scene each time a patrol is made).
  static WaypointHolder* First();

  void Awake() override;
  void OnDestroy() override;
  // Fills Waypoints from the hierarchy below the holder, replacing what was there.
  void CollectWaypoints();
};

} // namespace Game::AI
