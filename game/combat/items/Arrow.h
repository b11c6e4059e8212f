#pragma once
// An arrow type as a counted item: "StandartArrow", "FireArrow" or "HeavyArrow". Its pooled kind
// is the enumeration value of the same name, so the bow knows which arrow body to launch.
#include "game/combat/items/Item.h"
#include "game/core/pooling/PoolableType.h"

namespace Items {

class Arrow : public Item {
public:
  // The kind is looked up from the name; None when no pooled kind has that name.
  Arrow(std::string name, int amount, int sortPriority);

  Game::Pooling::PoolableType PoolableType = Game::Pooling::PoolableType::None;

  // Another Arrow with the same name and kind.
  bool Equals(const Item* other) const override;

  // The pooled kind named exactly so; None otherwise.
  static Game::Pooling::PoolableType KindOf(const std::string& name);
};

} // namespace Items
