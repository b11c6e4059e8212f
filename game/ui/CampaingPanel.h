#pragma once

// The campaign panel: the map with the level list (LevelSelection); its return button goes back
// to the main menu.

#include "game/ui/InGamePanel.h"

#include "engine/ui/Button.h"

namespace UI::MainMenu {

class CampaingPanel : public InGamePanel {
public:
  Engine::Ref<Engine::Button> ReturnButton;

  PanelType GetPanelType() const override { return PanelType::Campaing; }
  void Init(PanelManager* manager) override;
};

} // namespace UI::MainMenu
