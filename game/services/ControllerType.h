#pragma once

#include <cstdint>

namespace Utils::Data {

// How the player aims: by swiping the screen or with the on-screen joystick.
enum class ControllerType : std::int32_t {
  Swipe = 0,
  Joystick = 1,
};

} // namespace Utils::Data
