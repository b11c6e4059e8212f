#pragma once
// A marker for a destructible thing that may carry the health its model is to start with. A
// health above 0 replaces the view template's maximum for this marker's model; 0 (the default)
// keeps the template's.
#include "game/core/ModelAuthoring.h"

namespace Game::Core {

class DestructibleModelAuthoring : public ModelAuthoring {
public:
  float Health = 0.0f;

  // The side, then the marker's health as the model's maximum and current health.
  void PostConvert(const std::shared_ptr<Models::ModelBase>& model) override;
};

} // namespace Game::Core
