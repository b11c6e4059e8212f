#pragma once
// The script of a level: an ordered list of steps played one after the other, fail conditions
// (any of which loses the level) and success conditions (any of which wins it). Running off the
// end of the step list also wins. The runner keeps the level score, hands the player the level's
// arrows, shows the end panel, records progress and statistics, and revives the player after a
// lost level. The game core starts it once every marker has become a model.
#include "game/core/IScenarioStarter.h"
#include "game/scenario/ScenarioState.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <memory>
#include <vector>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Scenario {

namespace FlowElements {
class ScenarioFlowElement;
}
namespace StateElements {
class ScenarioStateElementBase;
}
class ScenarioObjectiveView;
class ILevelStatsSender;

class Scenario : public Engine::Behaviour, public Core::IScenarioStarter {
public:
  // Seconds between a won level and its end panel.
  static constexpr float ScenarioFinishWaitDuration = 2.0f;
  // Game seconds between a non-atomic step's completion and the next step.
  static constexpr float StepAdvanceDelay = 1.0f;

  Scenario();
  ~Scenario() override;

  std::vector<Engine::Ref<FlowElements::ScenarioFlowElement>> FlowElements;
  std::vector<Engine::Ref<StateElements::ScenarioStateElementBase>> FailElements;
  std::vector<Engine::Ref<StateElements::ScenarioStateElementBase>> SuccessElements;

  // Raised when the step list is exhausted, when a fail condition holds, when a success one does.
  Engine::Signal OnScenarioFlowCompleted;
  Engine::Signal OnScenarioFailed;
  Engine::Signal OnScenarioSuccess;

  // The level score: only score earned by the player counts.
  Engine::ReactiveProperty<float> Score{0.0f};
  Game::Scenario::ScenarioState ScenarioState = Game::Scenario::ScenarioState::InProgress;

  // Whether the lost-level panel offers a revive for a watched rewarded advertisement.
  bool EnableRewardedAds = false;
  // Whether a revive also kills attackers nearer to the player than KillRange.
  bool KillMeleeUnitsInRange = false;
  float KillRange = 0.0f;

  // Whether a revive can bring this lost level back: rewarded ads are on and the condition that
  // lost it is undone by a revive (the player's death). A level lost because a defended unit fell
  // would be lost again at once, so the end panel offers no revive for it.
  bool CanRevive() const;

  int CurrentElementIndex() const { return _currentElementIndex; }
  // The step being played; none before the start, past the end, or for a broken entry.
  FlowElements::ScenarioFlowElement* CurrentStep() const;

  // Called once by the game core at the level start.
  void StartScenario() override;
  void NextStep();

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<Scenario>& type);

private:
  void AttachHandlers();
  void CheckData();
  void InitScenario();
  void PlayCurrent();
  // The name of the scene the scenario runs in, for the messages about its data.
  std::string LevelName() const;
  void OnStepCompleted();
  void SetState(Game::Scenario::ScenarioState state);
  void OnWin();
  void OnLoss();
  void OnRevive();
  void RecordProgress() const;
  static void CountFinishedLevel();
  void ShowEndGamePanel() const;
  void SendStats(bool successful);
  void PublishCounters() const;

  // The player's side of the level: score ownership, the arrow supply, the revive. These need
  // the combat models.
  void SubscribePlayerScore();
  void GiveArrowSupply() const;
  void RevivePlayer() const;

  int _currentElementIndex = 0;
  bool _handlersAttached = false;
  bool _started = false;
  bool _winHandled = false;
  Engine::Ref<ScenarioObjectiveView> _objectiveView;
  std::unique_ptr<ILevelStatsSender> _statsHelper;
  Engine::Ref<StateElements::ScenarioStateElementBase> _failedBy;
  // Subscriptions and timers of the level; ended with the component so none outlives its scene.
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Scenario
