/*
 * Flattens the hierarchy below the holder into a list of positions for patrols to pick from.
 */
#include "game/ai/WaypointHolder.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

namespace Game::AI {

namespace {

// Depth first: a child comes before its own children, and the holder itself is left out.
void Collect(const Engine::Transform* parent, std::vector<Engine::Vector3>& points) {
  for (const Engine::Transform* child : parent->Children()) {
    points.push_back(child->Position());
    Collect(child, points);
  }
}

} // namespace

void WaypointHolder::Awake() { CollectWaypoints(); }

void WaypointHolder::CollectWaypoints() {
  // Positions are copied, so objects moved later count only after another call.
  Waypoints.clear();
  Collect(GetTransform(), Waypoints);
}

} // namespace Game::AI

QUIVER_TYPE(Game::AI::WaypointHolder, "Game.AI.WaypointHolder") { type.Base<Engine::Behaviour>(); }
