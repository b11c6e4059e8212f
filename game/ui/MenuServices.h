#pragma once

// Brings up the run-long services a menu needs when its scene is the first one of the run (the
// start-up scene normally does this): the stored language is chosen and the stored quality
// applied, once per run. Also fits the scene's safe-area containers, and fits them again when the
// safe area changes (a phone turned round, a resized window).

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Rect.h"

#include <vector>

namespace Engine {
class RectTransform;
}

namespace UI {

class MenuServices : public Engine::Behaviour {
public:
  // Containers set to the screen's safe area when the scene starts.
  std::vector<Engine::Ref<Engine::RectTransform>> SafeAreaContainers;

  void Awake() override;
  void Update() override;

private:
  void FitContainers();
  Engine::Rect _fittedSafeArea;
};

} // namespace UI
