#pragma once

// A character was just selected in the character panel; every entry updates its caption.

#include "game/core/GameEvent.h"

#include <string>

namespace UI::MainMenu {

class CharacterSelectedEvent : public Game::Core::GameEvent {
public:
  CharacterSelectedEvent() = default;
  explicit CharacterSelectedEvent(std::string id) : ID(std::move(id)) {}

  std::string ID;
};

} // namespace UI::MainMenu
