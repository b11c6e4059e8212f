#pragma once
// A tutorial step that counts the player's successful dodges and completes at `_dodgeCount`; its
// progress line is the objective text followed by "done/needed".
#include "game/scenario/flow/ScenarioFlowElement.h"

namespace Game::Scenario::FlowElements {

class TutorialDodgeCounter : public ScenarioFlowElement {
public:
  int _dodgeCount = 0;
  int Counter() const { return _counter; }

  void Play() override;

private:
  void ShowProgress(const std::string& separator);

  int _counter = 0;
  Engine::Disposable _d;
};

} // namespace Game::Scenario::FlowElements
