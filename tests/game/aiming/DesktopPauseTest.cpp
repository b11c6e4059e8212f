// Esc on the desktop in a shipped level: the pause panel opens and the pointer is let go; after
// the panel closes, a click in the level takes the pointer back.
#include "../ui/UiTestSupport.h"

#include "game/aiming/ControllerManager.h"
#include "game/aiming/DesktopController.h"
#include "game/core/GameCore.h"
#include "game/ui/PanelBase.h"
#include "game/ui/PanelManager.h"

#include "engine/core/Time.h"
#include "engine/input/InputFeed.h"

namespace UiTest {
namespace {

using Engine::InputFeed;
using Engine::KeyCode;
using UI::PanelType;

class DesktopPauseTest : public MenuFixture {};

TEST_F(DesktopPauseTest, EscOpensThePausePanelAndAClickAfterResumingTakesThePointerBack) {
  Open("Level5");
  // Shipped levels carry their own mouse-and-keys controller; the test drives that one.
  auto* desktop = Engine::FindObjectOfType<Game::Aim::DesktopController>();
  ASSERT_NE(desktop, nullptr);
  int escapes = 0;
  desktop->OnEscape.AddListener([&] { ++escapes; });
  StepFrames(2);
  auto* panels = UI::PanelManager::Find();
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(panels->GetPanel(PanelType::InGameMenu), nullptr);
  ASSERT_TRUE(desktop->CursorLocked());

  InputFeed::Key(KeyCode::Escape, true);
  StepFrames(1);
  InputFeed::Key(KeyCode::Escape, false);
  Settle();
  EXPECT_EQ(escapes, 1);
  EXPECT_FALSE(desktop->CursorLocked());
  EXPECT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);

  // While the panel is up a click belongs to the panel, never to the level.
  InputFeed::MouseMoved(Engine::Vector2(5.0f, 5.0f));
  InputFeed::MouseButton(0, true);
  StepFrames(1);
  InputFeed::MouseButton(0, false);
  StepFrames(1);
  EXPECT_FALSE(desktop->CursorLocked());

  Tap("Pause/Card/Resume Button");
  Settle();
  EXPECT_FALSE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_FALSE(desktop->CursorLocked()) << "resuming alone does not grab the pointer";

  InputFeed::MouseButton(0, true);
  StepFrames(1);
  InputFeed::MouseButton(0, false);
  StepFrames(1);
  EXPECT_TRUE(desktop->CursorLocked());

  // Esc again, this time with the pointer already free, still opens the panel.
  desktop->SetCursorLocked(false);
  InputFeed::Key(KeyCode::Escape, true);
  StepFrames(1);
  InputFeed::Key(KeyCode::Escape, false);
  Settle();
  EXPECT_EQ(escapes, 2);
  EXPECT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
}

TEST_F(DesktopPauseTest, EscAgainClosesThePausePanelButLeavesTheSettingsToTheirButtons) {
  Open("Level5");
  auto* desktop = Engine::FindObjectOfType<Game::Aim::DesktopController>();
  ASSERT_NE(desktop, nullptr);
  StepFrames(2);
  auto* panels = UI::PanelManager::Find();
  ASSERT_NE(panels, nullptr);
  auto escape = [] {
    InputFeed::Key(KeyCode::Escape, true);
    StepFrames(1);
    InputFeed::Key(KeyCode::Escape, false);
    Settle();
  };

  escape();
  ASSERT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  escape();
  EXPECT_FALSE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(desktop->CursorLocked()) << "back in play by the keyboard, the view has the pointer";

  // From the settings opened over the pause panel, Esc changes nothing.
  escape();
  Tap("Pause/Card/Settings Button");
  Settle();
  ASSERT_TRUE(panels->GetPanel(PanelType::Settings)->IsShown());
  escape();
  EXPECT_TRUE(panels->GetPanel(PanelType::Settings)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
}

// The free range is played in a window too: it carries the level's pause panel, and Esc opens it.
TEST_F(DesktopPauseTest, TheRangeSampleHasThePausePanel) {
  Open("RangeSandbox");
  // Headless, the range's plan plays with a finger; a player at a desk has the mouse and keys.
  auto* controllers = Engine::FindObjectOfType<Game::Aim::ControllerManager>();
  ASSERT_NE(controllers, nullptr);
  controllers->SelectDesktop();
  StepFrames(2);
  auto* panels = UI::PanelManager::Find();
  ASSERT_NE(panels, nullptr);
  ASSERT_NE(panels->GetPanel(PanelType::InGameMenu), nullptr);
  InputFeed::Key(KeyCode::Escape, true);
  StepFrames(1);
  InputFeed::Key(KeyCode::Escape, false);
  Settle();
  EXPECT_TRUE(panels->GetPanel(PanelType::InGameMenu)->IsShown());
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);
}

} // namespace
} // namespace UiTest
