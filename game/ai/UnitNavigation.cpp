/*
 * Looks up a unit's navigation agent through its view and switches its movement off or on, passing
 * over agents that are not on the mesh.
 */
#include "game/ai/UnitNavigation.h"

#include "game/core/ModelBase.h"
#include "game/core/ViewBase.h"

#include "engine/core/GameObject.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Game::AI {

Engine::NavMeshAgent* UnitNavigation::Agent(const Models::ModelBase* model) {
  Views::ViewBase* view = model ? model->View() : nullptr;
  return view ? view->GetGameObject()->GetComponent<Engine::NavMeshAgent>() : nullptr;
}

void UnitNavigation::Halt(Engine::NavMeshAgent* agent) {
  if (!agent || !agent->IsOnNavMesh()) return;
  agent->SetIsStopped(true);
  // Zeroed besides the flag, so that speed already gained does not carry the unit on.
  agent->SetVelocity(Engine::Vector3(0.0f));
}

void UnitNavigation::Resume(Engine::NavMeshAgent* agent) {
  if (agent && agent->IsOnNavMesh()) agent->SetIsStopped(false);
}

} // namespace Game::AI
