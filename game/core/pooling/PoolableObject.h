#pragma once
// One record of the pool table (a data asset under "PoolableObjects"): which model class and which
// view template make instances of a pooled kind.
#include "game/core/pooling/PoolableType.h"

#include <string>

namespace Game::Pooling {

struct PoolableObject {
  Pooling::PoolableType PoolableType = Pooling::PoolableType::None;
  // Qualified model class name, e.g. "Models.HumanModel".
  std::string ModelType;
  // Template name under "Views/"; empty means the model class's default template.
  std::string VariantName;
};

} // namespace Game::Pooling
