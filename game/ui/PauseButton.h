#pragma once

// The top bar's menu button in a level: opens the pause panel.

#include "engine/core/Component.h"

namespace UI {

class PauseButton : public Engine::Behaviour {
public:
  void Start() override;
};

} // namespace UI
