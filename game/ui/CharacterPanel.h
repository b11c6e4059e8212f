#pragma once

// The character panel of the main menu: one card per catalogue character, created from the entry
// template the first time the panel opens, each with its portrait, name, health, damage factor and
// a select / deselect button.

#include "game/ui/InGamePanel.h"

#include "engine/core/Transform.h"
#include "engine/rx/Disposable.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <memory>
#include <string>

namespace Utils::Data {
struct CharacterInfo;
}

namespace UI::MainMenu {

class CharacterPanel : public InGamePanel {
public:
  static constexpr const char* EntryTemplate = "UI/CharacterEntry";

  Engine::Ref<Engine::Transform> EntriesParent;
  Engine::Ref<Engine::Button> BackButton;

  PanelType GetPanelType() const override { return PanelType::Characters; }
  void Init(PanelManager* manager) override;
  void Show() override;
  void Hide() override;

  bool EntriesCreated() const { return _entriesCreated; }

private:
  bool _entriesCreated = false;
};

class CharacterButton : public Engine::Behaviour {
public:
  static constexpr const char* NameKeyPrefix = "Character_Name_";
  static constexpr const char* PictureFolder = "UI/Characters/";
  static constexpr const char* SelectKey = "Menu_Characters_Button_Select";
  static constexpr const char* DeselectKey = "Menu_Characters_Button_Deselect";

  Engine::Ref<Engine::Text> NameText;
  Engine::Ref<Engine::Image> Picture;
  Engine::Ref<Engine::Button> SelectButton;
  Engine::Ref<Engine::Text> HealthText; // optional
  Engine::Ref<Engine::Text> DamageText; // optional

  void Init(const Utils::Data::CharacterInfo& character);
  void OnDestroy() override;

  const std::string& CharacterID() const { return _characterID; }
  bool IsSelected() const { return _isSelected; }
  Engine::Text* SelectText() const { return _selectText.Get(); }

private:
  void ShowCaption();
  void Press();

  Engine::Ref<Engine::Text> _selectText;
  std::string _characterID;
  bool _isSelected = false;
  Engine::Disposable _subscription;
};

} // namespace UI::MainMenu
