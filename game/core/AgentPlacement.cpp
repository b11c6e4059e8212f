/*
 * Positions an object through its navigation agent, with the transform as the fallback.
 */
#include "game/core/AgentPlacement.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Game::Core {

void AgentPlacement::Place(Engine::GameObject* object, const Engine::Vector3& position) {
  if (!object) return;
  // A refused Warp falls through, so the object is still moved.
  if (auto* agent = object->GetComponent<Engine::NavMeshAgent>(); agent && agent->Warp(position)) return;
  object->GetTransform()->SetPosition(position);
}

} // namespace Game::Core
