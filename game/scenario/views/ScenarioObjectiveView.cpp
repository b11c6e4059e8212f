/*
 * Manages one line of HUD text that several sources write to: the bound step's description, its
 * progress and short notices. While a notice is up, _noticeShown sends description and progress
 * texts into _covered instead of the visible text, and the notice's timer puts _covered back. The
 * panel around the text is opened or closed along with the line. Bind selects the step, and
 * Refresh rewrites its description, also after a language change.
 */
#include "game/scenario/views/ScenarioObjectiveView.h"

#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/flow/ScenarioFlowElement.h"
#include "game/services/LocalizationManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace Game::Scenario {

using Utils::Localization::LocalizationManager;

// Subscribed when the view wakes rather than when it starts: a level whose steps all complete at
// once is won during the level start, possibly before this view's start hook.
void ScenarioObjectiveView::Awake() {
  Core::MessageBus::OnEvent<ScenarioFinishedEvent>()
      .Subscribe([this](const ScenarioFinishedEvent&) { OnLevelWon(); })
      .AddTo(_subscriptions);
  Core::MessageBus::OnEvent<ObjectiveNoticeEvent>()
      .Subscribe([this](const ObjectiveNoticeEvent& e) { ShowNotice(e.NoticeKey); })
      .AddTo(_subscriptions);
}

void ScenarioObjectiveView::ShowNotice(const std::string& key) {
  Engine::Text* text = _objectiveText.Get();
  LocalizationManager* localization = LocalizationManager::Instance();
  if (!text || !localization) return;
  // Only the first of overlapping notices saves the line. A second one would otherwise save the
  // first notice's text and restore that at the end.
  if (!_noticeShown) _covered = text->GetText();
  _noticeShown = true;
  text->SetText(localization->GetString(key));
  SetPanelActive(true);
  // The newest notice gets its full time: with notices at 0 s and 1.5 s, the line returns at 3.5
  // s.
  _notice.Dispose();
  _notice = Engine::Scheduler::Main().Timer(NoticeSeconds, [this] {
    _noticeShown = false;
    if (Engine::Text* shown = _objectiveText.Get()) shown->SetText(_covered);
    // A notice may have opened a closed panel; an empty covered line closes it again.
    SetPanelActive(!_covered.empty());
  });
}

void ScenarioObjectiveView::OnLevelWon() {
  auto* rect = GetComponent<Engine::RectTransform>();
  if (!rect) return;
  // With both anchors at the parent's middle, the zero offset below places the display in the
  // centre.
  rect->SetAnchors(Engine::Vector2(0.5f, 0.5f), Engine::Vector2(0.5f, 0.5f));
  rect->SetAnchoredPosition(Engine::Vector2(0.0f, 0.0f));
}

// Switches the text's parent object, not this view's own object. A text without a parent is left
// as it is.
void ScenarioObjectiveView::SetPanelActive(bool active) const {
  Engine::Text* text = _objectiveText.Get();
  if (!text) return;
  Engine::Transform* parent = text->GetTransform()->Parent();
  if (parent) parent->GetGameObject()->SetActive(active);
}

void ScenarioObjectiveView::Bind(FlowElements::ScenarioFlowElement* step) {
  if (!step) return;
  // A step without a description clears the line and closes the panel, and its progress is not
  // followed.
  if (step->ObjectiveDescriptionKey.empty()) {
    if (Engine::Text* text = _objectiveText.Get()) text->SetText("");
    SetPanelActive(false);
    return;
  }
  _objective = step;
  // The description is written before the progress subscription is made, so progress text replaces
  // it and not the other way round.
  Refresh();
  step->SubObjectives
      .Subscribe([this](const std::string& progress) {
        if (progress.empty()) return;
        if (_noticeShown) {
          _covered = progress;
          return;
        }
        if (Engine::Text* text = _objectiveText.Get()) text->SetText(progress);
        SetPanelActive(true);
      })
      .AddTo(_subscriptions);
  // One language handler serves every later step, because Refresh reads the step bound at that
  // moment. If there is no manager yet, the next Bind with a description tries again.
  if (!_languageHandler) {
    if (LocalizationManager* localization = LocalizationManager::Instance()) {
      _localization = localization;
      _languageHandler = localization->OnLanguageChanged.Add([this] { Refresh(); });
    }
  }
}

void ScenarioObjectiveView::Refresh() {
  Engine::Text* text = _objectiveText.Get();
  FlowElements::ScenarioFlowElement* step = _objective.Get();
  if (!text || !step) return;
  LocalizationManager* localization = LocalizationManager::Instance();
  // Without a localization manager the line is empty, which closes the panel below.
  const std::string line =
      localization ? localization->GetString(step->ObjectiveDescriptionKey) : std::string();
  // The panel is left open here because the notice is using it; the timer decides its state from
  // _covered.
  if (_noticeShown) {
    _covered = line;
    return;
  }
  text->SetText(line);
  SetPanelActive(!line.empty());
}

void ScenarioObjectiveView::OnDestroy() {
  _subscriptions.Dispose();
  _notice.Dispose();
  // The language handler is not part of _subscriptions, so it is removed by its handle, from the
  // same manager it was added to. Resetting the handle makes a second call stop here.
  if (!_languageHandler) return;
  // The manager may already be gone when the application quits.
  if (LocalizationManager* localization = _localization.Get())
    localization->OnLanguageChanged.Remove(*_languageHandler);
  _languageHandler.reset();
}

void ScenarioObjectiveView::Reflect(Engine::TypeBuilder<ScenarioObjectiveView>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("_objectiveText", &ScenarioObjectiveView::_objectiveText);
}

} // namespace Game::Scenario

QUIVER_TYPE(Game::Scenario::ScenarioObjectiveView, "Game.Scenario.ScenarioObjectiveView") {
  Game::Scenario::ScenarioObjectiveView::Reflect(type);
}
