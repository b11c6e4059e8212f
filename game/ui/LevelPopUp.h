#pragma once

// The pop-up of a pressed level: its title, its starting arrows, the stars earned and the score
// each star needs, and the start button that leads through the loading scene into the level.
// Pressing the pop-up itself closes it.

#include "game/services/ScenarioInventory.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <string>
#include <vector>

namespace UI::MainMenu {

class LevelObject;

class LevelPopUp : public Engine::Behaviour {
public:
  // Counts above this are shown as "∞".
  static constexpr int UnlimitedAbove = 1000;

  Engine::Ref<Engine::GameObject> Background;
  Engine::Ref<Engine::GameObject> Return;
  Engine::Ref<Engine::Text> Header;
  Engine::Ref<Engine::Button> Start;
  Engine::Ref<Engine::Text> StandartAmt;
  Engine::Ref<Engine::Text> HeavyAmt;
  Engine::Ref<Engine::Text> FireAmt;
  std::vector<Engine::Ref<Engine::GameObject>> Stars;
  std::vector<Engine::Ref<Engine::Text>> StarInfos;

  void Awake() override;
  void Bind(LevelObject* level);
  void Close();

  static std::string ArrowCountText(int count);
  // A score limit as the general number format writes it (1500 for 1500.0, 1500.5 kept).
  static std::string LimitText(float limit);

private:
  Engine::Ref<Engine::Button> _close;
  std::vector<Utils::Data::ScenarioInventory> _sInventory;
  bool _wired = false;
};

} // namespace UI::MainMenu
