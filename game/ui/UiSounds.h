#pragma once

// The click sounds of the menus: a 2D one-shot at full volume through the audio manager.

#include "game/audio/ClipType.h"

namespace UI {

void PlayButtonSound(Audio::ClipType clip);

} // namespace UI
