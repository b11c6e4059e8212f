#include "game/scenario/Scenario.h"

#include "game/audio/AudioManager.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/ScenarioHooks.h"
#include "game/scenario/conditions/ScenarioStateElementBase.h"
#include "game/scenario/flow/ScenarioFlowElement.h"
#include "game/scenario/views/ScenarioObjectiveView.h"
#include "game/services/InterlevelData.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/TypeRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/RunStats.h"
#include "engine/core/Scene.h"
#include "engine/rx/Scheduler.h"

#include <fmt/format.h>

namespace Game::Scenario {

using FlowElements::ScenarioFlowElement;
using StateElements::ScenarioStateElementBase;

Scenario::Scenario() = default;
Scenario::~Scenario() = default;

bool Scenario::CanRevive() const {
  if (!EnableRewardedAds || ScenarioState != Game::Scenario::ScenarioState::Failed) return false;
  const ScenarioStateElementBase* cause = _failedBy.Get();
  return cause && cause->ClearedByRevive();
}

ScenarioFlowElement* Scenario::CurrentStep() const {
  if (_currentElementIndex < 0 || static_cast<size_t>(_currentElementIndex) >= FlowElements.size())
    return nullptr;
  return FlowElements[static_cast<size_t>(_currentElementIndex)].Get();
}

void Scenario::Awake() {
  // Steps and conditions on objects that have not woken still hook their markers before the game
  // core converts them.
  for (const auto& step : FlowElements)
    if (step) step->EnsureCreated();
  for (const auto* list : {&FailElements, &SuccessElements})
    for (const auto& condition : *list)
      if (condition) condition->EnsureCreated();
  AttachHandlers();
}

void Scenario::Start() { AttachHandlers(); }

// The end handlers must be in place before StartScenario can end the level (a flow of atomic
// steps runs through during the start), and the order of the game core's and this component's
// start hooks is not fixed: whichever comes first attaches them, once.
void Scenario::AttachHandlers() {
  if (_handlersAttached) return;
  _handlersAttached = true;
  OnScenarioFlowCompleted.Subscribe([this] { OnWin(); }).AddTo(_subscriptions);
  OnScenarioFailed.Subscribe([this] { OnLoss(); }).AddTo(_subscriptions);
  OnScenarioSuccess.Subscribe([this] { OnWin(); }).AddTo(_subscriptions);
  _statsHelper = ScenarioHooks::CreateStatsSender();
  Core::MessageBus::OnEvent<ResetPlayerEvent>()
      .Subscribe([this](const ResetPlayerEvent&) { OnRevive(); })
      .AddTo(_subscriptions);
}

void Scenario::StartScenario() {
  if (_started) {
    Engine::Log::Warning("Scenario \"{}\" was started twice; the second start is ignored",
                         GetGameObject()->Name);
    return;
  }
  _started = true;
  AttachHandlers();
  _objectiveView = Engine::FindObjectOfType<ScenarioObjectiveView>();
  CheckData();
  InitScenario();
}

// Designer mistakes get one error line each, naming the object and the field; the level still runs
// with what is usable.
void Scenario::CheckData() {
  const std::string name = LevelName() + "\": scenario \"" + GetGameObject()->Name;
  if (FlowElements.empty()) Core::LevelDataErrors::Report("Level \"{}\": FlowElements holds no step", name);
  for (size_t i = 0; i < FlowElements.size(); ++i)
    if (!FlowElements[i])
      Core::LevelDataErrors::Report("Level \"{}\": FlowElements[{}] names no step; the flow moves past it",
                                    name, i);
  for (size_t i = 0; i < FailElements.size(); ++i)
    if (!FailElements[i])
      Core::LevelDataErrors::Report("Level \"{}\": FailElements[{}] names no condition", name, i);
  for (size_t i = 0; i < SuccessElements.size(); ++i)
    if (!SuccessElements[i])
      Core::LevelDataErrors::Report("Level \"{}\": SuccessElements[{}] names no condition", name, i);
  if (!FlowElements.empty() &&
      (_currentElementIndex < 0 || static_cast<size_t>(_currentElementIndex) >= FlowElements.size())) {
    Core::LevelDataErrors::Report(
        "Level \"{}\": _currentElementIndex {} is outside the {} steps; starting at step 0", name,
        _currentElementIndex, FlowElements.size());
    _currentElementIndex = 0;
  }
}

void Scenario::InitScenario() {
  for (const auto& step : FlowElements) {
    if (!step) continue;
    step->Init(this);
    step->OnComplete.Subscribe([this] { OnStepCompleted(); }).AddTo(_subscriptions);
  }
  for (const auto& condition : FailElements)
    if (condition) condition->Init(this);
  for (const auto& condition : SuccessElements)
    if (condition) condition->Init(this);
  ScenarioState = Game::Scenario::ScenarioState::InProgress;
  Score.Subscribe([this](const float&) { PublishCounters(); }).AddTo(_subscriptions);
  PlayCurrent();
  SubscribePlayerScore();
  GiveArrowSupply();
}

std::string Scenario::LevelName() const {
  const Engine::Scene* scene = GetGameObject()->GetScene();
  return scene ? scene->Name() : std::string();
}

void Scenario::PlayCurrent() {
  PublishCounters();
  if (_currentElementIndex < 0 || static_cast<size_t>(_currentElementIndex) >= FlowElements.size()) return;
  ScenarioFlowElement* step = CurrentStep();
  // A step that cannot run would hold the level for ever: it is reported and passed over, so a
  // broken level never hangs in silence. An entry that names nothing was reported at the start.
  if (!step) {
    NextStep();
    return;
  }
  if (const std::string why = step->Unresolved(); !why.empty()) {
    const Engine::TypeInfo* type = Engine::TypeRegistry::Find(typeid(*step));
    Core::LevelDataErrors::Report("Level \"{}\": step {} \"{}\" ({}) cannot run: {}; the flow moves past it",
                                  LevelName(), _currentElementIndex, step->GetGameObject()->Name,
                                  type ? type->Name : std::string("step"), why);
    NextStep();
    return;
  }
  step->Play();
  // The step may have completed inside Play and the flow moved on; bind what is current now only
  // if it is still this step.
  if (_objectiveView && CurrentStep() == step) _objectiveView->Bind(step);
}

void Scenario::Update() {
  if (!_started || ScenarioState != Game::Scenario::ScenarioState::InProgress) return;
  if (ScenarioFlowElement* step = CurrentStep()) step->ElementUpdate();
  // A step's update may itself have ended the level (the flow ran out): nothing more this frame.
  if (ScenarioState != Game::Scenario::ScenarioState::InProgress) return;
  for (const auto& condition : FailElements) {
    if (condition && condition->GetState()) {
      _failedBy = condition;
      SetState(Game::Scenario::ScenarioState::Failed);
      OnScenarioFailed.OnNext();
      return;
    }
  }
  for (const auto& condition : SuccessElements) {
    if (condition && condition->GetState()) {
      SetState(Game::Scenario::ScenarioState::Successful);
      OnScenarioSuccess.OnNext();
      return;
    }
  }
}

// Every signal advances the flow by one step, whichever step gave it.
void Scenario::OnStepCompleted() {
  ScenarioFlowElement* step = CurrentStep();
  if (!step) return; // the flow has run out: nothing left to advance to
  if (step->Atomic) {
    NextStep();
    return;
  }
  Engine::Scheduler::Main().Timer(StepAdvanceDelay, [this] { NextStep(); }).AddTo(_subscriptions);
}

void Scenario::NextStep() {
  const int count = static_cast<int>(FlowElements.size());
  // Once the flow has run out, later signals (a step completing twice, a delayed advance) must not
  // win the level again or index past the list.
  if (_currentElementIndex >= count) return;
  ++_currentElementIndex;
  if (_currentElementIndex == count) {
    SetState(Game::Scenario::ScenarioState::Successful);
    OnScenarioFlowCompleted.OnNext();
    return;
  }
  PlayCurrent();
}

void Scenario::SetState(Game::Scenario::ScenarioState state) {
  ScenarioState = state;
  PublishCounters();
}

void Scenario::OnWin() {
  // A level is won once: a success condition followed by the end of the flow shows one panel,
  // records once and reports once.
  if (_winHandled) return;
  _winHandled = true;
  Engine::Scheduler::Main()
      .Timer(ScenarioFinishWaitDuration,
             [this] {
               ShowEndGamePanel();
               RecordProgress();
               CountFinishedLevel();
             })
      .AddTo(_subscriptions);
  Core::MessageBus::Publish(ScenarioFinishedEvent());
  SendStats(true);
  if (Audio::AudioManager* audio = Audio::AudioManager::Instance())
    audio->Play2DAudio(Audio::ClipType::Success, 1.0f);
}

void Scenario::OnLoss() {
  ShowEndGamePanel();
  SendStats(false);
  CountFinishedLevel();
}

void Scenario::OnRevive() {
  // Only a lost level comes back; a revive arriving in any other state changes nothing.
  if (ScenarioState != Game::Scenario::ScenarioState::Failed) return;
  RevivePlayer();
  _failedBy.Reset();
  SetState(Game::Scenario::ScenarioState::InProgress);
}

void Scenario::RecordProgress() const {
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Current();
  if (!data) return;
  data->RecordWonLevel(ScenarioHooks::CurrentLevelIndex(), Score.Value());
}

void Scenario::CountFinishedLevel() {
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Current();
  if (!data || !data->ApplicationConfig) return;
  data->ApplicationConfig->CountFinishedLevel();
  data->ApplicationConfig->Save();
}

void Scenario::ShowEndGamePanel() const {
  if (auto* panels = Engine::FindObjectOfType<IScenarioPanels>()) panels->ShowEndGamePanel();
}

void Scenario::SendStats(bool successful) {
  if (_statsHelper) _statsHelper->SendStats(ScenarioHooks::CurrentLevelIndex(), Score.Value(), successful);
}

void Scenario::PublishCounters() const {
  Engine::RunStats::SetText("scenario", ScenarioStateName(ScenarioState));
  Engine::RunStats::SetText("score", fmt::format("{}", Score.Value()));
  Engine::RunStats::Set("step", _currentElementIndex);
  Engine::RunStats::Set("steps", static_cast<int64_t>(FlowElements.size()));
}

void Scenario::OnDestroy() { _subscriptions.Dispose(); }

void Scenario::Reflect(Engine::TypeBuilder<Scenario>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("FlowElements", &Scenario::FlowElements);
  type.Field("FailElements", &Scenario::FailElements);
  type.Field("SuccessElements", &Scenario::SuccessElements);
  type.Field("EnableRewardedAds", &Scenario::EnableRewardedAds);
  type.Field("KillMeleeUnitsInRange", &Scenario::KillMeleeUnitsInRange);
  type.Field("KillRange", &Scenario::KillRange);
  type.Field("_currentElementIndex", &Scenario::_currentElementIndex);
}

} // namespace Game::Scenario

QUIVER_TYPE(Game::Scenario::Scenario, "Game.Scenario.Scenario") { Game::Scenario::Scenario::Reflect(type); }
