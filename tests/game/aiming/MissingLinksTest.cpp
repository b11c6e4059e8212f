// Designer links that a level may lack: each gives one clear error and the level goes on.
#include "AimLevel.h"

#include "game/aiming/AimEvents.h"
#include "game/aiming/JoystickController.h"
#include "game/aiming/SwipeController.h"
#include "game/core/MessageBus.h"

#include "engine/core/GameObject.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tests {
namespace {

// Checks how aiming copes with absent scene links and with unexpected controller choices. One test
// steps a bare JSON scene and counts matching error lines in the captured log, so a message
// repeated every frame fails just as a missing one does. The other loads the fixture's default
// level, publishes controller changes on the message bus and checks that the manager, the aim
// controller and both touch objects agree.
class MissingLinksTest : public AimLevel {
protected:
  int ErrorsWith(const std::string& fragment) const {
    const auto lines = Log.Lines(); // a copy: the capture hands out its lines by value
    return static_cast<int>(std::count_if(lines.begin(), lines.end(), [&](const auto& line) {
      return line.Level == Engine::LogLevel::Error && line.Text.find(fragment) != std::string::npos;
    }));
  }
};

TEST_F(MissingLinksTest, NoCameraNoViewAndNoMountEachSayOnceAndTheLevelRunsOn) {
  LoadSceneFromJson("Bare", R"({"objects": [
    {"name": "Aim", "components": [{"type": "Game.Aim.AimController"}]},
    {"name": "Bow", "components": [{"type": "Game.Aim.Bow"}]},
    {"name": "Controllers", "components": [{"type": "Game.Aim.ControllerManager", "_swipeController": {"ref": "swipe"}}],
     "children": [{"id": "swipe", "name": "Swipe", "components": [{"type": "Game.Aim.SwipeController"}]}]}]})");
  // 60 frames of 0.02 s make 1.2 s: time for the draw to reach 1 and for any per-frame error to
  // pile up.
  StepFrames(60, 0.02);
  auto* aim = Engine::FindObjectOfType<Game::Aim::AimController>();
  ASSERT_NE(aim, nullptr);
  EXPECT_EQ(ErrorsWith("no AimControllerView"), 1);
  EXPECT_EQ(ErrorsWith("no camera tagged \"MainCamera\""), 1);
  EXPECT_EQ(ErrorsWith("no arrow mount point"), 1);
  // The draw still runs, and a shot finds no arrow to shoot without a crash.
  EXPECT_EQ(aim->AimProgress(), 1.0f);
  aim->OnShootButton();
  // Only 0.1 s passes here, so the cooldown started by the shot must still be running below.
  StepFrames(5, 0.02);
  EXPECT_GT(aim->Cooldown, 0.0f);
}

TEST_F(MissingLinksTest, TheManagerHandsOverTheChosenTouchControllerAndIgnoresOtherValues) {
  Load(Layout{});
  auto* swipe = Manager->_swipeController.Get();
  auto* joystick = Manager->_joystickController.Get();
  EXPECT_EQ(Manager->Active(),
            static_cast<Game::Aim::ControllerBase*>(swipe)); // every level starts by swiping
  EXPECT_TRUE(swipe->GetGameObject()->ActiveSelf());
  EXPECT_FALSE(joystick->GetGameObject()->ActiveSelf());
  struct Case {
    int Type;
    Game::Aim::ControllerBase* Expected;
  };
  // Order matters: each unknown value follows a valid one and must keep its choice. Falling back
  // to swipe would fail at 7, falling back to the joystick at -1.
  const Case cases[] = {{1, joystick}, {7, joystick}, {0, swipe}, {-1, swipe}};
  for (const Case& c : cases) {
    Game::Aim::ControllerChangedEvent e;
    e.ControllerType = c.Type;
    Game::Core::MessageBus::Publish(e);
    // No frame is stepped after publishing, so the switch has to be complete when Publish returns.
    EXPECT_EQ(Manager->Active(), c.Expected) << c.Type;
    EXPECT_EQ(Aim->CurrentController(), c.Expected) << c.Type;
    EXPECT_EQ(joystick->GetGameObject()->ActiveSelf(), c.Expected == joystick) << c.Type;
    EXPECT_EQ(swipe->GetGameObject()->ActiveSelf(), c.Expected == swipe) << c.Type;
  }
}

} // namespace
} // namespace Tests
