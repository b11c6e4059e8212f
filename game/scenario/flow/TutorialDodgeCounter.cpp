/*
 * Counts DodgeSuccessEvent messages from the bus while the step runs. Play zeroes the count, shows
 * it and subscribes; the handler raises and redraws the count until the target is reached, then
 * ends its own subscription and completes the step.
 */
#include "game/scenario/flow/TutorialDodgeCounter.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::FlowElements {

void TutorialDodgeCounter::ShowProgress(const std::string& separator) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  const std::string line = localization ? localization->GetString(ObjectiveDescriptionKey) : std::string();
  SubObjectives.Value(line + separator + std::to_string(_counter) + "/" + std::to_string(_dodgeCount));
}

void TutorialDodgeCounter::Play() {
  _counter = 0;
  ShowProgress(" ");
  // If Play runs again before the target is met, an old handler left in place would count each
  // dodge a second time.
  _d.Dispose();
  _d = Core::MessageBus::OnEvent<Core::DodgeSuccessEvent>().Subscribe([this](const Core::DodgeSuccessEvent&) {
    ++_counter;
    ShowProgress(" ");
    // With `_dodgeCount` 3, the third dodge shows 3/3 before the step completes.
    if (_counter < _dodgeCount) return;
    _d.Dispose();
    Complete();
  });
  _subscriptions.Add(_d);
}

} // namespace Game::Scenario::FlowElements

QUIVER_TYPE(Game::Scenario::FlowElements::TutorialDodgeCounter,
            "Game.Scenario.FlowElements.TutorialDodgeCounter") {
  type.Base<Game::Scenario::FlowElements::ScenarioFlowElement>();
  type.Field("_dodgeCount", &Game::Scenario::FlowElements::TutorialDodgeCounter::_dodgeCount);
}
