/*
 * Runs a score race between the player and the other scorers, with its display. Conversion
 * collects the dummies, Play shows the view and starts one random timer per dummy, and
 * ElementUpdate watches the level score until the target ends the duel. The two displayed scores
 * arrive by separate routes: the opponents' as AddScoreEvent messages summed in the view, the
 * player's from the scenario's Score. The view only displays; completion depends on the scenario's
 * score alone.
 */
#include "game/scenario/flow/DuelScoreFlowElement.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/Scenario.h"
#include "game/services/CompositeFormat.h"
#include "game/services/LocalizationManager.h"
#include "game/views/TargetViews.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Random.h"
#include "engine/rx/Scheduler.h"
#include "engine/ui/Text.h"

namespace Game::Scenario::FlowElements {

using Utils::Localization::CompositeFormat;
using Utils::Localization::FormatArgument;

namespace {

std::string Localized(const char* key) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  return localization ? localization->GetString(key) : std::string();
}

// Fills {0} with the localized label and {1} with the score. Without a localization manager the
// label is empty and the line begins with the colon.
std::string ScoreLine(const char* key, const char* format, float score) {
  const FormatArgument args[] = {FormatArgument(Localized(key)), FormatArgument(score)};
  return CompositeFormat::Format(format, args);
}

// Yields null when the dummy has no view or one of another kind, so callers test the result.
Views::DummyTargetView* DummyView(const Models::DummyTargetModel& dummy) {
  return dynamic_cast<Views::DummyTargetView*>(dummy.View());
}

} // namespace

void DuelScoreView::SetState(bool state) { GetGameObject()->SetActive(state); }

// The first score line wins: an authored or already adopted one is kept. Before Init the object is
// left visible, because Init hides whatever _uiScore then names.
void DuelScoreView::AdoptUiScore(Engine::GameObject* score) {
  if (!score || _uiScore) return;
  _uiScore = Engine::Ref<Engine::GameObject>(score);
  if (_initialised) score->SetActive(false);
}

void DuelScoreView::Init(Game::Scenario::Scenario* scenario) {
  if (Engine::GameObject* score = _uiScore.Get()) score->SetActive(false);
  // Written at once because this line is otherwise redrawn only when an opponent scores.
  if (Engine::Text* text = _opponentScoreText.Get())
    text->SetText(ScoreLine("Game_Duel_OpponentScore", "{0}: {1}", 0.0f));
  if (_initialised) return; // a second Init must not count every opponent point twice
  _initialised = true;
  Core::MessageBus::OnEvent<Core::AddScoreEvent>()
      .Subscribe([this](const Core::AddScoreEvent& e) {
        Core::GameCore* core = Core::GameCore::Instance();
        auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
        // With no player model every event is added to the opponents' sum.
        if (player && e.Owner.get() == static_cast<const Models::Entity*>(player.get())) return;
        _opponentScore += e.Score;
        if (Engine::Text* text = _opponentScoreText.Get())
          text->SetText(ScoreLine("Game_Duel_OpponentScore", "{0}: {1:N0}", _opponentScore));
      })
      .AddTo(_subscriptions);
  // Without a scenario the opponents' side still works, and the player's text is left as it was.
  if (!scenario) return;
  scenario->Score
      .Subscribe([this](const float& score) {
        if (Engine::Text* text = _playerScoreText.Get())
          text->SetText(ScoreLine("Game_Duel_PlayerScore", "{0}: {1:N0}", score));
      })
      .AddTo(_subscriptions);
}

void DuelScoreFlowElement::OnCreated() {
  for (size_t i = 0; i < _dummyAuthorings.size(); ++i) {
    Core::ModelAuthoring* marker = _dummyAuthorings[i].Get();
    if (!marker) {
      Core::LevelDataErrors::Report("Step \"{}\": _dummyAuthorings[{}] names no marker",
                                    GetGameObject()->Name, i);
      continue;
    }
    marker->OnConvert
        .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
          if (auto dummy = std::dynamic_pointer_cast<Models::DummyTargetModel>(model))
            _dummyModels.push_back(dummy);
        })
        .AddTo(_subscriptions);
  }
}

// Needs the markers converted beforehand, since only the dummies collected by then get a timer.
// The view is optional; the duel runs without it.
void DuelScoreFlowElement::Play() {
  if (DuelScoreView* view = _duelScoreView.Get()) {
    view->SetState(true);
    view->Init(Scenario.Get());
  }
  for (const auto& dummy : _dummyModels) {
    // A pending timer holds the dummy weakly, so it does not prolong the dummy's life and does
    // nothing if the dummy is gone.
    std::weak_ptr<Models::DummyTargetModel> weak = dummy;
    Engine::Disposable timer =
        Engine::Scheduler::Main().Timer(Engine::Random::Range(0.0f, MaxStandUpDelay), [weak] {
          if (auto standing = weak.lock())
            if (Views::DummyTargetView* view = DummyView(*standing)) view->SetDummyState(true);
        });
    // Kept in two places for two endings: _d lets a won duel cancel the timers, _subscriptions
    // lets the step's destruction do so.
    _d.push_back(timer);
    _subscriptions.Add(timer);
  }
}

void DuelScoreFlowElement::ElementUpdate() {
  // With a TargetScore of 50, a score of 49.5 returns here and 50 goes on. The flag keeps later
  // updates from completing the step again, as the score stays above the target.
  if (_isCompleted || !Scenario || Scenario->Score.Value() < TargetScore) return;
  _isCompleted = true;
  if (DuelScoreView* view = _duelScoreView.Get()) view->SetState(false);
  Complete();
  // Timers are cancelled before the dummies are laid down. Otherwise a dummy drawn to stand at 4.8
  // seconds would rise again after a duel won at 3 seconds.
  for (Engine::Disposable& timer : _d) timer.Dispose();
  _d.clear();
  for (const auto& dummy : _dummyModels) {
    if (Views::DummyTargetView* view = DummyView(*dummy)) view->SetDummyState(false);
    // Set on the model, outside the view test, so it also holds for a dummy without a view.
    dummy->StayDown = true;
  }
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::DuelScoreView, "Game.Scenario.FlowElements.DuelScoreView") {
  type.Base<Engine::Behaviour>();
  type.Field("_uiScore", &FE::DuelScoreView::_uiScore);
  type.Field("_playerScoreText", &FE::DuelScoreView::_playerScoreText);
  type.Field("_opponentScoreText", &FE::DuelScoreView::_opponentScoreText);
}

// Only the view and the markers are registered here; the collected dummies, the timers and the
// completion flag are play state.
QUIVER_TYPE(FE::DuelScoreFlowElement, "Game.Scenario.FlowElements.DuelScoreFlowElement") {
  type.Base<FE::ScoreFlowElement>();
  type.Field("_duelScoreView", &FE::DuelScoreFlowElement::_duelScoreView);
  type.Field("_dummyAuthorings", &FE::DuelScoreFlowElement::_dummyAuthorings);
}
