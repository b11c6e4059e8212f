#pragma once

#include "game/services/Reflection.h"

#include <cstdint>
#include <vector>

namespace Utils::Data {

// Arrows the player starts a level with.
struct ScenarioInventory {
  std::int32_t Standart = 0;
  std::int32_t Heavy = 0;
  std::int32_t Fire = 0;

  static constexpr const char* TypeName = "ScenarioInventory";
  static constexpr auto Fields() {
    using R = ScenarioInventory;
    return std::make_tuple(Field("Standart", &R::Standart), Field("Heavy", &R::Heavy),
                           Field("Fire", &R::Fire));
  }
};

// Designer table of starting arrows, one entry per level in level-index order
// (resource "ScenarioInventories").
struct ScenarioInventories {
  std::vector<ScenarioInventory> Inventories;

  static constexpr const char* TypeName = "ScenarioInventories";
  static constexpr auto Fields() {
    return std::make_tuple(Field("Inventories", &ScenarioInventories::Inventories));
  }
};

} // namespace Utils::Data
