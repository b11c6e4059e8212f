#pragma once

// One level's button on the campaign map: locked or open, the stars its best score earned, and
// the connectors drawn from it towards the next level (green when open, red when locked).
// Pressing an open level tells OnLevelSelected.

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class GameObject;
} // namespace Engine

namespace UI::MainMenu {

class LevelObject : public Engine::Behaviour {
public:
  static constexpr int Locked = 1;
  static constexpr int Open = 2;

  std::string SceneName;
  std::int32_t Index = 0;     // set by the level list
  std::int32_t StarCount = 0; // set by SetState
  Engine::Ref<Engine::GameObject> Lock;
  Engine::Ref<Engine::GameObject> StarParent;
  std::vector<Engine::Ref<Engine::GameObject>> Stars; // one, two and three stars
  Engine::Ref<Engine::GameObject> ConnectorsParent;
  std::shared_ptr<Engine::Sprite> ConnectorGreen;
  std::shared_ptr<Engine::Sprite> ConnectorRed;

  Engine::UiEvent<LevelObject*> OnLevelSelected;

  void Awake() override;
  // state 2 opens the level (any value below counts as locked); stars shown are never hidden here.
  void SetState(int state, float score, int starCount);

  Engine::Button* GetButton() const { return _button.Get(); }

private:
  Engine::Ref<Engine::Button> _button;
};

} // namespace UI::MainMenu
