#pragma once
// The faction of a model. Only damage to Red models earns score; resting pooled models are Neutral.
#include <cstdint>

namespace Models {

enum class Side : std::int32_t {
  Neutral = 0,
  Blue = 1, // the player's side
  Red = 2,  // enemies
};

} // namespace Models
