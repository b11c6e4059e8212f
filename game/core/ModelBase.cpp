/*
 * Moves a model between resting and in use, and ties it to its view. Allocate and Release switch
 * the in-use flag together with the view object's active state, and both tolerate a model without
 * a view.
 */
#include "game/core/ModelBase.h"

#include "game/core/ViewBase.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Models {

void ModelBase::Allocate() {
  SetIsInUse(true);
  if (Views::ViewBase* view = View()) view->GetGameObject()->SetActive(true);
}

void ModelBase::Release() {
  Reset();
  SetIsInUse(false);
}

void ModelBase::Reset() {
  if (Views::ViewBase* view = View()) view->GetGameObject()->SetActive(false);
  Side.Value(Models::Side::Neutral);
}

void ModelBase::Init(Views::ViewBase* view) {
  if (!view) return;
  _view = view;
  // The lock gives nothing unless a shared pointer already owns the model, so Init cannot work
  // from a constructor or on a stack object.
  std::shared_ptr<Entity> self = weak_from_this().lock();
  if (!self) {
    // A view keeps its model alive through a shared pointer, so a model must be owned by one.
    Engine::Log::Error("Model {} is not owned by a shared pointer; its view is left unbound", ID);
    return;
  }
  view->Bind(std::move(self));
}

Engine::Transform* ModelBase::Transform() const {
  Views::ViewBase* view = View();
  return view ? view->GetTransform() : nullptr;
}

} // namespace Models

QUIVER_TYPE(Models::ModelBase, "Models.ModelBase") { type.Base<Models::Entity>(); }
