#pragma once
// The one launch path of an arrow: take an arrow model of the arrow's kind from the pool, put it on
// a side with its owner, place it at the launch point looking along the shot, spend one arrow and
// push it. The player's bow and the sample scenes use it; a ranged soldier's shot does too.
#include "game/core/Side.h"

#include "engine/math/Vector.h"

#include <memory>

namespace Items {
class Arrow;
}
namespace Models {
class ArrowModel;
class Entity;
} // namespace Models

namespace Game::Arrow {

class ArrowLauncher {
public:
  // None when the pool yields no arrow model with an arrow view for the kind: the shot is
  // skipped, nothing is spent, and one error line per kind says so. Without a physics body the
  // arrow is placed but gets no push.
  static std::shared_ptr<Models::ArrowModel> Launch(const std::shared_ptr<Items::Arrow>& arrow,
                                                    const std::shared_ptr<Models::Entity>& owner,
                                                    Models::Side side, const Engine::Vector3& origin,
                                                    const Engine::Vector3& forward, float force,
                                                    bool spend = true);
};

} // namespace Game::Arrow
