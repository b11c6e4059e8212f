/*
 * Ties an arrow's name to its pooled kind by searching the names of the enumeration.
 */
#include "game/combat/items/Arrow.h"

namespace Items {

namespace Pooling = Game::Pooling;

// KindOf must read the base's Name, which is already set; the parameter has been moved from.
Arrow::Arrow(std::string name, int amount, int sortPriority)
    : Item(std::move(name), amount, sortPriority), PoolableType(KindOf(Name)) {}

bool Arrow::Equals(const Item* other) const {
  auto* arrow = dynamic_cast<const Arrow*>(other);
  return arrow && arrow->Name == Name && arrow->PoolableType == PoolableType;
}

Pooling::PoolableType Arrow::KindOf(const std::string& name) {
  for (int v = 1;; ++v) {
    const char* kind = Pooling::PoolableTypeName(static_cast<Pooling::PoolableType>(v));
    // The first unnamed value ends the search, so named kinds must run from 1 without gaps.
    if (!kind || !*kind) return Pooling::PoolableType::None;
    if (name == kind) return static_cast<Pooling::PoolableType>(v);
  }
}

} // namespace Items
