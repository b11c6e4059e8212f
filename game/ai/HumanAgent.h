#pragma once
// The agent of every soldier. It builds the unit's actions from the names its view lists and
// brings the unit's navigation agent to a halt whenever the agent is switched off (hurt, dead,
// fallen, pooled).
#include "game/ai/AgentBase.h"

#include "engine/rx/Disposable.h"

#include <string>
#include <vector>

namespace Game::AI {

class HumanAgent : public AgentBase {
public:
  HumanAgent() = default;
  ~HumanAgent() override;

  // An unknown name is an authoring error: one error line naming the unit and the name, no
  // further actions, and the agent stays inactive.
  void Init(Models::ModelBase* model, const std::vector<std::string>& actions) override;
  // A unit whose list named an unknown action is never switched on, by the model's pool hand-out
  // or anyone else: it is a designer mistake to be fixed, not a half-working soldier.
  void SetIsActive(bool active) override;
  bool IsBroken() const { return _broken; }

private:
  bool _broken = false;
  Engine::Disposable _activeHandler;
};

} // namespace Game::AI
