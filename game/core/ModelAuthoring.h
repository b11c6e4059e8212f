#pragma once
// A marker placed by the level designer: names a pooled kind and a side and stands where the
// thing is to appear. At the level start the game core converts it into a model from the pool;
// scenario steps that reference the marker learn their model through OnConvert.
#include "game/core/Side.h"
#include "game/core/pooling/PoolableType.h"

#include "engine/core/Component.h"
#include "engine/rx/Subject.h"

#include <memory>

namespace Models {
class ModelBase;
}

namespace Game::Core {

class ModelAuthoring : public Engine::Behaviour {
public:
  ModelAuthoring() = default;
  // A copy keeps the designer values; its OnConvert starts without handlers.
  ModelAuthoring(const ModelAuthoring& other)
      : Behaviour(other), Side(other.Side), PoolableType(other.PoolableType) {}

  Models::Side Side = Models::Side::Neutral;
  Pooling::PoolableType PoolableType = Pooling::PoolableType::None;
  // Raised once, during the level start, with the model this marker became.
  Engine::Subject<std::shared_ptr<Models::ModelBase>> OnConvert;

  // Takes a model from the pool and sets it where the marker stands. A marker whose kind the pool
  // cannot give stays unconverted. The marker itself is only read.
  void Convert();

  // Applies the marker's own values to its model after it has been placed: the side here.
  virtual void PostConvert(const std::shared_ptr<Models::ModelBase>& model);
};

} // namespace Game::Core
