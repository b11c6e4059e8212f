#pragma once
// The objective line of the HUD: the current step's description, replaced by the step's progress
// text whenever that is not empty. When the level is won the display moves to the screen centre.
#include "game/services/CallbackList.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

#include <optional>
#include <string>

namespace Engine {
class Text;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Utils::Localization {
class LocalizationManager;
}

namespace Game::Scenario {

namespace FlowElements {
class ScenarioFlowElement;
}

class ScenarioObjectiveView : public Engine::Behaviour {
public:
  static constexpr float NoticeSeconds = 2.0f;

  // Called by the runner after each step's Play.
  void Bind(FlowElements::ScenarioFlowElement* step);
  // Puts the bound step's localized description back into the line.
  void Refresh();

  FlowElements::ScenarioFlowElement* Objective() const { return _objective.Get(); }

  void Awake() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<ScenarioObjectiveView>& type);

  Engine::Ref<Engine::Text> _objectiveText;

private:
  void SetPanelActive(bool active) const;
  void OnLevelWon();
  // Shows the localized text of key in the line for NoticeSeconds, then what was there before.
  void ShowNotice(const std::string& key);

  Engine::Ref<FlowElements::ScenarioFlowElement> _objective;
  std::optional<Utils::CallbackList::Handle> _languageHandler;
  Engine::Ref<Utils::Localization::LocalizationManager> _localization;
  // Progress subscriptions of earlier steps are kept: an earlier step that reports later still
  // writes into the line.
  Engine::CompositeDisposable _subscriptions;
  Engine::Disposable _notice;
  // The line a notice covers, put back when the notice ends; a step's progress that arrives
  // meanwhile replaces it.
  std::string _covered;
  bool _noticeShown = false;
};

} // namespace Game::Scenario
