#include "game/ai/AgentBase.h"

namespace Game::AI {

void AgentBase::SetActions(ActionList actions) {
  _actions = std::move(actions);
  _selectedAction = nullptr;
}

void AgentBase::Perceive() {
  if (!_isActive) return;
  // Stop at the first yes: later actions are not evaluated, so their evaluation side effects
  // (timers, target locks, navigation stops) wait while a higher-priority action holds the unit.
  for (const auto& action : _actions) {
    if (action->GetState()) {
      _selectedAction = action.get();
      return;
    }
  }
}

void AgentBase::Action() {
  if (_selectedAction) _selectedAction->Run();
  _selectedAction = nullptr;
}

void AgentBase::SetIsActive(bool active) {
  _isActive = active;
  if (OnActiveChanged.HasObservers()) OnActiveChanged.OnNext(active);
}

} // namespace Game::AI
