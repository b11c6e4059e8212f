/*
 * Makes the button on the same object open the in-game menu panel. The manager is looked up at
 * each press, not at start, and the click sounds even when none is found.
 */
#include "game/ui/PauseButton.h"

#include "game/ui/PanelManager.h"
#include "game/ui/UiSounds.h"

#include "engine/assets/Reflect.h"
#include "engine/ui/Button.h"

namespace UI {

void PauseButton::Start() {
  if (auto* button = GetComponent<Engine::Button>())
    button->OnClick.AddListener([] {
      if (auto* panels = PanelManager::Find()) panels->ShowPanel(PanelType::InGameMenu);
      PlayButtonSound(Audio::ClipType::SmallButton);
    });
}

} // namespace UI

QUIVER_TYPE(UI::PauseButton, "UI.PauseButton") { type.Base<Engine::Behaviour>(); }
