/*
 * Compares the screen's width and height on each update and switches the card only when its active
 * flag differs; a square screen counts as landscape.
 */
#include "game/ui/PortraitCard.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/device/Screen.h"

namespace UI {

void PortraitCard::Update() {
  Engine::GameObject* card = _card.Get();
  if (!card) return;
  const bool portrait = IsPortrait(Engine::Screen::Width(), Engine::Screen::Height());
  if (card->ActiveSelf() != portrait) card->SetActive(portrait);
}

} // namespace UI

QUIVER_TYPE(UI::PortraitCard, "UI.PortraitCard") {
  type.Base<Engine::Behaviour>();
  type.Field("_card", &UI::PortraitCard::_card);
}
