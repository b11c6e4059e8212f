#pragma once

#include <cstdint>

namespace Utils::Data {

// Graphics level of the settings; the screen manager maps it to frame rate, resolution and
// texture size.
enum class GraphicsQuality : std::int32_t {
  Low = 0,
  Medium = 1,
  High = 2,
};

} // namespace Utils::Data
