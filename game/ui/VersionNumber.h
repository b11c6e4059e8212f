#pragma once

// Shows the application's version in the main menu as "v_1.2.0".

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Text.h"

namespace UI::MainMenu {

class VersionNumber : public Engine::Behaviour {
public:
  // The text on this object when not set.
  Engine::Ref<Engine::Text> VersionText;
  void Start() override;
};

} // namespace UI::MainMenu
