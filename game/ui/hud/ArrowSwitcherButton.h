#pragma once
// The level HUD's arrow button, beside the shoot button: it shows the current arrow's icon and
// count, and a tap cycles the arrow kinds. The scene's arrow switcher takes it when designed
// without a button of its own (the campaign's levels); with no switcher, or one that has its own
// button, this one stays hidden.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Button;
class GameObject;
} // namespace Engine

namespace UI {

class ArrowSwitcherButton : public Engine::Behaviour {
public:
  ArrowSwitcherButton() = default;
  ArrowSwitcherButton(const ArrowSwitcherButton& other)
      : Behaviour(other), Button(other.Button), SlotTemplate(other.SlotTemplate) {}

  // Designer links: the button, and the (hidden) slot widget: an icon image and a count text.
  Engine::Ref<Engine::Button> Button;
  Engine::Ref<Engine::GameObject> SlotTemplate;

  void Start() override;
};

} // namespace UI
