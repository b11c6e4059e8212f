#pragma once
// A tutorial step: shows an information text and/or a helper overlay and completes when the
// tutorial overlays report the player's action (TutorialPassEvent), or, with a sub-step, when that
// sub-step completes. The sub-step is played here, not by the runner: it gets no Init and no
// per-frame update, so only steps that complete through events or timers suit it.
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "engine/core/GameObject.h"

#include <string>

namespace Game::Scenario::FlowElements {

class TutorialFlowElement : public ScenarioFlowElement {
public:
  void Play() override;
  // A sub-step chain that comes back to this step would play itself for ever; so would a sub-step
  // that cannot run.
  std::string Unresolved() const override;
  // Completes the step unless it is not playing or its sub-step is still running.
  void Pass();

  bool _showPanel = false;
  std::string _infoKey;
  bool _showHelper = false;
  Engine::Ref<Engine::GameObject> _helper;
  Engine::Ref<ScenarioFlowElement> _subFlowElement;

  bool IsActive() const { return _isActive; }
  bool SubFlowActive() const { return _subFlowActive; }

private:
  bool _isActive = false;
  bool _subFlowActive = false;
  // Set while Play runs: a chain that reaches this step again is refused instead of recursing.
  bool _playing = false;
};

} // namespace Game::Scenario::FlowElements
