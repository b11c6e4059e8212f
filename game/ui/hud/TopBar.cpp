#include "game/ui/hud/TopBar.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/flow/DuelScoreFlowElement.h"
#include "game/services/CompositeFormat.h"
#include "game/services/LocalizationManager.h"
#include "game/ui/PanelManager.h"
#include "game/ui/UiSounds.h"
#include "game/ui/hud/PlayerHealthPanel.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

#include <cmath>

namespace UI {

void TopBar::Start() {
  if (Engine::Button* button = _showMenuButton.Get())
    button->OnClick.AddListener([] {
      // The panel manager is looked up at each press, and the press sounds even when none is
      // found.
      if (auto* panels = PanelManager::Find()) panels->ShowPanel(PanelType::InGameMenu);
      PlayButtonSound(Audio::ClipType::BigButton);
    });
  Engine::Ref<TopBar> self(this);
  _finished = Game::Core::MessageBus::OnEvent<Game::Scenario::ScenarioFinishedEvent>().Subscribe(
      [self](const Game::Scenario::ScenarioFinishedEvent&) {
        if (self) self->Finish();
      });
  // The in-game panels pause play while they are open: the pause panel first among them.
  _pause = Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>().Subscribe(
      [self](const Game::Core::PauseGameEvent& e) {
        if (self) self->SetPaused(e.Pause);
      });
}

void TopBar::SetPaused(bool paused) {
  _paused = paused;
  // After a win IsShown stays false whatever the pause event says, so resuming does not bring the
  // bar back.
  GetGameObject()->SetActive(IsShown());
}

void TopBar::Finish() {
  _won = true;
  // Whatever switches the bar's object on again later (a panel that hides) shows nothing of it.
  Engine::Transform* own = GetTransform();
  for (size_t i = 0; i < own->ChildCount(); ++i) own->GetChild(i)->GetGameObject()->SetActive(false);
  GetGameObject()->SetActive(false);
}

void TopBar::OnDestroy() {
  _finished.Dispose();
  _pause.Dispose();
}

std::string ScoreView::FormatScore(float score) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  // The key made once: the score line is formatted at every hit.
  static const std::string key = HeaderKey;
  // Without a localization manager the key itself stands in as the header.
  std::string header = localization ? localization->GetString(key) : key;
  // The score is rounded to a whole number before formatting, and N0 adds group separators without
  // decimals: 1233.6 becomes 1234 and shows as 1,234 in English.
  const Utils::Localization::FormatArgument args[] = {std::move(header),
                                                      static_cast<double>(std::round(score))};
  return Utils::Localization::CompositeFormat::Format("{0}: {1:N0}", args);
}

void ScoreView::Start() {
  // A duel shows the player's score in its own view; this line gives way to it.
  for (auto* duel : Engine::FindObjectsOfType<Game::Scenario::FlowElements::DuelScoreView>(true))
    duel->AdoptUiScore(GetGameObject());
  auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  // Without a scenario the line keeps its designed text.
  if (!scenario) return;
  Engine::Ref<ScoreView> self(this);
  _subscription = scenario->Score.Subscribe([self](const float& score) {
    if (!self) return;
    self->_score = score;
    if (self->_scoreText) self->_scoreText->SetText(FormatScore(score));
  });
  if (auto* localization = Utils::Localization::LocalizationManager::Instance()) {
    _localization = localization;
    _languageHandler = localization->OnLanguageChanged.Add([this] {
      if (_scoreText) _scoreText->SetText(FormatScore(_score));
    });
  }
}

void ScoreView::OnDestroy() {
  _subscription.Dispose();
  if (_languageHandler)
    if (auto* localization = _localization.Get()) localization->OnLanguageChanged.Remove(*_languageHandler);
  _languageHandler.reset();
}

} // namespace UI

QUIVER_TYPE(UI::TopBar, "UI.TopBar") {
  type.Base<Engine::Behaviour>();
  type.Field("_showMenuButton", &UI::TopBar::_showMenuButton);
  type.Field("HealthPanel", &UI::TopBar::HealthPanel);
}
QUIVER_TYPE(UI::ScoreView, "UI.ScoreView") {
  type.Base<Engine::Behaviour>();
  type.Field("_scoreText", &UI::ScoreView::_scoreText);
}
