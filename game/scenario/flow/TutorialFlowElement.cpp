/*
 * Runs a tutorial step that ends on a pass event or with its sub-step, both routes meeting in
 * Pass. Two flags gate that method: `_isActive` is set by Play and cleared on completion, and
 * `_subFlowActive` holds pass events back while the sub-step runs.
 */
#include "game/scenario/flow/TutorialFlowElement.h"

#include "game/audio/AudioManager.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"

#include "engine/assets/Reflect.h"

namespace Game::Scenario::FlowElements {

void TutorialFlowElement::Play() {
  _isActive = true;
  if (ScenarioFlowElement* sub = _subFlowElement.Get()) {
    _subFlowActive = true;
    sub->Play();
    // Attached after Play: a sub-step that completes inside its own Play is not noticed.
    sub->OnComplete
        .Subscribe([this] {
          // Cleared before the call, because Pass returns early while this flag is set.
          _subFlowActive = false;
          Pass();
        })
        .AddTo(_subscriptions);
  } else {
    _subFlowActive = false;
  }
  // Subscribed before the panel is requested below, so a pass event sent in answer to that request
  // already finds its handler.
  Core::MessageBus::OnEvent<TutorialPassEvent>()
      .Subscribe([this](const TutorialPassEvent&) { Pass(); })
      .AddTo(_subscriptions);
  if (_showPanel) {
    Core::MessageBus::Publish(InfoEvent(_infoKey));
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
      audio->Play2DAudio(Audio::ClipType::Paper, 1.0f);
  }
  if (_showHelper && _helper) _helper->SetActive(true);
}

void TutorialFlowElement::Pass() {
  if (!_isActive || _subFlowActive) return;
  Complete();
  _isActive = false;
  // Tests the same condition as Play, so a helper that Play left alone is not touched here either.
  if (_showHelper && _helper) _helper->SetActive(false);
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::TutorialFlowElement, "Game.Scenario.FlowElements.TutorialFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_showPanel", &FE::TutorialFlowElement::_showPanel);
  type.Field("_infoKey", &FE::TutorialFlowElement::_infoKey);
  type.Field("_showHelper", &FE::TutorialFlowElement::_showHelper);
  type.Field("_helper", &FE::TutorialFlowElement::_helper);
  type.Field("_subFlowElement", &FE::TutorialFlowElement::_subFlowElement);
}
