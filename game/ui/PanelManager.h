#pragma once

// The one panel manager of a scene: it collects the panels below it when the scene starts and
// shows at most one at a time. While a panel is shown the in-game interface and the bars outside
// the safe area are hidden and a blocker behind the panels catches stray touches.

#include "game/scenario/ScenarioHooks.h"
#include "game/ui/PanelType.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <map>

namespace Engine {
class GameObject;
}

namespace UI {

class PanelBase;

class PanelManager : public Engine::Behaviour, public Game::Scenario::IScenarioPanels {
public:
  Engine::Ref<Engine::GameObject> GameUIParent;
  Engine::Ref<Engine::GameObject> UnSafeFillParent;
  Engine::Ref<Engine::GameObject> BlockingImage;

  // Registers the active panels below (in child order, this object included) and opens the main
  // menu in the menu scene, or hides every panel elsewhere.
  void Start() override;

  // Hides every other panel, then shows the one of `type` (an error when the scene has none).
  void ShowPanel(PanelType type);
  void HideAll();
  // The level's scenario opens the end-game panel through this.
  void ShowEndGamePanel() override { ShowPanel(PanelType::EndGame); }

  PanelBase* GetPanel(PanelType type) const;
  size_t PanelCount() const { return _panelMapping.size(); }
  bool IsStarted() const { return _started; }

  // The scene's manager; none when the scene has none.
  static PanelManager* Find();

private:
  void Register();
  std::map<PanelType, Engine::Ref<PanelBase>> _panelMapping;
  bool _started = false;
};

} // namespace UI
