#pragma once

// Shows the text of a string-table key in the text widget on the same object, and follows every
// language change from its first frame on.

#include "game/services/CallbackList.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace Engine {
class Text;
}

namespace Utils::Localization {

class LocalizationManager;

class TextLocalizer : public Engine::Behaviour {
public:
  TextLocalizer() = default;
  // A copy keeps the designer's key and case but is not subscribed anywhere.
  TextLocalizer(const TextLocalizer& other) : Behaviour(other), Key(other.Key), ToUpper(other.ToUpper) {}

  std::string Key;
  bool ToUpper = false; // show the text in upper case

  // Puts the key's text in the current language into the widget.
  void SetText();

  void Start() override;
  void OnDestroy() override;

private:
  Engine::Ref<Engine::Text> _text;
  // The manager subscribed to; the subscription is removed only while it still exists.
  Engine::Ref<LocalizationManager> _manager;
  CallbackList::Handle _subscription = 0;
};

} // namespace Utils::Localization
