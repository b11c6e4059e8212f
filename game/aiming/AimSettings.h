#pragma once
// The player's settings as aiming reads them, without creating the settings holder: a level run
// on its own (a sample scene, a test) has none and plays with the defaults.
#include "game/services/ControllerType.h"

#include <optional>

namespace Game::Aim::AimSettings {

// The look sensitivity (1 without settings).
float Sensitivity();
// Whether the swipe controller scrolls at the screen edges (on without settings).
bool ScrollEnabled();
// The touch controller chosen in the settings; none without settings.
std::optional<Utils::Data::ControllerType> ChosenController();

} // namespace Game::Aim::AimSettings
