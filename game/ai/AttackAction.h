#pragma once
// Melee: lock the closest enemy within reach, keep it until it is half a unit beyond reach, turns
// friendly or neutral, or dies (then the next closest is taken in the same evaluation), and strike
// it every AttackInterval seconds while standing and facing it. The shared closest-enemy search
// lives here too.
#include "game/ai/AgentAction.h"

#include "engine/core/Object.h"

#include <memory>

namespace Engine {
class NavMeshAgent;
}
namespace Models {
class DestructibleModel;
class HumanModel;
} // namespace Models

namespace Game::AI {

class AttackAction : public AgentAction {
public:
  explicit AttackAction(Models::ModelBase* model);

  bool GetState() override;
  void Run() override;

  // The closest living enemy of `model` by the distance from the enemy's feet to the model; with
  // checkNavmesh only enemies from whose feet a complete navigation path leads to the model
  // count. Ties keep the earlier registry entry. closestDist stays at the largest float and
  // closestDestructibleModel at none when nothing qualifies.
  static void GetClosestEnemy(const Models::ModelBase* model, bool checkNavmesh, float& closestDist,
                              Models::DestructibleModel*& closestDestructibleModel);
  // The same among the enemies nearer than `within` alone (the search then stops there).
  static void GetClosestEnemyWithin(const Models::ModelBase* model, float within, float& closestDist,
                                    Models::DestructibleModel*& closestDestructibleModel);

  // The current target. Models live as long as the level's registry, and a plain pointer keeps two
  // units that lock each other from holding each other alive.
  Models::DestructibleModel* LockedModel = nullptr;
  // Seconds locked on the current target since the lock or the last strike.
  float HitCounter = 0.0f;
  // Reach for acquiring a target; a lock holds up to half a unit beyond it.
  float HitDistance = 1.5f;
  // Seconds between strikes (for the bow kinds: until the next shot is due).
  float AttackInterval = 1.25f;

protected:
  Models::HumanModel* Human() const { return _human; }
  Engine::NavMeshAgent* NavAgent() const { return _agent.Get(); }
  // Turns the unit along `direction` with the navigation agent's own turning held off.
  void Face(const Engine::Vector3& direction);

private:
  Models::HumanModel* _human = nullptr;
  Engine::Ref<Engine::NavMeshAgent> _agent;
};

} // namespace Game::AI
