/*
 * Keeps a list of woken holders in wake order and flattens the hierarchy below each into
 * positions. Awake enters a holder; OnDestroy and the destructor both remove it, so First meets no
 * dangling pointer.
 */
#include "game/ai/WaypointHolder.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

namespace Game::AI {

namespace {

// Depth first, each object before its children: A with child A1, then B, gives A, A1, B.
void Collect(const Engine::Transform* parent, std::vector<Engine::Vector3>& points) {
  for (const Engine::Transform* child : parent->Children()) {
    points.push_back(child->Position());
    Collect(child, points);
  }
}

std::vector<WaypointHolder*>& Awakened() {
  static std::vector<WaypointHolder*> holders;
  return holders;
}

} // namespace

WaypointHolder::~WaypointHolder() { std::erase(Awakened(), this); }

WaypointHolder* WaypointHolder::First() {
  for (WaypointHolder* holder : Awakened())
    if (!holder->IsBeingDestroyed() && holder->GetGameObject()->ActiveInHierarchy()) return holder;
  return nullptr;
}

void WaypointHolder::Awake() {
  // Erasing first keeps a repeated Awake from listing the holder twice.
  std::erase(Awakened(), this);
  Awakened().push_back(this);
  CollectWaypoints();
}

void WaypointHolder::OnDestroy() { std::erase(Awakened(), this); }

void WaypointHolder::CollectWaypoints() {
  Waypoints.clear();
  Collect(GetTransform(), Waypoints);
}

} // namespace Game::AI

QUIVER_TYPE(Game::AI::WaypointHolder, "Game.AI.WaypointHolder") { type.Base<Engine::Behaviour>(); }
