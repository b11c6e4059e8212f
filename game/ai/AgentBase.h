#pragma once
// A unit's mind: an ordered list of actions whose order is the whole priority scheme. Each physics
// step the AI manager lets every agent perceive (select the first action that wants to act) and
// then act (run the selection once and clear it). The soldier model holds it as its agent switch.
#include "game/ai/AgentAction.h"
#include "game/combat/IAgent.h"

#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace Models {
class ModelBase;
}

namespace Game::AI {

class AgentBase : public Models::IAgent {
public:
  using ActionList = std::vector<std::unique_ptr<AgentAction>>;

  AgentBase() = default;
  AgentBase(const AgentBase&) = delete;
  AgentBase& operator=(const AgentBase&) = delete;
  ~AgentBase() override = default;
  bool IsDriven() const final { return true; }

  // Builds the actions for the model from their names and activates the agent.
  virtual void Init(Models::ModelBase* model, const std::vector<std::string>& actions) = 0;
  // Takes the list over as the unit's actions; earlier entries have priority.
  virtual void SetActions(ActionList actions);
  // Selects the first action whose GetState says yes; does nothing while inactive.
  virtual void Perceive();
  // Runs the selected action, then clears the selection.
  virtual void Action();

  bool IsActive() const override { return _isActive; }
  // Stores the value, then tells OnActiveChanged, also when the value did not change.
  void SetIsActive(bool active) override;

  const ActionList& Actions() const { return _actions; }
  AgentAction* SelectedAction() const { return _selectedAction; }

  // The first action that is a T or of a kind derived from it, or none.
  template <class T> T* TryGetAction() const {
    for (const auto& action : _actions)
      if (auto* found = dynamic_cast<T*>(action.get())) return found;
    return nullptr;
  }

  // Raised on every assignment of IsActive with the new value.
  Engine::Subject<bool> OnActiveChanged;

private:
  ActionList _actions;
  AgentAction* _selectedAction = nullptr;
  bool _isActive = false;
};

} // namespace Game::AI
