#pragma once
// The scoring duel against computer archers: the training dummies stand up at random times, the
// duel display shows both scores, and the player wins the duel (the step completes) the first
// frame the level score reaches TargetScore; the dummies then lie down for good. The opponents'
// race is judged by the training duel fail condition.
#include "game/scenario/flow/SimpleFlowElements.h"

#include <memory>
#include <vector>

namespace Engine {
class Text;
}
namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class DummyTargetModel;
}

namespace Game::Scenario::FlowElements {

// The duel's score display: the player's score and the opponents' sum. While it shows, the level's
// own score line (`_uiScore`) is hidden, so the player's score is shown once.
class DuelScoreView : public Engine::Behaviour {
public:
  Engine::Ref<Engine::GameObject> _uiScore;
  Engine::Ref<Engine::Text> _playerScoreText;
  Engine::Ref<Engine::Text> _opponentScoreText;

  void SetState(bool state);
  void Init(Game::Scenario::Scenario* scenario);
  // The level's score line offers itself when the level data could not name it (it lives in the
  // interface template): it becomes `_uiScore` if that is empty, hidden at once if the duel has
  // begun.
  void AdoptUiScore(Engine::GameObject* score);
  float OpponentScore() const { return _opponentScore; }

  void OnDestroy() override { _subscriptions.Dispose(); }

private:
  float _opponentScore = 0.0f;
  bool _initialised = false;
  Engine::CompositeDisposable _subscriptions;
};

class DuelScoreFlowElement : public ScoreFlowElement {
public:
  // Stand-up times are drawn from [0, MaxStandUpDelay] seconds.
  static constexpr float MaxStandUpDelay = 5.0f;

  Engine::Ref<DuelScoreView> _duelScoreView;
  std::vector<Engine::Ref<Core::ModelAuthoring>> _dummyAuthorings;

  void Play() override;
  void ElementUpdate() override;
  bool IsCompleted() const { return _isCompleted; }
  const std::vector<std::shared_ptr<Models::DummyTargetModel>>& Dummies() const { return _dummyModels; }

protected:
  void OnCreated() override;

private:
  std::vector<std::shared_ptr<Models::DummyTargetModel>> _dummyModels;
  bool _isCompleted = false;
  std::vector<Engine::Disposable> _d;
};

} // namespace Game::Scenario::FlowElements
