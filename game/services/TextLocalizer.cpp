/*
 * Start finds the widget, fills it once and subscribes SetText to language changes; OnDestroy ends
 * that subscription. SetText looks the key up afresh on each call.
 */
#include "game/services/TextLocalizer.h"

#include "game/services/LocalizationManager.h"
#include "game/services/ServicesLog.h"
#include "game/services/TextCase.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace Utils::Localization {

void TextLocalizer::Start() {
  _text = GetComponent<Engine::Text>();
  if (!_text) LogWarning("TextLocalizer on \"" + GetGameObject()->Name + "\" has no text widget");
  SetText();
  LocalizationManager* manager = LocalizationManager::Instance();
  if (manager == nullptr) return;
  _manager = manager;
  // The callback captures this, so OnDestroy has to remove it before the object goes away.
  _subscription = manager->OnLanguageChanged.Add([this] { SetText(); });
}

void TextLocalizer::SetText() {
  Engine::Text* widget = _text.Get();
  if (widget == nullptr) return;
  LocalizationManager* manager = LocalizationManager::Instance();
  std::string text = manager != nullptr ? manager->GetString(Key) : LocalizationManager::MissingText;
  widget->LocalizationKey = Key;
  // Upper-casing follows the language given to SetCaseLanguage, not the manager's, so that has to
  // be current before this runs.
  widget->SetText(ToUpper ? ToUpperText(text) : std::move(text));
}

void TextLocalizer::OnDestroy() {
  // A handle of 0 means Start never subscribed, for instance because there was no manager.
  if (LocalizationManager* manager = _manager.Get(); manager != nullptr && _subscription != 0)
    manager->OnLanguageChanged.Remove(_subscription);
  _subscription = 0;
  _manager = nullptr;
}

} // namespace Utils::Localization

// The registered fields are the same two that the copy constructor carries over.
QUIVER_TYPE(Utils::Localization::TextLocalizer, "Utils.Localization.TextLocalizer") {
  type.Base<Engine::Behaviour>();
  type.Field("Key", &Utils::Localization::TextLocalizer::Key);
  type.Field("ToUpper", &Utils::Localization::TextLocalizer::ToUpper);
}
