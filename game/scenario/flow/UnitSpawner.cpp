/*
 * Turns a spawn point and a list of kinds into one placed unit, or a null pointer. The model is
 * taken from the pool first and positioned afterwards, since only the model tells whether it has a
 * navigation agent. A unit that finds no navigation surface is released again, so the caller
 * receives either a fully placed unit or nothing to clean up.
 */
#include "game/scenario/flow/UnitSpawner.h"

#include "game/ai/UnitNavigation.h"
#include "game/core/ModelBase.h"
#include "game/core/ViewBase.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/DestructibleView.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

namespace Game::Scenario::FlowElements {

std::shared_ptr<Models::ModelBase> UnitSpawner::Spawn(const std::vector<Pooling::PoolableType>& types,
                                                      const Engine::Transform* point,
                                                      const std::string& owner, bool& warned) {
  if (types.empty() || !point) return nullptr;
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance();
  if (!pool) return nullptr;
  // The upper bound is the list size, so Range has to exclude it for the index to stay valid. A
  // kind listed twice occupies two indices.
  const Pooling::PoolableType type =
      types[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(types.size())))];
  std::shared_ptr<Models::ModelBase> model = pool->GetModel(type, Models::Side::Red);
  if (!model || !model->View()) return nullptr;

  Engine::GameObject* object = model->View()->GetGameObject();
  if (Engine::NavMeshAgent* agent = AI::UnitNavigation::Agent(model.get())) {
    Engine::NavMeshHit hit;
    if (!Engine::NavMesh::SamplePosition(point->Position(), SearchRadius, hit)) {
      // `warned` belongs to the caller and outlives this call: later failures still release the
      // unit, but without another message.
      if (!warned) {
        warned = true;
        Engine::Log::Warning(
            "{}: no navigation surface within {} units of spawn point \"{}\"; the unit goes back "
            "to the pool",
            owner, SearchRadius, point->GetGameObject()->Name);
      }
      model->Release();
      return nullptr;
    }
    // The sampled point is used, not the spawn point, which may lie up to SearchRadius away from
    // the surface.
    agent->Warp(hit.Position);
    // A soldier back from the pool keeps the halt its fall left on its navigation; a move order
    // given now (a door's walk out) would be dropped at its first thought. It starts as a new one.
    AI::UnitNavigation::Resume(agent);
  } else {
    object->GetTransform()->SetPosition(point->Position());
  }
  // Both branches set only the position; the facing comes from the spawn point in either case.
  object->GetTransform()->SetRotation(point->Rotation());
  if (auto* view = dynamic_cast<Views::DestructibleView*>(model->View())) view->SetIndicatorState(true);
  return model;
}

} // namespace Game::Scenario::FlowElements
