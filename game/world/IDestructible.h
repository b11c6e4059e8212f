#pragma once
// Anything an arrow can damage: the arrow hands over where it struck, its arrow type and shooter.
#include "engine/math/Vector.h"

#include <memory>

namespace Items {
class Arrow;
}
namespace Models {
class Entity;
}

namespace ViewHelpers {

class IDestructible {
public:
  virtual ~IDestructible() = default;
  virtual void TakeDamage(const Engine::Vector3& position, const Items::Arrow* arrow,
                          const std::shared_ptr<Models::Entity>& owner) = 0;
};

} // namespace ViewHelpers
