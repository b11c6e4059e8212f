/*
 * Turns a shot request into a flying arrow in two stages. Everything that can fail, from a null
 * arrow to a pooled model without an arrow view, is settled first and returns null. Only then are
 * owner, arrow, pose and velocity written, so a failed shot changes no arrow state.
 */
#include "game/combat/ArrowLauncher.h"

#include "game/combat/ArrowModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/ArrowView.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Rigidbody.h"

#include <glm/geometric.hpp>

#include <set>

namespace Game::Arrow {

namespace {
// Once per arrow name: a pool that runs dry stays dry for the level.
void ReportDryPool(const std::string& name) {
  static std::set<std::string> reported;
  // The insert reports false for a name already in the set, so repeats stay silent.
  if (!reported.insert(name).second) return;
  Engine::Log::Error("No arrow of kind \"{}\" to launch; the shot is skipped", name);
}
} // namespace

std::shared_ptr<Models::ArrowModel> ArrowLauncher::Launch(const std::shared_ptr<Items::Arrow>& arrow,
                                                          const std::shared_ptr<Models::Entity>& owner,
                                                          Models::Side side, const Engine::Vector3& origin,
                                                          const Engine::Vector3& forward, float force,
                                                          bool spend) {
  if (!arrow) return nullptr;
  auto* pool = Pooling::PoolManager::Instance();
  // A missing pool or a kind of None gives null here and ends in the same skip as a dry pool.
  std::shared_ptr<Models::ModelBase> taken = pool && arrow->PoolableType != Pooling::PoolableType::None
                                                 ? pool->GetModel(arrow->PoolableType, side)
                                                 : nullptr;
  Models::ArrowModel* arrowModel = taken ? taken->AsArrow() : nullptr;
  // Shares ownership with the pooled model while pointing at its arrow part.
  auto model = arrowModel ? std::shared_ptr<Models::ArrowModel>(taken, arrowModel) : nullptr;
  Views::ArrowView* view = model ? model->ArrowView() : nullptr;
  if (!view) {
    // Something that is no arrow came out: give it back untouched.
    if (taken) taken->Release();
    ReportDryPool(arrow->Name);
    return nullptr;
  }
  // ArrowModel::Allocate clears Owner, so it is set only once the model is out of the pool.
  model->Owner = owner;
  view->Arrow = arrow;
  // A zero vector cannot be normalized, so it falls back to +Z. With unit length, force alone sets
  // the push: (0,0,5) and (0,0,1) launch alike.
  const Engine::Vector3 along =
      glm::length(forward) > 0.0f ? glm::normalize(forward) : Engine::Vector3(0, 0, 1);
  view->GetTransform()->SetPositionAndRotation(origin, Engine::Quat::LookRotation(along));
  view->OnLaunch();
  if (spend) arrow->Use();
  if (Engine::Rigidbody* body = model->Body()) {
    body->Velocity = Engine::Vector3(0.0f);
    body->AddForce(along * force, Engine::ForceMode::Impulse);
  }
  return model;
}

} // namespace Game::Arrow
