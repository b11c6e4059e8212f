/*
 * Gives each pooled kind its text name in two forms: a lookup from value to string, and a
 * reflected enumeration that pairs names with values. Both lists cover the same 36 kinds as the
 * enumeration, so a new kind has to be added in all three places. The lookup goes by position
 * alone, while the reflected list states each value and does not depend on order.
 */
#include "game/core/pooling/PoolableType.h"

#include "engine/assets/Reflect.h"

namespace Game::Pooling {

const char* PoolableTypeName(PoolableType type) {
  // Indexed by the numeric value, so the order must follow the enumeration without gaps: FireArrow
  // is 24 and its name stands at index 24. A name inserted in the middle would shift the later
  // ones.
  static constexpr const char* names[] = {
      "None",
      "Paladin",
      "Bench",
      "Vase",
      "StandartArrow",
      "PaladinSimplified",
      "Gate",
      "ArcheryTarget",
      "PotteryVaseLarge",
      "PotteryVaseSlim",
      "DummyTarget",
      "Assassin",
      "Patrol",
      "Player",
      "WoodenFloor",
      "HeavyArrow",
      "DestructableGate",
      "ExplosiveBarrel",
      "Chapter2Boss",
      "Ranger",
      "RangerPatrol",
      "Chapter3Boss",
      "Statue",
      "PaladinArmored",
      "FireArrow",
      "RangerTraining",
      "ChefTent",
      "ExplosiveBarrelSingle",
      "Princess",
      "Chapter4Boss",
      "RangerWatchman",
      "TrainingArrow",
      "GuardSelcuqs",
      "RangerPatrolWatchman",
      "InfantrySelcuqs",
      "RangerSelcuqs",
  };
  // The signed index lets one test catch both ends: -1 and 36 give the empty string, 35 gives
  // "RangerSelcuqs". The result points to static text, so callers must not free it.
  const auto index = static_cast<std::int32_t>(type);
  return index >= 0 && index < static_cast<std::int32_t>(std::size(names)) ? names[index] : "";
}

} // namespace Game::Pooling

using Game::Pooling::PoolableType;
// The order is free here but the spelling is not: data that stores a kind by its old name would no
// longer match.
QUIVER_ENUM(PoolableType, "Game.Pooling.PoolableType", {"None", PoolableType::None},
            {"Paladin", PoolableType::Paladin}, {"Bench", PoolableType::Bench}, {"Vase", PoolableType::Vase},
            {"StandartArrow", PoolableType::StandartArrow},
            {"PaladinSimplified", PoolableType::PaladinSimplified}, {"Gate", PoolableType::Gate},
            {"ArcheryTarget", PoolableType::ArcheryTarget},
            {"PotteryVaseLarge", PoolableType::PotteryVaseLarge},
            {"PotteryVaseSlim", PoolableType::PotteryVaseSlim}, {"DummyTarget", PoolableType::DummyTarget},
            {"Assassin", PoolableType::Assassin}, {"Patrol", PoolableType::Patrol},
            {"Player", PoolableType::Player}, {"WoodenFloor", PoolableType::WoodenFloor},
            {"HeavyArrow", PoolableType::HeavyArrow}, {"DestructableGate", PoolableType::DestructableGate},
            {"ExplosiveBarrel", PoolableType::ExplosiveBarrel}, {"Chapter2Boss", PoolableType::Chapter2Boss},
            {"Ranger", PoolableType::Ranger}, {"RangerPatrol", PoolableType::RangerPatrol},
            {"Chapter3Boss", PoolableType::Chapter3Boss}, {"Statue", PoolableType::Statue},
            {"PaladinArmored", PoolableType::PaladinArmored}, {"FireArrow", PoolableType::FireArrow},
            {"RangerTraining", PoolableType::RangerTraining}, {"ChefTent", PoolableType::ChefTent},
            {"ExplosiveBarrelSingle", PoolableType::ExplosiveBarrelSingle},
            {"Princess", PoolableType::Princess}, {"Chapter4Boss", PoolableType::Chapter4Boss},
            {"RangerWatchman", PoolableType::RangerWatchman}, {"TrainingArrow", PoolableType::TrainingArrow},
            {"GuardSelcuqs", PoolableType::GuardSelcuqs},
            {"RangerPatrolWatchman", PoolableType::RangerPatrolWatchman},
            {"InfantrySelcuqs", PoolableType::InfantrySelcuqs},
            {"RangerSelcuqs", PoolableType::RangerSelcuqs});
