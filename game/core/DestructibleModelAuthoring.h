#pragma once
// A marker for a destructible thing that also carries the health its model is to start with.
#include "game/core/ModelAuthoring.h"

namespace Game::Core {

class DestructibleModelAuthoring : public ModelAuthoring {
public:
  float Health = 0.0f;
};

} // namespace Game::Core
