// How the HUD follows the level: the top bar giving way to the pause panel and coming back, and
// staying gone after a win; the dodge button handed to the aim controller and switched by the
// scenario; the shoot overlay of the tutorial passing on a shot.
#include "HudFixture.h"

#include "game/aiming/AimController.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/ui/PanelManager.h"
#include "game/ui/hud/TopBar.h"
#include "game/ui/hud/TutorialOverlays.h"

#include "engine/core/Lifecycle.h"
#include "engine/ui/Button.h"

namespace HudTest {
namespace {

using Game::Core::MessageBus;

class HudFlowTest : public HudFixture {
protected:
  static UI::TopBar* Bar() { return Engine::FindObjectOfType<UI::TopBar>(true); }
  // What the player sees of the bar: its score line drawn or not.
  static bool ScoreShown() {
    auto* score = Engine::FindObjectOfType<UI::ScoreView>(true);
    return score && score->GetGameObject()->ActiveInHierarchy();
  }
};

TEST_F(HudFlowTest, TheTopBarHidesWhilePlayIsPausedAndComesBack) {
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(ScoreShown());
  MessageBus::Publish(Game::Core::PauseGameEvent(true));
  EXPECT_FALSE(Bar()->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(ScoreShown());
  StepFrames(3);
  MessageBus::Publish(Game::Core::PauseGameEvent(false));
  EXPECT_TRUE(Bar()->GetGameObject()->ActiveSelf());
  EXPECT_TRUE(ScoreShown());
}

TEST_F(HudFlowTest, AfterAWinTheTopBarStaysGoneWhateverShowsItAgain) {
  MessageBus::Publish(Game::Scenario::ScenarioFinishedEvent());
  EXPECT_FALSE(ScoreShown());
  // The end-game panel hides the pause panel first (play resumes for a moment), then pauses.
  MessageBus::Publish(Game::Core::PauseGameEvent(false));
  EXPECT_FALSE(Bar()->GetGameObject()->ActiveSelf());
  // A panel that switches the bar's object on again by itself still shows nothing of it.
  Bar()->GetGameObject()->SetActive(true);
  StepFrames(1);
  EXPECT_FALSE(ScoreShown());
}

// The shipped level interface, with its pause panel: the HUD's top bar is away exactly while the
// pause panel is open.
TEST_F(HudFlowTest, ThePausePanelOfTheLevelInterfaceHidesTheHudTopBar) {
  Engine::Destroy(Hud);
  StepFrames(1);
  Engine::GameObject* original = Engine::Resources::LoadTemplate("UI/LevelPanels");
  ASSERT_NE(original, nullptr);
  Engine::Instantiate(original);
  StepFrames(2);
  auto* panels = UI::PanelManager::Find();
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(Bar(), nullptr);
  EXPECT_TRUE(ScoreShown());
  panels->ShowPanel(UI::PanelType::InGameMenu);
  StepFrames(30);
  EXPECT_FALSE(ScoreShown());
  panels->ShowPanel(UI::PanelType::Settings);
  StepFrames(30);
  panels->ShowPanel(UI::PanelType::InGameMenu);
  StepFrames(30);
  EXPECT_FALSE(ScoreShown());
  panels->HideAll();
  StepFrames(30);
  EXPECT_TRUE(ScoreShown());
}

// On a screen wider than the designed 16:9 the HUD inside the level's interface covers the screen
// once, neither scaled a second time nor shifted off its corners.
class WideLevelInterfaceTest : public Tests::EngineTest {};

TEST_F(WideLevelInterfaceTest, TheHudCoversTheScreenOnce) {
  Engine::Screen::SetSize(2520, 1080);
  Engine::GameObject* original = Engine::Resources::LoadTemplate("UI/LevelPanels");
  ASSERT_NE(original, nullptr);
  Engine::Instantiate(original);
  StepFrames(2);
  UI::UIManager* manager = UI::UIManager::Instance();
  ASSERT_NE(manager, nullptr);
  auto* own = manager->GetComponent<Engine::RectTransform>();
  Engine::RectTransform* canvas = manager->CanvasRect();
  ASSERT_NE(canvas, own);
  EXPECT_FLOAT_EQ(manager->GetTransform()->LocalScale().x, 1.0f);
  EXPECT_NEAR(own->Size().x, canvas->Size().x, 0.5f);
  EXPECT_NEAR(own->Size().y, canvas->Size().y, 0.5f);
}

class DodgeHandOffTest : public Tests::EngineTest, public ::testing::WithParamInterface<bool> {};

// Whether the aim controller comes before or after the interface in the scene, it starts with the
// interface's dodge button, and the scenario's dodge step shows and hides it.
TEST_P(DodgeHandOffTest, TheAimControllerTakesTheDodgeButtonAndTheScenarioSwitchesIt) {
  const bool aimFirst = GetParam();
  Engine::GameObject* camera = Engine::GameObject::Create("Main Camera");
  camera->Tag = "MainCamera";
  camera->AddComponent<Engine::Camera>();
  Game::Aim::AimController* aim = nullptr;
  auto makeAim = [&] { aim = Engine::GameObject::Create("Aim")->AddComponent<Game::Aim::AimController>(); };
  if (aimFirst) makeAim();
  Engine::GameObject* original = Engine::Resources::LoadTemplate("UI/LevelHud");
  ASSERT_NE(original, nullptr);
  Engine::Instantiate(original);
  if (!aimFirst) makeAim();
  StepFrames(2);
  UI::UIManager* manager = UI::UIManager::Instance();
  ASSERT_NE(manager, nullptr);
  ASSERT_TRUE(manager->DodgeButton);
  Engine::GameObject* button = manager->DodgeButton->GetGameObject();
  EXPECT_EQ(aim->_dodgeButton.Get(), button);
  EXPECT_EQ(manager->DodgeTaker(), aim);
  EXPECT_FALSE(button->ActiveSelf()); // the controller's own setting: no dodging until told
  EXPECT_FALSE(aim->DodgeEnabled());

  int dodges = 0;
  Engine::Disposable listening = Game::Core::MessageBus::OnEvent<Game::Core::DodgeEvent>().Subscribe(
      [&](const Game::Core::DodgeEvent&) { ++dodges; });
  MessageBus::Publish(Game::Scenario::DodgeStateChangeEvent(true));
  EXPECT_TRUE(button->ActiveSelf());
  EXPECT_TRUE(aim->DodgeEnabled());
  manager->DodgeButton->OnClick.Invoke();
  EXPECT_EQ(dodges, 1);
  MessageBus::Publish(Game::Scenario::DodgeStateChangeEvent(false));
  EXPECT_FALSE(button->ActiveSelf());
  EXPECT_FALSE(aim->DodgeEnabled());
  listening.Dispose();
}

INSTANTIATE_TEST_SUITE_P(EitherOrder, DodgeHandOffTest, ::testing::Bool());

TEST_F(HudFlowTest, AButtonTheLevelGaveItsAimControllerIsKept) {
  auto* aim = Engine::GameObject::Create("Aim")->AddComponent<Game::Aim::AimController>();
  Engine::GameObject* own = Engine::GameObject::Create("Own Dodge");
  own->AddComponent<Engine::Button>();
  aim->_dodgeButton = own;
  Manager->HandOffDodgeButton();
  EXPECT_EQ(aim->_dodgeButton.Get(), own);
}

// The shoot overlay: a first tap lifts the shoot button onto it, and the shot that follows passes
// the step, gives the button back to its place and closes the overlay; later shots pass nothing.
TEST_F(HudFlowTest, TheShootOverlayPassesOnAShotAndGivesTheButtonBack) {
  int passes = 0;
  Engine::Disposable listening = MessageBus::OnEvent<Game::Scenario::TutorialPassEvent>().Subscribe(
      [&](const Game::Scenario::TutorialPassEvent&) { ++passes; });
  auto* aim = Engine::GameObject::Create("Aim")->AddComponent<Game::Aim::AimController>();
  Engine::GameObject* controls = Engine::GameObject::Create("Controls");
  Engine::GameObject::Create("Slider")->GetTransform()->SetParent(controls->GetTransform(), false);
  Engine::GameObject* shootObject = Engine::GameObject::Create("Shoot");
  shootObject->GetTransform()->SetParent(controls->GetTransform(), false);
  auto* shootButton = shootObject->AddComponent<Engine::Button>();

  Engine::GameObject* overlay = Engine::GameObject::Create("Shoot Overlay");
  overlay->AddComponent<Engine::Button>();
  Engine::GameObject* explanation = Engine::GameObject::Create("Explanation");
  explanation->GetTransform()->SetParent(overlay->GetTransform(), false);
  Engine::GameObject* tap = Engine::GameObject::Create("Tap");
  tap->SetActive(false);
  overlay->SetActive(false);
  auto* tutorial = overlay->AddComponent<UI::TutorialShoot>();
  tutorial->_shootButton = shootButton;
  tutorial->_tap = tap;
  StepFrames(1);

  overlay->SetActive(true);
  overlay->GetComponent<Engine::Button>()->OnClick.Invoke();
  EXPECT_TRUE(tutorial->FirstTapDone());
  EXPECT_FALSE(explanation->ActiveSelf());
  EXPECT_EQ(shootObject->GetTransform()->Parent(), overlay->GetTransform());
  EXPECT_TRUE(tap->ActiveSelf());
  EXPECT_EQ(passes, 0);

  aim->OnShoot.Invoke();
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(overlay->ActiveSelf());
  EXPECT_FALSE(tap->ActiveSelf());
  EXPECT_EQ(shootObject->GetTransform()->Parent(), controls->GetTransform());
  EXPECT_EQ(controls->GetTransform()->GetChild(0), shootObject->GetTransform());
  aim->OnShoot.Invoke();
  EXPECT_EQ(passes, 1);
  listening.Dispose();
}

// Without the first tap the shot passes the step all the same.
TEST_F(HudFlowTest, AShotBeforeAnyTapPassesTheShootOverlayToo) {
  int passes = 0;
  Engine::Disposable listening = MessageBus::OnEvent<Game::Scenario::TutorialPassEvent>().Subscribe(
      [&](const Game::Scenario::TutorialPassEvent&) { ++passes; });
  auto* aim = Engine::GameObject::Create("Aim")->AddComponent<Game::Aim::AimController>();
  Engine::GameObject* overlay = Engine::GameObject::Create("Shoot Overlay");
  overlay->SetActive(false);
  overlay->AddComponent<UI::TutorialShoot>();
  StepFrames(1);
  overlay->SetActive(true);
  aim->OnShoot.Invoke();
  EXPECT_EQ(passes, 1);
  EXPECT_FALSE(overlay->ActiveSelf());
  listening.Dispose();
}

} // namespace
} // namespace HudTest
