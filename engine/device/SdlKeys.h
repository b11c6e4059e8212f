#pragma once
// SDL key codes to engine key codes (the keyboard layout's meaning of a key, not its place).
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace Engine {

KeyCode KeyCodeFromSdl(int32_t sdlKeycode);

} // namespace Engine
