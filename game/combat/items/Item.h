#pragma once
// A counted thing the player carries (arrows). Using one takes one off; when that leaves none,
// OnSpent tells the holder (the player's inventory drops it).
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <memory>
#include <string>

namespace Items {

class Item : public std::enable_shared_from_this<Item> {
public:
  Item(std::string name, int amount, int sortPriority)
      : Name(std::move(name)), Amount(amount), SortPriority(sortPriority) {}
  Item(const Item&) = delete;
  Item& operator=(const Item&) = delete;
  virtual ~Item() = default;

  std::string Name;
  Engine::ReactiveProperty<int> Amount;
  // Called when a use leaves Amount at 0 or less.
  std::function<void(const std::shared_ptr<Item>&)> OnSpent;
  int SortPriority = 0;

  // Same kind of item: another Item with the same Name.
  virtual bool Equals(const Item* other) const;
  // 1 against none, else the order of the priorities (smaller first): -1, 0 or 1.
  virtual int CompareTo(const Item* other) const;
  // Spends one: an item that starts at 0 is still usable once.
  virtual void Use();
};

} // namespace Items
