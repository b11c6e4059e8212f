/*
 * On start, offers the linked button and slot template to the scene's arrow switcher and hides the
 * button unless the offer is accepted.
 */
#include "game/ui/hud/ArrowSwitcherButton.h"

#include "game/combat/ArrowSwitcherView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"

namespace UI {

void ArrowSwitcherButton::Start() {
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>(true);
  // A missing switcher skips the call, so it counts as a refusal.
  const bool taken = switcher && switcher->UseWidgets(Button.Get(), SlotTemplate.Get());
  if (!taken && Button) Button->GetGameObject()->SetActive(false);
}

} // namespace UI

QUIVER_TYPE(UI::ArrowSwitcherButton, "UI.ArrowSwitcherButton") {
  type.Base<Engine::Behaviour>();
  type.Field("Button", &UI::ArrowSwitcherButton::Button);
  type.Field("SlotTemplate", &UI::ArrowSwitcherButton::SlotTemplate);
}
