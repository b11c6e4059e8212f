#pragma once

#include <cstdint>

namespace UI {

// The full-screen panels a scene's panel manager switches between.
enum class PanelType : std::int32_t {
  None = 0, // an in-game panel that declares no type
  Campaing = 1,
  MainMenu = 2,
  InGameMenu = 3,
  Settings = 4,
  EndGame = 5,
  Characters = 6,
};

const char* PanelTypeName(PanelType type);

} // namespace UI
