// The panels of a level scene: pause, settings and the end-game panel after a win, a loss and the
// last level, on the shipped level scenes and their interface template.
#include "UiTestSupport.h"

#include "game/aiming/AimController.h"
#include "game/aiming/AimControllerView.h"
#include "game/combat/ArrowSwitcherView.h"
#include "game/combat/DestructibleModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/core/ViewBase.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/scenario/conditions/ModelConditions.h"
#include "game/scenario/flow/DuelScoreFlowElement.h"
#include "game/ui/EndGameMenuPanel.h"
#include "game/ui/PanelManager.h"
#include "game/ui/RewardedAds.h"
#include "game/ui/hud/TopBar.h"

#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"

#include <cmath>
#include <functional>

namespace UiTest {
namespace {

using Game::Scenario::ScenarioState;
using UI::PanelType;

class LevelPanelsTest : public MenuFixture {
protected:
  void TearDown() override {
    UI::RewardedAds::SetProvider(nullptr);
    MenuFixture::TearDown();
  }
  // Opens a level with a scenario that has ended as given (no game core: nothing plays).
  Game::Scenario::Scenario* OpenEnded(const std::string& level, ScenarioState state, float score, bool ads) {
    Open(level);
    // The campaign's levels carry their own scenario; it is the one the panels read.
    auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
    if (!scenario)
      scenario = Engine::GameObject::Create("Scenario")->AddComponent<Game::Scenario::Scenario>();
    scenario->Score.Value(score);
    scenario->ScenarioState = state;
    scenario->EnableRewardedAds = ads;
    StepFrames(1);
    UI::PanelManager::Find()->ShowEndGamePanel();
    Settle();
    return scenario;
  }
  static UI::EndGameMenuPanel* EndGame() {
    return static_cast<UI::EndGameMenuPanel*>(UI::PanelManager::Find()->GetPanel(PanelType::EndGame));
  }
  static bool Active(const Engine::Ref<Engine::Button>& b) { return b->GetGameObject()->ActiveSelf(); }
  static int WhiteStars() {
    int n = 0;
    for (auto* star : {EndGame()->Star1.Get(), EndGame()->Star2.Get(), EndGame()->Star3.Get()})
      n += star->GetColor() == Engine::Color::White() ? 1 : 0;
    return n;
  }
};

TEST_F(LevelPanelsTest, ALevelStartsWithEveryPanelHiddenAndItsInterfaceShown) {
  Open("Level1");
  Settle();
  auto* panels = UI::PanelManager::Find();
  ASSERT_NE(panels, nullptr);
  EXPECT_EQ(panels->PanelCount(), 3u);
  for (PanelType type : {PanelType::InGameMenu, PanelType::Settings, PanelType::EndGame})
    EXPECT_FALSE(panels->GetPanel(type)->IsShown());
  EXPECT_TRUE(Find("Level Interface/Game UI")->ActiveSelf());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LevelPanelsTest, PauseThenSettingsThenBackKeepsPlayPausedUntilResumed) {
  Open("Level1");
  Engine::GameObject::Create("Game Core")->AddComponent<Game::Core::GameCore>();
  StepFrames(2);
  Tap("Top Bar/Pause Button");
  Settle();
  auto* panels = UI::PanelManager::Find();
  EXPECT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(Find("Safe Area/Top Bar")->ActiveSelf());
  EXPECT_FALSE(Find("Level Interface/Game UI")->ActiveSelf());
  // Two objects are called "Top Bar": the pause button's and the one with the health and the
  // score. The panel hides the latter, found by its component.
  auto* pause = static_cast<UI::InGameMenuPanel*>(panels->GetPanel(PanelType::InGameMenu));
  Engine::GameObject* bar = pause->TopBarObject();
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar, Find("Level HUD/Safe Area/Top Bar"));
  EXPECT_NE(bar->GetComponent<UI::TopBar>(), nullptr);
  EXPECT_FALSE(bar->ActiveSelf());

  Tap("Pause/Card/Settings Button");
  Settle();
  EXPECT_TRUE(panels->GetPanel(PanelType::Settings)->IsShown());
  EXPECT_FALSE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_FALSE(bar->ActiveSelf()) << "the settings opened from the pause panel keep the bar away";

  Tap("Settings/Card/Back Button");
  Settle();
  EXPECT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

  Tap("Pause/Card/Resume Button");
  Settle();
  EXPECT_FALSE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Find("Safe Area/Top Bar")->ActiveSelf());
  EXPECT_TRUE(Find("Level Interface/Game UI")->ActiveSelf());
  EXPECT_TRUE(bar->ActiveSelf());
}

// The campaign's arrow switcher is designed without a button: it takes the HUD's, which shows the
// current arrow's icon and count; a tap there switches to the next kind.
TEST_F(LevelPanelsTest, TheHudArrowButtonShowsTheCurrentArrowAndATapSwitches) {
  Open("Level8");
  Engine::GameObject::Create("Game Core")->AddComponent<Game::Core::GameCore>();
  StepFrames(2);
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>(true);
  ASSERT_NE(switcher, nullptr);
  Engine::GameObject* button = Find("Safe Area/Arrow Button");
  ASSERT_NE(button, nullptr);
  ASSERT_EQ(switcher->SwitchButton.Get(), button->GetComponent<Engine::Button>());
  EXPECT_TRUE(button->ActiveInHierarchy());
  ASSERT_EQ(switcher->SlotCount(), 3); // standard, heavy and fire arrows
  auto shown = [&] {
    int count = 0, index = -1;
    for (int i = 0; i < switcher->SlotCount(); ++i)
      if (switcher->SlotObject(i) && switcher->SlotObject(i)->ActiveSelf()) ++count, index = i;
    return count == 1 ? index : -1;
  };
  ASSERT_EQ(shown(), 0);
  Engine::GameObject* slot = switcher->SlotObject(0);
  EXPECT_EQ(slot->GetTransform()->Parent(), button->GetTransform());
  EXPECT_NE(slot->GetComponentInChildren<Engine::Image>(true)->GetSprite(), nullptr);
  EXPECT_EQ(slot->GetComponentInChildren<Engine::Text>(true)->GetText(), switcher->SlotText(0));

  Tap("Safe Area/Arrow Button");
  EXPECT_EQ(switcher->Current(), 1);
  EXPECT_EQ(shown(), 1);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

// Level 3's duel view shows the player's score beside the rivals'; the top bar's own score line
// gives way to it, so the player's score shows once. Other levels keep the line.
TEST_F(LevelPanelsTest, TheDuelShowsThePlayersScoreOnceInPlaceOfTheTopBarsLine) {
  for (const char* level : {"Level3", "Level4"}) {
    const bool duel = std::string(level) == "Level3";
    Open(level);
    if (!Engine::FindObjectOfType<Game::Core::GameCore>())
      Engine::GameObject::Create("Game Core")->AddComponent<Game::Core::GameCore>();
    StepFrames(3);
    auto* line = Engine::FindObjectOfType<UI::ScoreView>(true);
    ASSERT_NE(line, nullptr) << level;
    EXPECT_EQ(line->GetGameObject()->ActiveInHierarchy(), !duel) << level;
    auto* view = Engine::FindObjectOfType<Game::Scenario::FlowElements::DuelScoreView>(true);
    ASSERT_EQ(view != nullptr, duel) << level;
    if (!view) continue;
    EXPECT_TRUE(view->GetGameObject()->ActiveInHierarchy());
    EXPECT_EQ(view->_uiScore.Get(), line->GetGameObject());
    EXPECT_EQ(view->_playerScoreText->GetText(), "You: 0");
    EXPECT_EQ(view->_opponentScoreText->GetText(), "Rivals: 0");
  }
}

// The level kit designs the aim controls without pictures; the view gives them the drawn ones,
// and an image the designer gave a sprite keeps it.
TEST_F(LevelPanelsTest, TheAimControlsWearTheirPicturesUnlessDesignedWithTheirOwn) {
  Open("Level5");
  auto* view = Engine::FindObjectOfType<Game::Aim::AimControllerView>();
  ASSERT_NE(view, nullptr);
  auto sprite = [](const char* name) { return Engine::Resources::Load<Engine::Sprite>(name); };
  Engine::GameObject* button = view->_shootButton->GetGameObject();
  EXPECT_EQ(button->GetComponent<Engine::Image>()->GetSprite(), sprite("UI/Hud/ShootButton"));
  EXPECT_EQ(view->_shootButtonImage->GetSprite(), sprite("UI/Hud/ShootFill"));
  EXPECT_EQ(view->_shootButtonImage->GetColor(), Engine::Color::White());
  EXPECT_EQ(FindComponent<Engine::Image>("Shoot Button/Arrowhead")->GetSprite(), sprite("UI/Hud/ShootIcon"));
  EXPECT_EQ(view->_crosshairImage->GetSprite(), sprite("UI/Hud/Crosshair"));
  EXPECT_EQ(view->_crosshairPlaceholderImage->GetSprite(), sprite("UI/Hud/CrosshairDot"));
  EXPECT_EQ(view->_crosshairHitParent->GetComponent<Engine::Image>()->GetSprite(),
            sprite("UI/Hud/HitMarker"));

  Engine::GameObject* own = Engine::GameObject::Create("Own Shoot Button");
  auto* disc = own->AddComponent<Engine::Image>();
  disc->SetSprite(sprite("UI/Star"));
  Engine::GameObject* fill = Engine::GameObject::Create("Fill");
  fill->GetTransform()->SetParent(own->GetTransform(), false);
  auto* fillImage = fill->AddComponent<Engine::Image>();
  auto* other = Engine::GameObject::Create("Other View")->AddComponent<Game::Aim::AimControllerView>();
  other->_shootButton = own->AddComponent<Engine::Button>();
  other->_shootButtonImage = fillImage;
  other->_shootFillSprite.clear(); // designed to stay plain
  StepFrames(1);
  EXPECT_EQ(disc->GetSprite(), sprite("UI/Star"));
  EXPECT_EQ(fillImage->GetSprite(), nullptr);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LevelPanelsTest, RestartAndMenuLeaveThroughTheLoadingScene) {
  Open("Level3");
  Tap("Top Bar/Pause Button");
  Settle();
  Tap("Pause/Card/Restart Button");
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  EXPECT_EQ(Data().NextScene, "Level3");

  Open("Level3");
  Tap("Top Bar/Pause Button");
  Settle();
  Tap("Pause/Card/Menu Button");
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  EXPECT_EQ(Data().NextScene, "MainMenu");
}

TEST_F(LevelPanelsTest, AWinShowsTheResultScoreStarsAndTheNextLevel) {
  // Level 2's limits are 40, 75 and 106: a score equal to the second earns two stars.
  OpenEnded("Level2", ScenarioState::Successful, 75.0f, true);
  EXPECT_TRUE(EndGame()->IsShown());
  EXPECT_EQ(EndGame()->ResultText->GetText(), "Victory!");
  EXPECT_EQ(EndGame()->ResultText->GetColor(), (Engine::Color{0, 1, 0, 1}));
  EXPECT_EQ(EndGame()->ScoreText->GetText(), "Score : 75");
  EXPECT_EQ(WhiteStars(), 2);
  EXPECT_TRUE(Active(EndGame()->NextLevel));
  EXPECT_FALSE(Active(EndGame()->RewardedAdsButton));
  EXPECT_EQ(EndGame()->NextSceneIndex(), 2);

  Tap("End Game/Card/Next Level Button");
  EXPECT_EQ(Engine::SceneManager::ActiveScene()->Name(), "LoadingScene");
  EXPECT_EQ(Data().NextScene, "Level3");
}

TEST_F(LevelPanelsTest, WinningTheLastLevelHidesTheNextLevelButton) {
  OpenEnded("Level12", ScenarioState::Successful, 99999.0f, false);
  EXPECT_EQ(EndGame()->NextSceneIndex(), -1);
  EXPECT_FALSE(Active(EndGame()->NextLevel));
  EXPECT_EQ(WhiteStars(), 3);
}

// A sample that carries the level panels is not in the campaign's list: it has no next level, and
// that is no fault to log.
TEST_F(LevelPanelsTest, ASampleSceneWithThePanelsOffersNoNextLevelAndLogsNoError) {
  OpenEnded("HudSandbox", ScenarioState::Successful, 100.0f, false);
  EXPECT_EQ(EndGame()->NextSceneIndex(), -1);
  EXPECT_FALSE(Active(EndGame()->NextLevel));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

TEST_F(LevelPanelsTest, ALossOffersTheReviveOnlyWhenTheLevelAllowsIt) {
  OpenEnded("Level1", ScenarioState::Failed, 12345.6f, false);
  EXPECT_EQ(EndGame()->ResultText->GetText(), "Defeat");
  EXPECT_EQ(EndGame()->ResultText->GetColor(), (Engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(EndGame()->ScoreText->GetText(), "Score : 12,346");
  EXPECT_EQ(WhiteStars(), 0);
  EXPECT_FALSE(Active(EndGame()->NextLevel));
  EXPECT_FALSE(Active(EndGame()->RewardedAdsButton));
}

// The model a marker of the level became: the one in play standing where the marker stands.
std::shared_ptr<Models::DestructibleModel> ModelAtMarker(const Game::Core::ModelAuthoring* marker) {
  std::shared_ptr<Models::DestructibleModel> nearest;
  float best = 1.5f;
  if (!marker || !Game::Core::GameCore::Instance()) return nearest;
  const Engine::Vector3 at = marker->GetTransform()->Position();
  for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry()) {
    auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
    if (!unit || !unit->IsInUse() || !unit->View()) continue;
    const Engine::Vector3 d = unit->View()->GetTransform()->Position() - at;
    const float distance = std::sqrt(d.x * d.x + d.z * d.z);
    if (distance < best) {
      best = distance;
      nearest = unit;
    }
  }
  return nearest;
}

template <class T> T* Condition() {
  auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  if (!scenario) return nullptr;
  for (const auto& condition : scenario->FailElements)
    if (auto* found = dynamic_cast<T*>(condition.Get())) return found;
  return nullptr;
}

void Strike(const std::shared_ptr<Models::DestructibleModel>& unit) {
  ASSERT_NE(unit, nullptr);
  unit->Hit(1e6f, nullptr, 1);
}

// Each kind of loss, in the level that has it. A revive heals the player: only the player's death is
// undone by it, so only that loss offers the rewarded ad; the duel, a defended unit's death, the
// escort's fall and the destroyed tent would be lost again the frame after the ad.
TEST_F(LevelPanelsTest, TheReviveIsOfferedOnlyForALossThatARevivesUndoes) {
  namespace SE = Game::Scenario::StateElements;
  struct Case {
    const char* Level;
    const char* Loss;
    std::function<void()> Lose;
    double Seconds; // until the condition holds
    bool Offered;
  };
  const std::vector<Case> cases = {
      {"Level4", "the player's death",
       [] { Strike(Game::Core::GameCore::Instance()->GetModel<Models::PlayerModel>()); }, 0.1, true},
      {"Level3", "the rival's duel score",
       [] {
         Game::Core::AddScoreEvent e;
         e.Score = 250.0f; // earned by no player: the rival's
         Game::Core::MessageBus::Publish(e);
       },
       0.1, false},
      {"Level6", "the defended soldiers' death",
       [] {
         auto* defend = Condition<SE::DefendUnitsFailElement>();
         ASSERT_NE(defend, nullptr);
         ASSERT_FALSE(defend->_spawnedModels.empty());
         const auto units = defend->_spawnedModels;
         for (const auto& unit : units) Strike(std::dynamic_pointer_cast<Models::DestructibleModel>(unit));
       },
       0.1, false},
      {"Level7", "the scout's fall",
       [] {
         auto* scout = Condition<SE::WaveFailElement>();
         ASSERT_NE(scout, nullptr);
         Strike(ModelAtMarker(scout->_authoring.Get()));
       },
       0.1, false},
      {"Level9", "the destroyed tent",
       [] {
         auto* tent = Condition<SE::DestructionFailElement>();
         ASSERT_NE(tent, nullptr);
         Strike(ModelAtMarker(tent->_authoring.Get()));
       },
       SE::DestructionFailElement::JudgeDelay + 0.3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Level) + ": " + c.Loss);
    Open(c.Level);
    auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
    ASSERT_NE(scenario, nullptr);
    ASSERT_EQ(scenario->ScenarioState, ScenarioState::InProgress);
    ASSERT_TRUE(scenario->EnableRewardedAds); // the level allows ads: only the kind of loss decides
    c.Lose();
    for (double t = 0; t < c.Seconds && scenario->ScenarioState == ScenarioState::InProgress; t += 0.02)
      StepFrames(1, 0.02);
    ASSERT_EQ(scenario->ScenarioState, ScenarioState::Failed);
    Settle();
    ASSERT_TRUE(EndGame()->IsShown());
    EXPECT_EQ(scenario->CanRevive(), c.Offered);
    EXPECT_EQ(Active(EndGame()->RewardedAdsButton), c.Offered);
  }
}

TEST_F(LevelPanelsTest, AWatchedReviveResetsThePlayerAndResumesPlay) {
  Open("Level4");
  auto player = Game::Core::GameCore::Instance()->GetModel<Models::PlayerModel>();
  Strike(player);
  StepFrames(1);
  Settle();
  ASSERT_TRUE(EndGame()->IsShown());
  ASSERT_TRUE(Active(EndGame()->RewardedAdsButton));
  int resets = 0;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Scenario::ResetPlayerEvent>().Subscribe(
      [&](const Game::Scenario::ResetPlayerEvent&) { ++resets; });

  // A skipped advertisement leaves the panel as it is.
  UI::RewardedAds::SetProvider([](UI::RewardedAdCallbacks callbacks) { callbacks.Skipped(); });
  Tap("End Game/Card/Revive Button");
  Settle();
  EXPECT_EQ(resets, 0);
  EXPECT_TRUE(EndGame()->IsShown());

  UI::RewardedAds::SetProvider([](UI::RewardedAdCallbacks callbacks) { callbacks.Finished(); });
  Tap("End Game/Card/Revive Button");
  Settle();
  EXPECT_EQ(resets, 1);
  EXPECT_FALSE(EndGame()->IsShown());
  EXPECT_EQ(player->Health(), player->MaxHealth);
  subscription.Dispose();
}

} // namespace
} // namespace UiTest
