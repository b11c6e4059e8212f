/*
 * Builds the character list, stores the player's choice in the profile and shows one card per
 * character. The catalogue alone writes the choice; cards go through SelectCharacter and keep only
 * a local flag for their caption. A new selection is published as a CharacterSelectedEvent, from
 * which each selectable card works out whether it is now the chosen one. Opening the panel for the
 * first time creates the cards, and each card's Init must run before its caption or button can
 * work.
 */
#include "game/ui/CharacterPanel.h"

#include "game/ui/CharacterCatalogue.h"
#include "game/ui/CharacterSelectedEvent.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UiSounds.h"

#include "game/core/MessageBus.h"
#include "game/services/CompositeFormat.h"
#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/ui/Sprite.h"

namespace UI::MainMenu {

namespace {
std::string Localized(const std::string& key, const std::vector<std::string>& args = {}) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  return localization ? localization->GetString(key, args)
                      : Utils::Localization::LocalizationManager::MissingText;
}
} // namespace

void CharacterCatalogue::Awake() {
  // A list that already has entries is kept whole; nothing is merged into it.
  if (!Characters.empty()) return;
  auto add = [this](std::string id, int health, float damage, std::string material) {
    auto info = std::make_shared<Utils::Data::CharacterInfo>();
    info->ID = std::move(id);
    info->MaxHealth = health;
    info->DamageMultiplier = damage;
    info->Material = std::move(material);
    Characters.push_back(std::move(info));
  };
  // The first character has the default player's health (the player view's 300), so the panel and
  // the HUD agree whichever is chosen; the second is the stronger one.
  add("character_1", 300, 1.5f, "Character1");
  add("character_2", 400, 2.0f, "Character2");
}

// Returns the first match, so with duplicate IDs the later entry cannot be reached. Null entries
// are skipped.
std::shared_ptr<Utils::Data::CharacterInfo> CharacterCatalogue::Find(const std::string& id) const {
  for (const auto& character : Characters)
    if (character && character->ID == id) return character;
  return nullptr;
}

bool CharacterCatalogue::IsSelectable(const std::string& id) const { return Find(id) != nullptr; }

void CharacterCatalogue::SelectCharacter(const std::string& id, bool state) {
  auto* holder = Utils::Data::InterlevelData::Current();
  // Without a profile there is nowhere to keep the choice, so the call does nothing.
  if (holder == nullptr || !holder->Profile) return;
  if (state) {
    // An unknown ID leaves the previous selection in place; the profile is still saved below.
    if (auto character = Find(id)) holder->Profile->SelectedCharacter = character;
  } else {
    holder->Profile->SelectedCharacter = nullptr;
  }
  holder->Profile->Save();
}

bool CharacterCatalogue::IsSelected(const std::string& id) const {
  auto* holder = Utils::Data::InterlevelData::Current();
  if (holder == nullptr || !holder->Profile || !holder->Profile->SelectedCharacter) return false;
  auto character = Find(id);
  // Compares the pointers, not the IDs. This works because SelectCharacter stores the catalogue's
  // own shared pointer in the profile.
  return character != nullptr && holder->Profile->SelectedCharacter.get() == character.get();
}

void CharacterPanel::Init(PanelManager* manager) {
  InGamePanel::Init(manager);
  if (Engine::Button* back = BackButton.Get())
    back->OnClick.AddListener([this] {
      // The manager is looked up at the time of the click, and the sound plays even when there is
      // none.
      if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::MainMenu);
      PlayButtonSound(Audio::ClipType::BigButton);
    });
}

void CharacterPanel::Show() {
  InGamePanel::Show();
  if (_entriesCreated) return;
  // Set before the checks below, so creation is tried once per panel. If the template, parent or
  // catalogue is missing, later openings do not try again, and EntriesCreated still returns true.
  _entriesCreated = true;
  Engine::GameObject* entryTemplate = Engine::Resources::LoadTemplate(EntryTemplate);
  Engine::Transform* parent = EntriesParent.Get();
  auto* catalogue = CharacterCatalogue::Instance();
  if (entryTemplate == nullptr || parent == nullptr || catalogue == nullptr) return;
  for (const auto& character : catalogue->Characters) {
    if (!character) continue;
    Engine::GameObject* entry = Engine::Instantiate(entryTemplate, parent);
    // Gives each card a distinct object name, such as "Character character_1".
    entry->Name = "Character " + character->ID;
    if (auto* button = entry->GetComponent<CharacterButton>())
      button->Init(*character);
    else
      Engine::Log::Error("The character entry template has no CharacterButton");
  }
}

void CharacterPanel::Hide() { InGamePanel::Hide(); }

// Call once per card, since each call adds another click listener. Missing widgets are skipped one
// by one, so a template may leave some out.
void CharacterButton::Init(const Utils::Data::CharacterInfo& character) {
  // Must be set before the ShowCaption call further down, which writes into this text.
  if (SelectButton) _selectText = SelectButton->GetGameObject()->GetComponentInChildren<Engine::Text>(true);
  _characterID = character.ID;
  // The key is the prefix plus the ID, for example "Character_Name_character_1".
  if (Engine::Text* name = NameText.Get()) name->SetText(Localized(NameKeyPrefix + character.ID));
  if (Engine::Text* health = HealthText.Get())
    health->SetText(Localized("Character_Health", {std::to_string(character.MaxHealth)}));
  if (Engine::Text* damage = DamageText.Get())
    damage->SetText(Localized("Character_Damage", {Utils::Localization::CompositeFormat::FormatNumber(
                                                      character.DamageMultiplier, "G")}));
  // Loads for example "UI/Characters/character_1"; if nothing is found, the template's own picture
  // stays.
  if (auto picture = Engine::Resources::Load<Engine::Sprite>(PictureFolder + character.ID))
    if (Engine::Image* image = Picture.Get()) image->SetSprite(picture);

  auto* catalogue = CharacterCatalogue::Instance();
  Engine::Button* select = SelectButton.Get();
  if (catalogue != nullptr && catalogue->IsSelectable(character.ID)) {
    if (select) select->GetGameObject()->SetActive(true);
    // Read from the profile, so a choice made earlier shows up as soon as the card is created.
    _isSelected = catalogue->IsSelected(character.ID);
    ShowCaption();
    if (select) {
      select->Interactable = true;
      select->OnClick.AddListener([this] { Press(); });
    }
    // Both the card just pressed and the one chosen before it change state here: on an event for
    // character_2, the character_1 card turns its flag off and the character_2 card turns its own
    // on. The handler captures this, so OnDestroy must dispose of the subscription.
    _subscription = Game::Core::MessageBus::OnEvent<CharacterSelectedEvent>().Subscribe(
        [this](const CharacterSelectedEvent& e) {
          _isSelected = e.ID == _characterID;
          ShowCaption();
        });
  } else if (select) {
    // A character the catalogue does not know keeps its card but gets no button, and needs no
    // subscription.
    select->GetGameObject()->SetActive(false);
  }
}

void CharacterButton::ShowCaption() {
  if (Engine::Text* caption = _selectText.Get())
    caption->SetText(Localized(_isSelected ? DeselectKey : SelectKey));
}

// Toggles the choice. The catalogue is updated first, so the profile already holds the new
// character when the event goes out.
void CharacterButton::Press() {
  auto* catalogue = CharacterCatalogue::Instance();
  if (catalogue == nullptr) return;
  if (_isSelected) {
    catalogue->SelectCharacter(_characterID, false);
    // Deselecting publishes no event: this card was the chosen one, so no other caption has to
    // change.
    _isSelected = false;
    ShowCaption();
  } else {
    catalogue->SelectCharacter(_characterID, true);
    // The flag is not set here; this card gets it from its own event handler like the others.
    Game::Core::MessageBus::Publish(CharacterSelectedEvent(_characterID));
  }
  PlayButtonSound(Audio::ClipType::SmallButton);
}

void CharacterButton::OnDestroy() { _subscription.Dispose(); }

} // namespace UI::MainMenu

// The character list is not registered as a field; Awake supplies it.
QUIVER_TYPE(UI::MainMenu::CharacterCatalogue, "UI.MainMenu.CharacterCatalogue") {
  type.Base<Engine::Behaviour>();
}
QUIVER_TYPE(UI::MainMenu::CharacterSelectedEvent, "UI.MainMenu.CharacterSelectedEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("ID", &UI::MainMenu::CharacterSelectedEvent::ID);
}
QUIVER_TYPE(UI::MainMenu::CharacterPanel, "UI.MainMenu.CharacterPanel") {
  using UI::MainMenu::CharacterPanel;
  type.Base<UI::InGamePanel>();
  type.Field("EntriesParent", &CharacterPanel::EntriesParent);
  type.Field("BackButton", &CharacterPanel::BackButton);
}
// Only the widget references are registered. The caption text, ID and selection flag are set by
// Init for each card.
QUIVER_TYPE(UI::MainMenu::CharacterButton, "UI.MainMenu.CharacterButton") {
  using UI::MainMenu::CharacterButton;
  type.Base<Engine::Behaviour>();
  type.Field("NameText", &CharacterButton::NameText);
  type.Field("Picture", &CharacterButton::Picture);
  type.Field("SelectButton", &CharacterButton::SelectButton);
  type.Field("HealthText", &CharacterButton::HealthText);
  type.Field("DamageText", &CharacterButton::DamageText);
}
