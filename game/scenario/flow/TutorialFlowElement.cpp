#include "game/scenario/flow/TutorialFlowElement.h"

#include "game/audio/AudioManager.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/flow/HitTargetFlowElement.h"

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
  Core::MessageBus::OnEvent<TutorialPassEvent>()
      .Subscribe([this](const TutorialPassEvent&) { Pass(); })
      .AddTo(_subscriptions);
  // The level's end closes the lesson's overlay with it: nothing of the tutorial stays under the
  // end panel.
  Core::MessageBus::OnEvent<ScenarioFinishedEvent>()
      .Subscribe([this](const ScenarioFinishedEvent&) {
        if (_showHelper && _helper) _helper->SetActive(false);
      })
      .AddTo(_subscriptions);
  if (_showPanel) {
    Core::MessageBus::Publish(InfoEvent(_infoKey));
    if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
      audio->Play2DAudio(Audio::ClipType::Paper, 1.0f);
  }
  if (_showHelper && _helper) _helper->SetActive(true);
  if (ScenarioFlowElement* sub = _subFlowElement.Get()) {
    _subFlowActive = true;
    // Attached before Play, so a sub-step that is already done when it starts (a vase broken
    // during an earlier lesson) completes this lesson too.
    sub->OnComplete
        .Subscribe([this] {
          _subFlowActive = false;
          Pass();
        })
        .AddTo(_subscriptions);
    // A counting sub-step's progress ("Dodge the arrows 1/2") shows in the objective line; a hit
    // step's own list of groups does not, the lesson's line already names them all.
    if (!dynamic_cast<HitTargetFlowElement*>(sub))
      sub->SubObjectives.Subscribe([this](const std::string& progress) { SubObjectives.Value(progress); })
          .AddTo(_subscriptions);
    sub->Play();
  } else {
    _subFlowActive = false;
  }
  _playing = false;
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
