#pragma once

// A row of buttons of which one is highlighted as the chosen one (the settings panel's controller
// choice). Pressing a button moves the highlight to it; the row changes no setting itself.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiEvent.h"

#include <vector>

namespace UI {

class ToggleButton : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Button> Button;
  Engine::Ref<Engine::GameObject> SelectionImage; // shown while this button is the chosen one
  Engine::UiEvent<ToggleButton*> OnClicked;

  void Awake() override;
  void SetSelection(bool isSelected);
  bool IsSelected() const;

private:
  bool _wired = false;
};

class ToggleButtonContainer : public Engine::Behaviour {
public:
  std::vector<Engine::Ref<ToggleButton>> Buttons; // in ControllerType order

  void Awake() override;
  // Shows the selection of button `index` (the others are left as they are).
  void Init(int index);

private:
  bool _wired = false;
};

} // namespace UI
