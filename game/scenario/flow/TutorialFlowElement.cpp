#include "game/scenario/flow/TutorialFlowElement.h"

#include "game/audio/AudioManager.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"

#include <set>

namespace Game::Scenario::FlowElements {

std::string TutorialFlowElement::Unresolved() const {
  std::set<const ScenarioFlowElement*> seen{this};
  const ScenarioFlowElement* sub = _subFlowElement.Get();
  while (sub) {
    if (!seen.insert(sub).second)
      return "its sub-step chain comes back to \"" + sub->GetGameObject()->Name + "\"";
    const auto* tutorial = dynamic_cast<const TutorialFlowElement*>(sub);
    if (!tutorial) return sub->Unresolved();
    sub = tutorial->_subFlowElement.Get();
  }
  return {};
}

void TutorialFlowElement::Play() {
  if (_playing) {
    Core::LevelDataErrors::Report("Tutorial step \"{}\" plays itself through its sub-steps; refused",
                                  GetGameObject()->Name);
    return;
  }
  _playing = true;
  _isActive = true;
  if (ScenarioFlowElement* sub = _subFlowElement.Get()) {
    _subFlowActive = true;
    sub->Play();
    // Attached after Play: a sub-step that completes inside its own Play is not noticed.
    sub->OnComplete
        .Subscribe([this] {
          _subFlowActive = false;
          Pass();
        })
        .AddTo(_subscriptions);
  } else {
    _subFlowActive = false;
  }
  Core::MessageBus::OnEvent<TutorialPassEvent>()
      .Subscribe([this](const TutorialPassEvent&) { Pass(); })
      .AddTo(_subscriptions);
  if (_showPanel) {
    Core::MessageBus::Publish(InfoEvent(_infoKey));
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
      audio->Play2DAudio(Audio::ClipType::Paper, 1.0f);
  }
  if (_showHelper && _helper) _helper->SetActive(true);
  _playing = false;
}

void TutorialFlowElement::Pass() {
  if (!_isActive || _subFlowActive) return;
  Complete();
  _isActive = false;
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
