#pragma once
// Base of every view: the component on the root of a view object that presents one model. A view
// object carries exactly one, which is how a model is found from its view.
#include "engine/core/Component.h"

#include <memory>

namespace Models {
class Entity;
}

namespace Views {

class ViewBase : public Engine::Behaviour {
public:
  // Called once by the model's Init; subclasses subscribe to their model here. The view may keep
  // the model: models outlive nothing that shows them.
  virtual void Bind(std::shared_ptr<Models::Entity> entity);
};

} // namespace Views
