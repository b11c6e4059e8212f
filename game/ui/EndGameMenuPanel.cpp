/*
 * Runs the end-of-level panel and the in-game menu, along with the two scene changes they share.
 * Init attaches the button handlers once, while Show refreshes what depends on the state of play.
 * Leaving or restarting a level goes through the loading scene, with the destination handed over
 * in InterlevelData. The in-game menu also takes the top bar away while it is open.
 */
#include "game/ui/EndGameMenuPanel.h"

#include "game/ui/PanelManager.h"
#include "game/ui/RewardedAds.h"
#include "game/ui/UiSounds.h"
#include "game/ui/hud/TopBar.h"

#include "game/core/MessageBus.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/services/CompositeFormat.h"
#include "game/services/InterlevelData.h"
#include "game/services/LocalizationManager.h"
#include "game/services/SceneLoader.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace UI {

namespace {
std::string Localized(const std::string& key) {
  auto* localization = Utils::Localization::LocalizationManager::Instance();
  return localization ? localization->GetString(key) : Utils::Localization::LocalizationManager::MissingText;
}
std::string ActiveSceneName() {
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  return active ? active->Name() : std::string();
}
// The level after this one, or -1. A sample scene that carries the level panels is no level of the
// campaign: it has no next level, and asking the list about it would be a fault.
int NextLevelIndex() {
  auto* loader = Utils::SceneLoader::Instance();
  // A negative index marks a scene outside the level list; it has to be ruled out before
  // GetNextSceneIndex is asked.
  if (!loader || loader->GetCurrentSceneIndex() < 0) return -1;
  return loader->GetNextSceneIndex(ActiveSceneName());
}
// Buttons that are not assigned are skipped, so a panel layout may omit any of them.
template <class F> void OnClick(const Engine::Ref<Engine::Button>& button, F&& f) {
  if (Engine::Button* b = button.Get()) b->OnClick.AddListener(std::forward<F>(f));
}
void SetShown(const Engine::Ref<Engine::Button>& button, bool shown) {
  if (Engine::Button* b = button.Get()) b->GetGameObject()->SetActive(shown);
}
} // namespace

void LeaveToMenu() {
  // The destination travels in the holder and not in the LoadScene call, so it is written before
  // the load is requested.
  if (auto* holder = Utils::Data::InterlevelData::Current())
    holder->NextScene = Utils::SceneLoader::MenuSceneName;
  Engine::SceneManager::LoadScene(Utils::SceneLoader::LoadingSceneName);
}

void RestartLevel() {
  // Restarting means naming the active scene as the destination, so it is torn down and loaded
  // anew through the loading scene.
  if (auto* holder = Utils::Data::InterlevelData::Current()) holder->NextScene = ActiveSceneName();
  Engine::SceneManager::LoadScene(Utils::SceneLoader::LoadingSceneName);
}

std::string EndGameMenuPanel::ScoreLine(float score) {
  return Localized("Game_TopBar_Header_Score") + " : " +
         Utils::Localization::CompositeFormat::FormatNumber(static_cast<double>(score), "N0");
}

void EndGameMenuPanel::Init(PanelManager* manager) {
  InGamePanel::Init(manager);
  OnClick(ReturnToMenu, [] {
    LeaveToMenu();
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(RestartButton, [] {
    RestartLevel();
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(RewardedAdsButton, [this] {
    // The ad can finish after this panel is gone, so the callback holds a Ref that it can test
    // rather than a bare this.
    Engine::Ref<EndGameMenuPanel> self(this);
    RewardedAdCallbacks callbacks;
    callbacks.Finished = [self] {
      // Published whether or not the panel still exists; only closing the panels depends on it.
      Game::Core::MessageBus::Publish(Game::Scenario::ResetPlayerEvent());
      if (self && self->GetPanelManager()) self->GetPanelManager()->HideAll();
    };
    RewardedAds::Show(std::move(callbacks));
  });
  _nextIndex = NextLevelIndex();
  // Covers both -1, meaning no next level, and 0, since the first level cannot follow another. The
  // button is then hidden and gets no handler.
  if (_nextIndex <= 0) {
    SetShown(NextLevel, false);
  } else {
    // Copied into the handler by value, so the click does not depend on the panel's members.
    const int next = _nextIndex;
    OnClick(NextLevel, [next] {
      if (auto* sceneLoader = Utils::SceneLoader::Instance()) sceneLoader->LoadSceneBySceneIndex(next);
      PlayButtonSound(Audio::ClipType::BigButton);
    });
  }
}

void EndGameMenuPanel::Show() {
  InGamePanel::Show();
  auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  // Without a scenario there is no result to show, so texts, stars and buttons stay as they were.
  if (scenario == nullptr) return;
  auto* loader = Utils::SceneLoader::Instance();
  auto* holder = Utils::Data::InterlevelData::Current();
  const float score = scenario->Score.Value();
  const int level = loader ? loader->GetCurrentSceneIndex() : -1;
  // The condition groups as (holder and level >= 0), so a scene outside the campaign or a missing
  // holder gives 0 stars.
  const int stars = holder != nullptr && level >= 0 ? holder->CalculateStars(level, score) : 0;
  // Every state other than Successful is presented as a failure.
  const bool won = scenario->ScenarioState == Game::Scenario::ScenarioState::Successful;
  if (Engine::Text* result = ResultText.Get()) {
    result->SetText(Localized(won ? "Menu_EndGame_Success" : "Menu_EndGame_Fail"));
    result->SetColor(won ? Engine::Color{0.0f, 1.0f, 0.0f, 1.0f} : Engine::Color{1.0f, 0.0f, 0.0f, 1.0f});
  }
  // Stars are only ever lit here, never dimmed, so after a loss they keep the colour they already
  // had.
  if (won) {
    // The tests add up: with 2 stars the first two pass and Star3 is left alone.
    if (stars >= 1 && Star1) Star1->SetColor(Engine::Color::White());
    if (stars >= 2 && Star2) Star2->SetColor(Engine::Color::White());
    if (stars == 3 && Star3) Star3->SetColor(Engine::Color::White());
  }
  if (Engine::Text* line = ScoreText.Get()) line->SetText(ScoreLine(score));
  // Worked out again rather than taken from Init; it decides only whether the button is visible,
  // while the click uses the index from Init.
  const int next = NextLevelIndex();
  // A lost level hides the button even when a next level exists.
  SetShown(NextLevel, won && next > 0);
  // A revive heals the player; a loss it cannot undo (the duel, a defended unit's death) would come
  // straight back, so no ad is offered for it.
  SetShown(RewardedAdsButton, scenario->CanRevive());
}

void InGameMenuPanel::Init(PanelManager* manager) {
  InGamePanel::Init(manager);
  // Looked up once and kept, as both Show and Hide need the same bar later.
  _topBar = Engine::FindObjectOfType<UI::TopBar>(true);
  OnClick(RestartButton, [] {
    RestartLevel();
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(ReturnToMenuButton, [] {
    LeaveToMenu();
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(SettingButton, [this] {
    // Opens the settings through the manager, which is looked up at click time.
    if (auto* m = GetPanelManager()) m->ShowPanel(PanelType::Settings);
    PlayButtonSound(Audio::ClipType::BigButton);
  });
  OnClick(ClosePanelButton, [this] {
    if (auto* m = GetPanelManager()) m->HideAll();
    PlayButtonSound(Audio::ClipType::BigButton);
  });
}

// Returns null when the scene has no top bar, in which case Show and Hide leave out their bar
// step.
Engine::GameObject* InGameMenuPanel::TopBarObject() const {
  return _topBar ? _topBar->GetGameObject() : nullptr;
}

void InGameMenuPanel::Show() {
  InGamePanel::Show();
  if (Engine::GameObject* bar = TopBarObject()) bar->SetActive(false);
}

void InGameMenuPanel::Hide() {
  // The base class closes the panel first, so the bar is asked about its state only after that.
  InGamePanel::Hide();
  // Back as the bar itself would be: still away while another panel holds play paused, and for
  // good once the level is won.
  if (Engine::GameObject* bar = TopBarObject()) bar->SetActive(_topBar->IsShown());
}

} // namespace UI

// Registers the widget references only; the next level's index is worked out in Init.
QUIVER_TYPE(UI::EndGameMenuPanel, "UI.EndGameMenuPanel") {
  using UI::EndGameMenuPanel;
  type.Base<UI::InGamePanel>();
  type.Field("ResultText", &EndGameMenuPanel::ResultText);
  type.Field("ScoreText", &EndGameMenuPanel::ScoreText);
  type.Field("RewardedAdsButton", &EndGameMenuPanel::RewardedAdsButton);
  type.Field("RestartButton", &EndGameMenuPanel::RestartButton);
  type.Field("ReturnToMenu", &EndGameMenuPanel::ReturnToMenu);
  type.Field("NextLevel", &EndGameMenuPanel::NextLevel);
  type.Field("Star1", &EndGameMenuPanel::Star1);
  type.Field("Star2", &EndGameMenuPanel::Star2);
  type.Field("Star3", &EndGameMenuPanel::Star3);
}
// The top bar is not registered, because Init finds it in the scene.
QUIVER_TYPE(UI::InGameMenuPanel, "UI.InGameMenuPanel") {
  using UI::InGameMenuPanel;
  type.Base<UI::InGamePanel>();
  type.Field("RestartButton", &InGameMenuPanel::RestartButton);
  type.Field("ReturnToMenuButton", &InGameMenuPanel::ReturnToMenuButton);
  type.Field("SettingButton", &InGameMenuPanel::SettingButton);
  type.Field("ClosePanelButton", &InGameMenuPanel::ClosePanelButton);
}
