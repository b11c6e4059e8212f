#pragma once

// The end-of-level panel: the result, the score and the stars, and the ways on: back to the menu,
// play again, the next level (after a win, when there is one) and, after a defeat in a level that
// allows it, a rewarded advertisement that revives the player.

#include "game/ui/InGamePanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace UI {

class EndGameMenuPanel : public InGamePanel {
public:
  Engine::Ref<Engine::Text> ResultText;
  Engine::Ref<Engine::Text> ScoreText;
  Engine::Ref<Engine::Button> RewardedAdsButton;
  Engine::Ref<Engine::Button> RestartButton;
  Engine::Ref<Engine::Button> ReturnToMenu;
  Engine::Ref<Engine::Button> NextLevel;
  // Their designed colour marks a star not earned; earned stars are coloured white.
  Engine::Ref<Engine::Image> Star1;
  Engine::Ref<Engine::Image> Star2;
  Engine::Ref<Engine::Image> Star3;

  PanelType GetPanelType() const override { return PanelType::EndGame; }
  void Init(PanelManager* manager) override;
  void Show() override;

  int NextSceneIndex() const { return _nextIndex; }
  // "Score : 12,346" for a score of 12345.6.
  static std::string ScoreLine(float score);

private:
  int _nextIndex = -1;
};

class TopBar;

// The pause panel of a level: resume, restart, settings or back to the menu. The level's top bar
// (the health and the score, found by its TopBar component: the bar of the pause button carries
// the same name) is hidden while the panel is open.
class InGameMenuPanel : public InGamePanel {
public:
  Engine::Ref<Engine::Button> RestartButton;
  Engine::Ref<Engine::Button> ReturnToMenuButton;
  Engine::Ref<Engine::Button> SettingButton;
  Engine::Ref<Engine::Button> ClosePanelButton;

  PanelType GetPanelType() const override { return PanelType::InGameMenu; }
  void Init(PanelManager* manager) override;
  void Show() override;
  void Hide() override;

  Engine::GameObject* TopBarObject() const;

private:
  Engine::Ref<UI::TopBar> _topBar;
};

// Leaving a level through the loading scene.
void LeaveToMenu();
void RestartLevel();

} // namespace UI
