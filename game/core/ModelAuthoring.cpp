/*
 * Turns a level marker into a live pooled model. Convert takes a model of the marker's kind from
 * the pool, moves its view object to the marker, lets PostConvert apply the marker's own values
 * and then announces the model through OnConvert. That order matters: handlers of OnConvert may
 * rely on the position, rotation and side being final.
 */
#include "game/core/ModelAuthoring.h"

#include "game/core/AgentPlacement.h"
#include "game/core/ModelBase.h"
#include "game/core/ViewBase.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"

namespace Game::Core {

void ModelAuthoring::Convert() {
  Pooling::PoolManager* pool = Pooling::PoolManager::Instance();
  if (!pool) return;
  // GetModel already marks the model in use and activates its view, so the view is live before it
  // is moved.
  std::shared_ptr<Models::ModelBase> model = pool->GetModel(PoolableType, Side);
  if (!model || !model->View()) return;

  Engine::GameObject* object = model->View()->GetGameObject();
  const Engine::Transform* marker = GetTransform();
  AgentPlacement::Place(object, marker->Position());
  object->GetTransform()->SetRotation(marker->Rotation());
  // Lets a marker override what its model took from the view template (a destructible marker's
  // health) before anyone hears of the model.
  PostConvert(model);
  if (object->GetComponent<Views::ViewBase>()) OnConvert.OnNext(model);
}

void ModelAuthoring::PostConvert(const std::shared_ptr<Models::ModelBase>& model) {
  if (model) model->Side.Value(Side);
}

} // namespace Game::Core

QUIVER_TYPE(Game::Core::ModelAuthoring, "Game.Core.ModelAuthoring") {
  type.Base<Engine::Behaviour>();
  type.Field("Side", &Game::Core::ModelAuthoring::Side);
  type.Field("PoolableType", &Game::Core::ModelAuthoring::PoolableType);
}
