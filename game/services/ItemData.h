#pragma once

#include "game/services/Reflection.h"

#include <cstdint>
#include <string>

namespace Utils::Data {

// The stored form of a counted item in the profile's item list. The list is kept for later use;
// nothing in the game adds to it yet.
struct ItemData {
  std::string Name;
  std::int32_t Amount = 0;
  std::int32_t SortPriority = 0;

  bool operator==(const ItemData&) const = default;

  static constexpr const char* TypeName = "Item";
  static constexpr auto Fields() {
    using R = ItemData;
    return std::make_tuple(Field("Name", &R::Name), Field("Amount", &R::Amount),
                           Field("SortPriority", &R::SortPriority));
  }
};

} // namespace Utils::Data
