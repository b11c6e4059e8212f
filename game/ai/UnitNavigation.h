#pragma once
// Small navigation helpers the agents and actions share: finding a unit's navigation agent and
// bringing it to a halt.
namespace Engine {
class NavMeshAgent;
}
namespace Models {
class ModelBase;
}

namespace Game::AI {

class UnitNavigation {
public:
  // The navigation agent on the unit's view object, or none.
  static Engine::NavMeshAgent* Agent(const Models::ModelBase* model);
  // Stopped flag on and velocity zero; nothing for a missing agent or one off the mesh.
  static void Halt(Engine::NavMeshAgent* agent);
  // Stopped flag off when the agent is on the mesh.
  static void Resume(Engine::NavMeshAgent* agent);
};

} // namespace Game::AI
