#pragma once

// The campaign's level list: gives every level button below it its index and its state from the
// profile (open or locked, stars of the best score) and opens the pop-up of a pressed level.

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace UI::MainMenu {

class LevelObject;
class LevelPopUp;

class LevelSelection : public Engine::Behaviour {
public:
  void Start() override;

  const std::vector<Engine::Ref<LevelObject>>& LevelObjects() const { return _levelObjects; }
  LevelPopUp* PopUp() const { return _popUp.Get(); }

private:
  std::vector<Engine::Ref<LevelObject>> _levelObjects;
  Engine::Ref<LevelPopUp> _popUp;
};

} // namespace UI::MainMenu
