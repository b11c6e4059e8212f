#pragma once
// One entry of a hit zone's damage table: how much an arrow of one kind takes off here.
#include "game/core/pooling/PoolableType.h"

namespace ViewHelpers {

struct DamageMaskItem {
  Game::Pooling::PoolableType Arrow = Game::Pooling::PoolableType::None;
  int Damage = 0;
};

} // namespace ViewHelpers
