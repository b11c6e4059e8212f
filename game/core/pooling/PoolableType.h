#pragma once
// The pooled kinds. The arrow kinds (StandartArrow, FireArrow, HeavyArrow, TrainingArrow) are also
// the values arrows carry to tell their kind. The spellings are the kinds' names in level data.
#include <cstdint>

namespace Game::Pooling {

enum class PoolableType : std::int32_t {
  None = 0,
  Paladin = 1,
  Bench = 2,
  Vase = 3,
  StandartArrow = 4,
  PaladinSimplified = 5,
  Gate = 6,
  ArcheryTarget = 7,
  PotteryVaseLarge = 8,
  PotteryVaseSlim = 9,
  DummyTarget = 10,
  Assassin = 11,
  Patrol = 12,
  Player = 13,
  WoodenFloor = 14,
  HeavyArrow = 15,
  DestructableGate = 16,
  ExplosiveBarrel = 17,
  Chapter2Boss = 18,
  Ranger = 19,
  RangerPatrol = 20,
  Chapter3Boss = 21,
  Statue = 22,
  PaladinArmored = 23,
  FireArrow = 24,
  RangerTraining = 25,
  ChefTent = 26,
  ExplosiveBarrelSingle = 27,
  Princess = 28,
  Chapter4Boss = 29,
  RangerWatchman = 30,
  TrainingArrow = 31,
  GuardSelcuqs = 32,
  RangerPatrolWatchman = 33,
  InfantrySelcuqs = 34,
  RangerSelcuqs = 35,
};

// The kind's name ("FireArrow"); empty for a value outside the enumeration.
const char* PoolableTypeName(PoolableType type);

} // namespace Game::Pooling
