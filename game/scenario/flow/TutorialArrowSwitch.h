#pragma once
// A tutorial step that completes when the player changes the arrow on the bow, by the arrow
// button, the keys or the mouse wheel alike.
#include "game/scenario/flow/ScenarioFlowElement.h"

namespace Game::Scenario::FlowElements {

class TutorialArrowSwitch : public ScenarioFlowElement {
public:
  void Play() override;

private:
  Engine::Disposable _d;
};

} // namespace Game::Scenario::FlowElements
