/*
 * Turns health changes of marked targets into per-group counts and completes the step when all
 * groups are full. OnCreated hooks the markers, so the views and counted models are collected as
 * the markers are converted, before Play resets the counts. From then on TargetHit raises the
 * counts and decides completion, and the progress text is rebuilt from them. A second, separately
 * held set of subscriptions watches the level's uncounted targets and is dropped on completion.
 */
#include "game/scenario/flow/HitTargetFlowElement.h"

#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"
#include "game/core/GameCore.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/FlowEvents.h"
#include "game/services/LocalizationManager.h"
#include "game/views/DestructibleView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Game::Scenario::FlowElements {

using Utils::Localization::LocalizationManager;

void HitTargetFlowElement::OnCreated() {
  for (size_t g = 0; g < _hitTargets.size(); ++g) {
    for (size_t i = 0; i < _hitTargets[g].Authorings.size(); ++i) {
      Core::ModelAuthoring* marker = _hitTargets[g].Authorings[i].Get();
      if (!marker) {
        Core::LevelDataErrors::Report("Step \"{}\": _hitTargets[{}].Authorings[{}] names no marker",
                                      GetGameObject()->Name, g, i);
        continue;
      }
      // The handlers keep indices rather than references, so _hitTargets and its Authorings must
      // not be reordered or shrunk after this.
      marker->OnConvert
          .Subscribe([this, g, i](const std::shared_ptr<Models::ModelBase>& model) {
            auto target = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
            if (!target) return;
            Engine::Ref<Views::DestructibleView> view(target->DestructibleView());
            _views.push_back(view);
            _counted.push_back({g, i, target});
            target->OnHealthChanged
                .Subscribe([this, g, i, view](const float& health) {
                  // In a Kill group a change from 30 to 10 stops here and one from 10 to 0 goes
                  // on; in a hit group each change goes on. Before Play, TargetHit ignores the
                  // call, though the marker is still hidden.
                  if (_hitTargets[g].Kill && health > 0.0f) return;
                  TargetHit(g, i);
                  if (Views::DestructibleView* shown = view.Get()) {
                    shown->SetIndicatorState(false);
                    shown->Blink(0.0f);
                  }
                })
                .AddTo(_subscriptions);
          })
          .AddTo(_subscriptions);
    }
  }
  if (LocalizationManager* localization = LocalizationManager::Instance()) {
    _localization = localization;
    _languageHandler = localization->OnLanguageChanged.Add([this] { RefreshText(); });
  }
}

void HitTargetFlowElement::OnDestroy() {
  ScenarioFlowElement::OnDestroy();
  // These handlers capture this but sit outside _subscriptions, so the base's clean-up does not
  // end them.
  _otherHits.Dispose();
  if (!_languageHandler) return;
  // The language handler also captures this; it is removed through the manager it was added to, if
  // that still exists.
  if (LocalizationManager* localization = _localization.Get())
    localization->OnLanguageChanged.Remove(*_languageHandler);
  _languageHandler.reset();
}

void HitTargetFlowElement::Play() {
  _groupCounter = 0;
  _isPlaying = true;
  // _hits runs parallel to Authorings and is empty until sized here; TargetHit counts nothing for
  // an index beyond it.
  for (HitTarget& group : _hitTargets) {
    group._counter = 0;
    group._hits.assign(group.Authorings.size(), false);
  }
  RefreshText();
  for (const auto& ref : _views) {
    Views::DestructibleView* view = ref.Get();
    if (!view) continue;
    view->SetIndicatorState(true);
    if (Blink) view->Blink(6.0f);
  }
  // Must come before the loop below: if that loop completes the step, TargetHit clears these
  // watchers, whereas watchers added afterwards would outlive the step's play.
  WatchOtherTargets();
  // A target to destroy that is already destroyed (broken during an earlier step) is done: the
  // step could never be finished otherwise.
  for (const Counted& c : _counted) {
    auto model = c.Model.lock();
    if (!model || !_hitTargets[c.Group].Kill || model->Health() > 0.0f) continue;
    if (Views::DestructibleView* view = model->DestructibleView()) {
      view->SetIndicatorState(false);
      view->Blink(0.0f);
    }
    // Needs _isPlaying and the fresh _hits set above. If every target is already down, the last
    // call completes the step from inside Play.
    TargetHit(c.Group, c.Index);
  }
}

void HitTargetFlowElement::WatchOtherTargets() {
  // Dropping the earlier watchers keeps a second Play from giving two notices for one hit.
  _otherHits.Clear();
  Core::GameCore* core = Core::GameCore::Instance();
  if (!core) return;
  for (const auto& entry : core->ModelRegistry()) {
    auto model = std::dynamic_pointer_cast<Models::DestructibleModel>(entry);
    // Soldiers are fought whatever the step counts; only the level's other targets get the line.
    if (!model || std::dynamic_pointer_cast<Models::HumanModel>(model)) continue;
    bool counted = false;
    for (const Counted& c : _counted) counted = counted || c.Model.lock() == model;
    if (counted) continue;
    std::weak_ptr<Models::DestructibleModel> weak = model;
    // The signal carries only the new health, so each watcher keeps the previous one: 50 to 30
    // gives a notice, 30 to 50 only moves the baseline.
    auto last = std::make_shared<float>(model->Health());
    model->OnHealthChanged
        .Subscribe([this, last](const float& health) {
          const bool hurt = health < *last;
          *last = health;
          if (!_isPlaying || !hurt) return;
          Core::MessageBus::Publish(ObjectiveNoticeEvent("Game_Objective_NotCounting"));
        })
        .AddTo(_otherHits);
  }
}

void HitTargetFlowElement::TargetHit(size_t g, size_t index) {
  if (!_isPlaying || g >= _hitTargets.size()) return;
  HitTarget& group = _hitTargets[g];
  // A target counts once: in a group of three, hits on 0, 0 and 2 leave the counter at 2.
  if (index < group._hits.size() && !group._hits[index]) {
    group._hits[index] = true;
    ++group._counter;
    if (group._counter == static_cast<int>(group.Authorings.size())) {
      ++_groupCounter;
      if (_groupCounter == static_cast<int>(_hitTargets.size())) {
        // Cleared before the signal, so a health change caused by its handlers can no longer count
        // or complete the step again.
        _isPlaying = false;
        _otherHits.Clear();
        Complete();
      }
    }
  }
  RefreshText();
}

std::string HitTargetFlowElement::GroupLine(const HitTarget& group) const {
  LocalizationManager* localization = _localization.Get();
  if (!localization) return {};
  std::string line =
      group._customLocalization
          ? localization->GetString(group.Key)
          : localization->GetString(group.Kill ? "Game_Objective_Common_Kill" : "Game_Objective_Common_Hit",
                                    {group.Key}, {true});
  const size_t count = group.Authorings.size();
  // One hit out of three adds " 1/3"; a single target gets no count.
  if (count >= 2) line += " " + std::to_string(group._counter) + "/" + std::to_string(count);
  return line;
}

void HitTargetFlowElement::RefreshText() {
  // The groups' lines share the one objective line, so they are kept apart by a comma.
  std::string text;
  // Without a localization manager each line is empty, so no comma is added and the whole text
  // stays empty.
  for (const HitTarget& group : _hitTargets) {
    if (!text.empty()) text += ", ";
    text += GroupLine(group);
  }
  SubObjectives.Value(text);
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

// _counter and _hits are left out because they are run state, set anew by Play.
QUIVER_TYPE(FE::HitTarget, "Game.Scenario.FlowElements.HitTarget") {
  type.Field("Authorings", &FE::HitTarget::Authorings);
  type.Field("Kill", &FE::HitTarget::Kill);
  type.Field("_customLocalization", &FE::HitTarget::_customLocalization);
  type.Field("Key", &FE::HitTarget::Key);
}

QUIVER_TYPE(FE::HitTargetFlowElement, "Game.Scenario.FlowElements.HitTargetFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_hitTargets", &FE::HitTargetFlowElement::_hitTargets);
  type.Field("Blink", &FE::HitTargetFlowElement::Blink);
}
