// The desktop's window library tells no safe area: the whole window is safe unless --safe-area
// says otherwise.
#include "engine/device/Screen.h"

void Engine::Screen::ReadDisplaySafeArea() {}
