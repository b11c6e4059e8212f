#pragma once

// The characters the player can choose besides the default archer, and the one rule of choosing:
// the profile holds the chosen catalogue entry (or none) and is saved on every change. A
// persistent singleton, filled once per run.

#include "game/core/Singleton.h"
#include "game/services/CharacterInfo.h"

#include <memory>
#include <string>
#include <vector>

namespace UI::MainMenu {

class CharacterCatalogue : public Game::Core::Singleton<CharacterCatalogue> {
public:
  static constexpr const char* QualifiedName = "UI.MainMenu.CharacterCatalogue";

  std::vector<std::shared_ptr<Utils::Data::CharacterInfo>> Characters;

  // Fills the catalogue with the shipped characters unless something filled it already.
  void Awake() override;

  bool IsSelectable(const std::string& id) const;
  // true: the profile selects the catalogue's character of that ID (nothing for an unknown ID);
  // false: back to the default character. Saves the profile either way.
  void SelectCharacter(const std::string& id, bool state);
  // The profile's selection is this very catalogue entry.
  bool IsSelected(const std::string& id) const;

  std::shared_ptr<Utils::Data::CharacterInfo> Find(const std::string& id) const;
};

} // namespace UI::MainMenu
