/*
 * Feeds made-up touches, mouse movements and keys to the swipe, joystick and desktop controllers
 * and checks what they send back. Make builds a controller and attaches the fixture's shared log
 * to it; input queued through InputFeed takes effect when StepFrames runs a frame, so the tests
 * alternate between feeding and stepping. Axis values and pointer changes gather in the log for
 * the length of a test, and a test that wants a fresh start has to clear it. Pause messages are
 * different: they go over the message bus and act without a frame.
 */
#include "game/aiming/DesktopController.h"
#include "game/aiming/JoystickController.h"
#include "game/aiming/SwipeController.h"
#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include "engine/core/GameObject.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/ui/Image.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <vector>

namespace Tests {
namespace {

using Engine::InputFeed;
using Engine::Vector2;

// Every axis pair a controller sends, in order.
struct AxisLog {
  std::vector<float> Horizontal, Vertical;
  std::vector<bool> Pointer;
  // The listeners keep a pointer to this log, so it must neither move nor be destroyed while the
  // controller can still send.
  void Attach(Game::Aim::ControllerBase& c) {
    c.HorizontalAxis.AddListener([this](float f) { Horizontal.push_back(f); });
    c.VerticalAxis.AddListener([this](float f) { Vertical.push_back(f); });
    c.OnPointerStateChanged.AddListener([this](bool b) { Pointer.push_back(b); });
  }
};

class TouchControllersTest : public EngineTest {
protected:
  void TearDown() override {
    // The platform override is set through a static call and would outlast the fixture: the next
    // test would start as a phone.
    Engine::Device::ClearPlatformOverride();
    EngineTest::TearDown();
  }

  // The log is attached after the component has been added, so anything sent during AddComponent
  // is not recorded.
  template <class T> T* Make(float rotateSpeed) {
    Engine::GameObject* go = Engine::GameObject::Create("Controller");
    T* c = go->AddComponent<T>();
    c->RotateSpeed = rotateSpeed;
    Log.Attach(*c);
    return c;
  }

  static Engine::Image* MakeImage(const char* name) {
    return Engine::GameObject::Create(name)->AddComponent<Engine::Image>();
  }

  // In this fixture Log means the axis values, not the log of engine messages that the audio tests
  // read under the same name.
  AxisLog Log;
};

TEST_F(TouchControllersTest, ASwipeTurnsByEachMovingFingerAndIgnoresStillOnes) {
  Make<Game::Aim::SwipeController>(3.0f);
  StepFrames(1);
  InputFeed::FingerDown(1, Vector2(100.0f, 100.0f));
  InputFeed::FingerDown(2, Vector2(500.0f, 100.0f));
  StepFrames(1); // both begin: nothing
  EXPECT_TRUE(Log.Horizontal.empty());
  // 10 pixels right and 5 down, with a factor of 2 x 1 x 3 = 6, give 60 and -30.
  InputFeed::FingerMoved(1, Vector2(110.0f, 95.0f));
  StepFrames(1); // finger 2 is stationary
  ASSERT_EQ(Log.Horizontal.size(), 1u);
  // pixels x 2 (response) x 1 (sensitivity without settings) x 3 (rotate speed)
  EXPECT_FLOAT_EQ(Log.Horizontal[0], 60.0f);
  EXPECT_FLOAT_EQ(Log.Vertical[0], -30.0f);
  // Movement counts from the previous frame, not from where the finger landed: 110 to 111 is 1
  // pixel, so 6, where 11 pixels would give 66. The second pair belongs to finger 2: 2 pixels up,
  // so 12.
  InputFeed::FingerMoved(1, Vector2(111.0f, 95.0f));
  InputFeed::FingerMoved(2, Vector2(500.0f, 102.0f));
  StepFrames(1); // two moving fingers: two pairs
  ASSERT_EQ(Log.Horizontal.size(), 3u);
  EXPECT_FLOAT_EQ(Log.Horizontal[1], 6.0f);
  EXPECT_FLOAT_EQ(Log.Vertical[2], 12.0f);
}

TEST_F(TouchControllersTest, TheJoystickKnobFollowsUpToItsRangeAndJumpsInTheFastRange) {
  // Size and platform are set before the controller exists, so its first frame already works with
  // them.
  Engine::Screen::SetSize(1920, 1080); // fast range 250 -> 140
  Engine::Device::SetPlatformOverride(Engine::RuntimePlatform::Android);
  auto* joystick = Make<Game::Aim::JoystickController>(2.0f);
  joystick->_joystickKnob = MakeImage("Knob");
  joystick->_joystickBase = MakeImage("Base");
  joystick->_extendedJoystickBase = MakeImage("Extended");
  StepFrames(1);
  ASSERT_EQ(joystick->FastMovementRange, 140);
  EXPECT_FALSE(joystick->_joystickKnob->Enabled());

  // Dx is the finger's distance in pixels from where it landed, Axis the value expected for it,
  // and Extended whether the larger base shows.
  struct Case {
    float Dx;
    float Axis;
    bool Extended;
  };
  // The axis is the distance over 100 pixels times the rotate speed of 2: -50 gives -0.5 x 2 = -1.
  // At 120 it is held at 1 x 2 = 2, and at 150 the knob stops at 140, which gives 1.4 x 2 = 2.8.
  const Case cases[] = {
      {150.0f, 1.4f * 2.0f, true},  // past the fast range: the knob jumps to +140
      {120.0f, 1.0f * 2.0f, false}, // the plateau between 100 and 140
      {-0.6f, 0.0f, false},         // rounds towards zero
      {-50.0f, -0.5f * 2.0f, false},
  };
  // One joystick serves all the cases, so each ends with a complete release and begins with empty
  // logs.
  for (const Case& c : cases) {
    Log.Horizontal.clear();
    Log.Vertical.clear();
    Log.Pointer.clear();
    InputFeed::FingerDown(1, Vector2(400.0f, 300.0f));
    StepFrames(1);
    EXPECT_TRUE(joystick->_joystickBase->Enabled());
    ASSERT_EQ(Log.Pointer, std::vector<bool>{true});
    // The landing had a frame of its own, which fixed the start position; this distance is
    // measured from there.
    InputFeed::FingerMoved(1, Vector2(400.0f + c.Dx, 300.0f));
    StepFrames(1);
    ASSERT_FALSE(Log.Horizontal.empty()) << c.Dx;
    EXPECT_FLOAT_EQ(Log.Horizontal.back(), c.Axis) << c.Dx;
    EXPECT_FLOAT_EQ(Log.Vertical.back(), 0.0f) << c.Dx;
    EXPECT_EQ(joystick->_extendedJoystickBase->Enabled(), c.Extended) << c.Dx;
    InputFeed::FingerUp(1, Vector2(400.0f + c.Dx, 300.0f));
    StepFrames(2); // the end is seen, then no touch: release
    EXPECT_EQ(Log.Pointer, (std::vector<bool>{true, false})) << c.Dx;
    // Letting go sends a zero too, so the last entry is no longer the value of the case.
    EXPECT_FLOAT_EQ(Log.Horizontal.back(), 0.0f);
    EXPECT_FALSE(joystick->_joystickKnob->Enabled());
    EXPECT_FALSE(joystick->LastTouch().has_value());
  }
}

TEST_F(TouchControllersTest, TheJoystickFollowsTheFingerNearestItsStart) {
  Engine::Device::SetPlatformOverride(Engine::RuntimePlatform::IOS);
  // No images are assigned here: the joystick has to track touches without a knob or a base to
  // show.
  auto* joystick = Make<Game::Aim::JoystickController>(1.0f);
  StepFrames(1);
  InputFeed::FingerDown(1, Vector2(200.0f, 200.0f));
  StepFrames(1);
  InputFeed::FingerDown(2, Vector2(900.0f, 600.0f));
  InputFeed::FingerMoved(1, Vector2(250.0f, 200.0f));
  // Finger 1 is 50 pixels from the start at (200, 200) and finger 2 about 806, so finger 1 keeps
  // the stick: 50 / 100 x 1 = 0.5.
  StepFrames(1);
  EXPECT_FLOAT_EQ(Log.Horizontal.back(), 0.5f);
  EXPECT_EQ(joystick->StartPosition(), Engine::Vector3(200.0f, 200.0f, 0.0f));
}

TEST_F(TouchControllersTest, APauseHidesTheJoystickWithoutReleasingIt) {
  Engine::Device::SetPlatformOverride(Engine::RuntimePlatform::Android);
  auto* joystick = Make<Game::Aim::JoystickController>(1.0f);
  joystick->_joystickKnob = MakeImage("Knob");
  StepFrames(1);
  InputFeed::FingerDown(1, Vector2(200.0f, 200.0f));
  StepFrames(1);
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(true));
  InputFeed::FingerMoved(1, Vector2(260.0f, 200.0f));
  StepFrames(1);
  EXPECT_FALSE(joystick->_joystickKnob->Enabled());
  EXPECT_TRUE(joystick->LastTouch().has_value());
  // A single true means that the pause sent no release, although the knob is hidden.
  EXPECT_EQ(Log.Pointer, std::vector<bool>{true});
  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(false));
  StepFrames(1); // the tracked touch resumes as a drag
  // No input was fed after the pause ended. The value comes from the movement made during it,
  // measured from the old start: (260 - 200) / 100 = 0.6.
  EXPECT_FLOAT_EQ(Log.Horizontal.back(), 0.6f);
  joystick->Clear();
  EXPECT_FALSE(joystick->LastTouch().has_value());
}

TEST_F(TouchControllersTest, TheDesktopControllerLooksWhileLockedAndMapsItsKeys) {
  auto* desktop = Make<Game::Aim::DesktopController>(1.0f);
  desktop->DegreesPerPixel = 0.1f;
  // The listeners hold these locals by reference, so they are good only while the test body runs.
  int shots = 0, dodges = 0, escapes = 0;
  std::vector<int> steps, slots;
  desktop->OnShoot.AddListener([&] { ++shots; });
  desktop->OnDodge.AddListener([&] { ++dodges; });
  desktop->OnEscape.AddListener([&] { ++escapes; });
  desktop->OnArrowStep.AddListener([&](int d) { steps.push_back(d); });
  desktop->OnArrowSlot.AddListener([&](int s) { slots.push_back(s); });
  // This sets a position, whereas MouseMotion feeds a relative movement. Only the latter turns the
  // view, hence the single pair counted below.
  InputFeed::MouseMoved(Vector2(640.0f, 360.0f));
  StepFrames(1, 0.02);
  EXPECT_TRUE(desktop->CursorLocked()); // the level has the focus

  InputFeed::MouseMotion(Vector2(30.0f, -10.0f));
  // The controller divides by the frame time, so the length of the frame matters: 30 x 0.1 / 0.02
  // = 150 is logged, and 150 x 0.02 gives back 3 degrees.
  StepFrames(1, 0.02);
  ASSERT_EQ(Log.Horizontal.size(), 1u);
  // 30 px x 0.1 degrees: the aim controller multiplies by the frame time again.
  EXPECT_NEAR(Log.Horizontal[0] * 0.02f, 3.0f, 1e-4f);
  EXPECT_NEAR(Log.Vertical[0] * 0.02f, -1.0f, 1e-4f);

  InputFeed::MouseButton(0, true);
  InputFeed::Key(Engine::KeyCode::E, true);
  InputFeed::Key(Engine::KeyCode::Alpha3, true);
  InputFeed::Key(Engine::KeyCode::C, true);
  InputFeed::MouseScrolled(Vector2(0.0f, -1.0f));
  StepFrames(1, 0.02);
  EXPECT_EQ(shots, 1);
  // E and the wheel account for two steps of opposite sign, and their order in the list is checked
  // as well.
  EXPECT_EQ(steps, (std::vector<int>{1, -1}));
  // Slots count from zero, so the key 3 selects slot 2.
  EXPECT_EQ(slots, std::vector<int>{2});
  EXPECT_EQ(dodges, 1);
  // With everything released for a frame, the later click counts as a new press and not as a
  // button still held.
  InputFeed::ReleaseAll();
  StepFrames(1, 0.02);

  InputFeed::Key(Engine::KeyCode::Escape, true);
  StepFrames(1, 0.02);
  EXPECT_FALSE(desktop->CursorLocked());
  EXPECT_EQ(escapes, 1);
  InputFeed::Key(Engine::KeyCode::Escape, false);
  InputFeed::MouseMotion(Vector2(50.0f, 0.0f));
  StepFrames(1, 0.02);
  EXPECT_EQ(Log.Horizontal.size(), 1u); // no look without the lock

  // A click in the level takes the pointer back without shooting.
  InputFeed::MouseButton(0, false);
  StepFrames(1, 0.02);
  InputFeed::MouseButton(0, true);
  StepFrames(1, 0.02);
  EXPECT_TRUE(desktop->CursorLocked());
  EXPECT_EQ(shots, 1);

  Game::Core::MessageBus::Publish(Game::Core::PauseGameEvent(true));
  // No frame has run since the message: the pause frees the pointer as soon as it is published.
  EXPECT_FALSE(desktop->CursorLocked());
}

} // namespace
} // namespace Tests
