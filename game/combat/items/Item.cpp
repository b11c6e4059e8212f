#include "game/combat/items/Item.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"

namespace Items {

bool Item::Equals(const Item* other) const { return other && other->Name == Name; }

int Item::CompareTo(const Item* other) const {
  if (!other) return 1;
  return SortPriority < other->SortPriority ? -1 : (SortPriority > other->SortPriority ? 1 : 0);
}

void Item::Use() {
  // The holder may drop its last reference to this item while being told it is spent.
  std::shared_ptr<Item> self = weak_from_this().lock();
  Amount.Value(Amount.Value() - 1);
  if (Amount.Value() <= 0 && OnSpent) {
    auto onSpent = OnSpent;
    onSpent(self);
  }
  Game::Core::ArrowUsedEvent used;
  used.ArrowType = Name;
  Game::Core::MessageBus::Publish(used);
}

} // namespace Items
