/*
 * Implements steps that each do one small job. Some act and signal within Play, so the flow may be
 * told to advance before Play returns; others signal later, from a timer, from the per-frame score
 * check or from the map view's callback. Timers are also placed in the base's subscriptions, so
 * they end with the step. Where a partner such as an animator, an event class or the scenario is
 * absent, the steps that act within Play still complete, so the level goes on.
 */
#include "game/scenario/flow/SimpleFlowElements.h"

#include "game/audio/AudioManager.h"
#include "game/combat/DestructibleModel.h"
#include "game/core/GameEventFactory.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioHooks.h"
#include "game/views/DestructibleView.h"

#include "engine/animation/Animator.h"
#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/rx/Scheduler.h"

namespace Game::Scenario::FlowElements {

void WaitFlowElement::Play() {
  // A timer left from an earlier Play is ended first, or it would raise a second completion
  // signal.
  _d.Dispose();
  _d = Engine::Scheduler::Main().Timer(_waitDuration, [this] { Complete(); });
  _subscriptions.Add(_d);
}

void ScoreFlowElement::OnCreated() {
  for (size_t i = 0; i < _targets.size(); ++i) {
    Core::ModelAuthoring* marker = _targets[i].Get();
    if (!marker) {
      Core::LevelDataErrors::Report("Step \"{}\": _targets[{}] names no marker", GetGameObject()->Name, i);
      continue;
    }
    marker->OnConvert
        .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
          auto target = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
          if (!target) return;
          _targetModels.push_back(target);
          // The handler is stored in the target's own signal; a shared pointer there would make
          // the target keep itself alive.
          std::weak_ptr<Models::DestructibleModel> weak = target;
          target->OnHealthChanged
              .Subscribe([this, weak](const float&) {
                // Before Play the markers are not yet this step's concern, and afterwards
                // ShowMarkers has already put them out.
                if (!_isPlaying) return;
                // The model is asked rather than its health compared with zero, because a target
                // can stop scoring without being destroyed.
                if (auto model = weak.lock(); model && !model->StillScores())
                  if (Views::DestructibleView* view = model->DestructibleView())
                    view->SetIndicatorState(false);
              })
              .AddTo(_subscriptions);
        })
        .AddTo(_subscriptions);
  }
}

void ScoreFlowElement::ShowMarkers(bool state) {
  for (const auto& weak : _targetModels) {
    auto model = weak.lock();
    if (!model) continue;
    if (Views::DestructibleView* view = model->DestructibleView())
      view->SetIndicatorState(state && model->StillScores());
  }
}

void ScoreFlowElement::Play() {
  _isPlaying = true;
  ShowMarkers(true);
}

void ScoreFlowElement::ElementUpdate() {
  // With a TargetScore of 100, a score of 99 waits while 100 or 130 completes. The score may stay
  // above the target, so Completed is what prevents a second signal.
  if (!Scenario || Completed || Scenario->Score.Value() < TargetScore) return;
  Completed = true;
  // Cleared before the markers go, so later health changes leave them alone.
  _isPlaying = false;
  ShowMarkers(false);
  Complete();
}

void EventPublisherFlowElement::Play() {
  // A name the factory can make nothing from yields no event; the step still completes below.
  std::unique_ptr<Core::GameEvent> evnt = Core::GameEventFactory::Create(_eventTypeString);
  if (evnt) {
    // Each entry stands alone: a bad one is logged by the factory and the rest still apply.
    for (const EventInfo& info : _eventInfos)
      Core::GameEventFactory::SetProperty(*evnt, info.Name, info.Type, info.Value);
    // Published only after all entries are applied, so handlers see the finished event.
    Core::MessageBus::Publish(*evnt);
  }
  Complete();
}

void SetAnimationStateFlowElement::Play() {
  Engine::Animator* animator = _animator.Get();
  // Without an animator neither the sound nor the wait happens.
  if (!animator) {
    Complete();
    return;
  }
  if (Audio::AudioManager* audio = Audio::AudioManager::Instance()) audio->Play2DAudio(_sound, 1.0f);
  animator->SetBool(_stateName, _value);
  // The wait is the length reported for the next state of layer 0, read after the bool is set: a
  // length of 1.5 signals 1.5 seconds later. It is not measured again if the animation changes
  // meanwhile.
  const float length = animator->GetNextAnimatorStateInfo(0).Length;
  Engine::Log::Info("{}", length);
  if (_dontWaitToComplete) {
    Complete();
    return;
  }
  // As in WaitFlowElement, a replay replaces the running timer instead of adding a second signal.
  _d.Dispose();
  _d = Engine::Scheduler::Main().Timer(length, [this] { Complete(); });
  _subscriptions.Add(_d);
}

namespace {

// The controls' event belongs to the aiming side of the game; it is made by its class name so that
// a level plays even in a build without it.
constexpr const char* ControllerEventName = "Game.Aim.ControllerStateChangedEvent";

} // namespace

void ChangeControllerStateFlowElement::Play() {
  // Looking the class up first turns its absence into a clear warning; the controls stay unchanged
  // and the flow still moves on.
  if (!Engine::TypeRegistry::Find(ControllerEventName)) {
    Engine::Log::Warning("There is no {}; the player's controls stay as they are", ControllerEventName);
  } else if (std::unique_ptr<Core::GameEvent> evnt = Core::GameEventFactory::Create(ControllerEventName)) {
    // The factory takes values as text, hence the strings for a bool.
    Core::GameEventFactory::SetProperty(*evnt, "State", "bool", ControllerState ? "true" : "false");
    Core::MessageBus::Publish(*evnt);
  }
  Complete();
}

void EnableDodgeFlowElement::Play() {
  // False publishes nothing, so such a step leaves the button as it was.
  if (_dodgeState) Core::MessageBus::Publish(DodgeStateChangeEvent(true));
  Complete();
}

void SetRewardedHealFlowElement::Play() {
  // All three settings are overwritten together, so a later step of this kind replaces each value,
  // including those it leaves at their defaults.
  if (Scenario) {
    Scenario->EnableRewardedAds = EnableAds;
    Scenario->KillMeleeUnitsInRange = KillMeleeUnitsInRange;
    Scenario->KillRange = KillRange;
  }
  Complete();
}

void MapFlowElement::Play() {
  // The level's map view rests on a hidden panel until a map step shows it.
  IMapFlowView* map = Engine::FindObjectOfType<IMapFlowView>(true);
  // Returns without a signal; Unresolved makes the same search, so the runner can skip the step
  // beforehand.
  if (!map) return;
  // The callback is handed to the map view and is not in _subscriptions, so it may come after the
  // step is destroyed; the ref is then empty and nothing is signalled.
  Engine::Ref<MapFlowElement> self(this);
  map->ShowMapPiece(_unlockedPieceIndex, [self] {
    if (MapFlowElement* step = self.Get()) step->Complete();
  });
}

std::string MapFlowElement::Unresolved() const {
  // Must search with the same argument as Play: leaving out hidden objects would report a resting
  // map as absent.
  if (!Engine::FindObjectOfType<IMapFlowView>(true)) return "the scene has no map view to show";
  return {};
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::WaitFlowElement, "Game.Scenario.FlowElements.WaitFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_waitDuration", &FE::WaitFlowElement::_waitDuration);
}

// Only the designer's data is registered; _targetModels and _isPlaying are built up at run time.
QUIVER_TYPE(FE::ScoreFlowElement, "Game.Scenario.FlowElements.ScoreFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("TargetScore", &FE::ScoreFlowElement::TargetScore);
  type.Field("_targets", &FE::ScoreFlowElement::_targets);
}

// A plain value and not a step, hence no Base; EventPublisherFlowElement holds a list of these.
QUIVER_TYPE(FE::EventInfo, "Game.Scenario.FlowElements.EventInfo") {
  type.Field("Name", &FE::EventInfo::Name);
  type.Field("Type", &FE::EventInfo::Type);
  type.Field("Value", &FE::EventInfo::Value);
}

QUIVER_TYPE(FE::EventPublisherFlowElement, "Game.Scenario.FlowElements.EventPublisherFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_eventTypeString", &FE::EventPublisherFlowElement::_eventTypeString);
  type.Field("_eventInfos", &FE::EventPublisherFlowElement::_eventInfos);
}

// The timer handle _d is left out, since Play creates it.
QUIVER_TYPE(FE::SetAnimationStateFlowElement, "Game.Scenario.FlowElements.SetAnimationStateFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_stateName", &FE::SetAnimationStateFlowElement::_stateName);
  type.Field("_value", &FE::SetAnimationStateFlowElement::_value);
  type.Field("_animator", &FE::SetAnimationStateFlowElement::_animator);
  type.Field("_dontWaitToComplete", &FE::SetAnimationStateFlowElement::_dontWaitToComplete);
  type.Field("_sound", &FE::SetAnimationStateFlowElement::_sound);
}

QUIVER_TYPE(FE::ChangeControllerStateFlowElement,
            "Game.Scenario.FlowElements.ChangeControllerStateFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("ControllerState", &FE::ChangeControllerStateFlowElement::ControllerState);
}

QUIVER_TYPE(FE::EnableDodgeFlowElement, "Game.Scenario.FlowElements.EnableDodgeFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_dodgeState", &FE::EnableDodgeFlowElement::_dodgeState);
}

QUIVER_TYPE(FE::SetRewardedHealFlowElement, "Game.Scenario.FlowElements.SetRewardedHealFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("EnableAds", &FE::SetRewardedHealFlowElement::EnableAds);
  type.Field("KillMeleeUnitsInRange", &FE::SetRewardedHealFlowElement::KillMeleeUnitsInRange);
  type.Field("KillRange", &FE::SetRewardedHealFlowElement::KillRange);
}

QUIVER_TYPE(FE::MapFlowElement, "Game.Scenario.FlowElements.MapFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_unlockedPieceIndex", &FE::MapFlowElement::_unlockedPieceIndex);
}
