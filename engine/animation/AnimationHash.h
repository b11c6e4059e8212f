#pragma once
// The integer id of an animation state or parameter name (a CRC-32 of its text), so that hot code
// can look names up without comparing strings.
#include <string_view>

namespace Engine {

int AnimationHash(std::string_view name);

} // namespace Engine
