/*
 * Checks the aim controller's draw, cooldown, stamina, look limits and controller switching on a
 * level built in code. A test calls Build with its options, moves time on with Wait or StepFrames,
 * and sends input as direct calls, bus messages or axis events. It then reads the result from the
 * controller, from the widgets or from the camera's angles. Times matter to the frame: a full draw
 * takes 0.75 s, and the expected numbers come from counting 0.05 s frames.
 */
#include "AimFixture.h"

#include "game/aiming/AimEvents.h"
#include "game/aiming/DesktopController.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"

#include "engine/input/InputFeed.h"
#include "engine/rx/Disposable.h"

#include "engine/ui/PointerEventData.h"

#include <gtest/gtest.h>

#include <array>

namespace Tests {
namespace {

using Game::Core::MessageBus;

class AimControllerTest : public AimFixture {
protected:
  // Stays at zero until CountShots adds its listener, which needs Aim and so must come after
  // Build.
  int Shots = 0;
  void CountShots() {
    Aim->OnShoot.AddListener([this] { ++Shots; });
  }
};

TEST_F(AimControllerTest, TheBowDrawsByItselfAndShootsOnlyAtFullDrawOutsideTheCooldown) {
  Build({});
  CountShots();
  EXPECT_TRUE(Aim->IsAiming);
  Wait(0.7f);
  // 0.7 s is 14 frames, one short of the 15 that fill the draw, so progress is about 0.933.
  EXPECT_NEAR(Aim->AimProgress(), 0.7f / 0.75f, 1e-3f);
  EXPECT_NEAR(ShootFill->FillAmount(), Aim->AimProgress(), 1e-6f);
  Aim->OnShootButton(); // 0.93: not yet
  EXPECT_EQ(Shots, 0);
  Wait(0.05f);
  // The fifteenth frame fills the draw. The comparison is exact because progress stops at 1 and
  // does not run past it.
  ASSERT_EQ(Aim->AimProgress(), 1.0f);
  Aim->OnShootButton();
  EXPECT_EQ(Shots, 1);
  EXPECT_FLOAT_EQ(Aim->Cooldown, 0.75f);
  Aim->OnShootButton(); // cooling down
  EXPECT_EQ(Shots, 1);

  // 0.75 of cooldown counts down at 1/0.75 per second: 0.5625 s; the draw falls within 0.25 s.
  Wait(0.25f);
  // The draw falls at 4 per second, three times as fast as it rises, so five frames take it from 1
  // to 0.
  EXPECT_NEAR(Aim->AimProgress(), 0.0f, 1e-5f);
  EXPECT_GT(Aim->Cooldown, 0.0f);
  Wait(0.3f);
  // After 0.55 s in all, 0.0125 s of cooling is left. At 1/0.75 per second that is 0.75 - 0.7333,
  // about 0.0167.
  EXPECT_NEAR(Aim->Cooldown, 0.0125f / 0.75f, 1e-3f);
  Wait(0.05f);
  // One more frame would take off 0.0667, more than is left, so the value ends exactly at zero and
  // not below.
  EXPECT_EQ(Aim->Cooldown, 0.0f);
  Wait(0.8f);
  EXPECT_EQ(Aim->AimProgress(), 1.0f);
  Aim->OnShootButton();
  EXPECT_EQ(Shots, 2);
}

TEST_F(AimControllerTest, TheShootButtonFiresOnTouchDownThroughItsRelayOnly) {
  Build({});
  CountShots();
  Wait(0.8f);
  Engine::PointerEventData data;
  Relay->OnPointerDown(data);
  EXPECT_EQ(Shots, 1);
  // Re-handing a controller replaces the button's list instead of adding a second shot to it.
  Aim->SetController(Controller);
  // Long enough for the 0.5625 s cooldown and a whole 0.75 s draw after it, 1.3125 s together, so
  // the second press meets a full draw.
  Wait(1.5f);
  Relay->OnPointerDown(data);
  EXPECT_EQ(Shots, 2);
}

TEST_F(AimControllerTest, HoldingTheFullDrawEmptiesTheStaminaAndLettingGoRefillsIt) {
  Build({});
  Wait(0.75f);
  // The first 0.75 s only filled the draw; these 5 s at full draw use up the whole stamina.
  Wait(5.0f);
  EXPECT_NEAR(Aim->Strength, 0.0f, 1e-4f);
  EXPECT_NEAR(Stamina->FillAmount(), 0.0f, 1e-4f);
  MessageBus::Publish(Game::Aim::ControllerStateChangedEvent{}); // State true: no change
  Aim->Shoot();
  Wait(0.5f); // cooling down, the draw falling: stamina comes back at 1 per second
  EXPECT_NEAR(Aim->Strength, 0.5f, 1e-3f);
  // A strength of 0.5 out of 5 fills a tenth of the bar. One frame refills 0.05, or 0.01 of the
  // bar, which the tolerance just covers.
  EXPECT_NEAR(Stamina->FillAmount(), 0.1f, 0.011f); // the bar may show the frame before
}

TEST_F(AimControllerTest, AHurtDuringTheDrawLetsItFallAndDrawingResumesHalfASecondLater) {
  Build({});
  Wait(0.75f);
  ASSERT_EQ(Aim->AimProgress(), 1.0f);
  MessageBus::Publish(Game::Core::HurtEvent());
  EXPECT_FALSE(Aim->IsAiming);
  EXPECT_EQ(Controller->Clears, 1);
  Wait(0.1f);
  const float fallen = Aim->AimProgress();
  // Two frames at 4 per second take 0.4 off the full draw, leaving 0.6.
  EXPECT_NEAR(fallen, 1.0f - 0.1f / 0.25f, 1e-3f);
  Wait(0.4f);
  EXPECT_TRUE(Aim->IsAiming);
  const float resumed = Aim->AimProgress();
  // Three frames of drawing add about 0.2, enough to see the rise but far from a full draw.
  Wait(0.15f);
  EXPECT_GT(Aim->AimProgress(), resumed); // rising again from where it fell to
  EXPECT_LT(Aim->AimProgress(), 1.0f);
}

TEST_F(AimControllerTest, AnArrowChangeCancelsButOnlyWithAController) {
  Build({});
  Wait(0.75f);
  // Acts like a hurt: aiming stops at once, within the publish, and is back ten frames later.
  MessageBus::Publish(Game::Core::ArrowChangedEvent());
  EXPECT_FALSE(Aim->IsAiming);
  Wait(0.5f);
  EXPECT_TRUE(Aim->IsAiming);
}

TEST_F(AimControllerTest, DisablingAimingDropsTheDrawAndEnablingDrawsAgain) {
  Build({});
  CountShots();
  Wait(0.75f);
  Game::Aim::ControllerStateChangedEvent off;
  off.State = false;
  MessageBus::Publish(off);
  // No frame has run since the publish, so the draw is dropped at once here, where a hurt lets it
  // fall over 0.25 s.
  EXPECT_EQ(Aim->AimProgress(), 0.0f);
  EXPECT_EQ(ShootFill->FillAmount(), 0.0f);
  EXPECT_FALSE(Crosshair->GetGameObject()->ActiveSelf());
  Wait(1.0f);
  Aim->OnShootButton();
  EXPECT_EQ(Shots, 0);
  EXPECT_EQ(Aim->AimProgress(), 0.0f);
  EXPECT_TRUE(Aim->IsAiming); // the cancel's resume ran while disabled
  MessageBus::Publish(Game::Aim::ControllerStateChangedEvent{});
  Wait(0.75f);
  EXPECT_EQ(Aim->AimProgress(), 1.0f);
}

TEST_F(AimControllerTest, TheCameraZoomsWithTheDrawFromTheResolvedFieldOfView) {
  // An InitialFov of zero makes the controller take the camera's own 70 degrees as its starting
  // view.
  Build({.CameraFov = 70.0f, .InitialFov = 0.0f});
  EXPECT_FLOAT_EQ(Aim->ResolvedInitialFov(), 70.0f);
  Wait(0.75f);
  // A full draw narrows the view by 15 degrees, from 70 to 55.
  EXPECT_FLOAT_EQ(Camera->FieldOfView, 55.0f);
}

TEST_F(AimControllerTest, TheCrosshairGrowsAndFirmsUpAndTheMarkShowsPastPoint825) {
  Build({});
  Wait(0.35f);
  const float progress = Aim->AimProgress();
  // The alpha runs from 0.25 with no draw to 0.75 at full draw; at 0.35 s progress is about 0.467
  // and the alpha about 0.483.
  EXPECT_NEAR(Crosshair->GetColor().a, progress * 0.5f + 0.25f, 1e-5f);
  const float size = Crosshair->GetGameObject()->GetComponent<Engine::RectTransform>()->SizeDelta().x;
  // The fixture starts the crosshair at 20 and sets its target to 40, so a progress of 0.467 gives
  // about 29.3.
  EXPECT_NEAR(size, 20.0f + 20.0f * progress, 1e-3f);
  EXPECT_FALSE(Placeholder->GetGameObject()->ActiveSelf());

  // The crosshair is refreshed by hand, as a frame would move the progress away from the value
  // under test. The bound itself still hides the mark; only a value above it shows it.
  Aim->SetAimProgress(0.825f);
  View->SetCrosshair(true);
  EXPECT_FALSE(Placeholder->GetGameObject()->ActiveSelf());
  Aim->SetAimProgress(0.83f);
  View->SetCrosshair(true);
  EXPECT_TRUE(Placeholder->GetGameObject()->ActiveSelf());
}

TEST_F(AimControllerTest, TheHitMarkerStaysUntilATenthOfASecondAfterTheLastHit) {
  Build({});
  Game::Core::ArrowHitEvent hit;
  hit.IsHit = true;
  MessageBus::Publish(hit);
  EXPECT_TRUE(HitMarker->ActiveSelf());
  Wait(0.05f);
  // The second hit must start the tenth of a second anew; a timer left over from the first would
  // hide the marker at the next check.
  MessageBus::Publish(hit);
  Wait(0.05f);
  EXPECT_TRUE(HitMarker->ActiveSelf()); // 0.1 s after the first, 0.05 after the second
  Wait(0.1f);
  EXPECT_FALSE(HitMarker->ActiveSelf());
  // IsHit is false by default, so this event must not bring the marker back.
  Game::Core::ArrowHitEvent miss;
  MessageBus::Publish(miss);
  EXPECT_FALSE(HitMarker->ActiveSelf());
}

// ---- look ----

TEST_F(AimControllerTest, LookingRightStopsWholeAtTheLimitAndTheSliderFollows) {
  Build({.Left = 60.0f, .Right = 60.0f});
  EXPECT_NEAR(Slider->Value(), 0.5f, 1e-5f);
  // 25 degrees per step: 25, 50, then 75 would cross 60 and is dropped whole.
  for (int i = 0; i < 3; ++i) Aim->LookHorizontal(25.0f, 1.0f);
  EXPECT_NEAR(Heading(), 50.0f, 1e-3f);
  // The slider is 0 at the left limit and 1 at the right, so a heading of 50 lies 110 degrees
  // along a range of 120.
  EXPECT_NEAR(Slider->Value(), 110.0f / 120.0f, 1e-4f);
  // A dropped step leaves the heading where it was, so a step back from the limit works straight
  // away.
  Aim->LookHorizontal(-25.0f, 1.0f);
  EXPECT_NEAR(Heading(), 25.0f, 1e-3f);
}

TEST_F(AimControllerTest, LookingUpAndDownKeepsInsideThePitchLimitsWithoutRoll) {
  // Pitch is negative when looking up, so these limits allow -20 to +10, while a positive
  // LookVertical amount lowers the pitch.
  Build({.Up = 20.0f, .Down = 10.0f});
  Aim->LookVertical(15.0f, 1.0f); // up 15
  EXPECT_NEAR(Pitch(), -15.0f, 1e-3f);
  Aim->LookVertical(15.0f, 1.0f); // would reach -30: dropped
  EXPECT_NEAR(Pitch(), -15.0f, 1e-3f);
  Aim->LookVertical(-20.0f, 1.0f); // down to +5
  EXPECT_NEAR(Pitch(), 5.0f, 1e-2f);
  const float roll = Game::Aim::AimController::Fix(CameraEuler().z);
  EXPECT_NEAR(roll, 0.0f, 1e-2f);
  Aim->LookVertical(-10.0f, 1.0f); // to +15 > 10: dropped
  EXPECT_NEAR(Pitch(), 5.0f, 1e-2f);
}

TEST_F(AimControllerTest, ACameraThatStartsLookingUpStillTurnsWithinItsLimits) {
  // The limits are counted from the starting pitch, not from level: -10 with 20 up and 10 down
  // allows -30 to 0.
  Build({.CameraEuler = Engine::Vector3(-10.0f, 0.0f, 0.0f), .Up = 20.0f, .Down = 10.0f});
  Aim->LookVertical(15.0f, 1.0f); // up to -25
  EXPECT_NEAR(Pitch(), -25.0f, 1e-2f);
  Aim->LookVertical(10.0f, 1.0f); // -35 is past -30: dropped
  EXPECT_NEAR(Pitch(), -25.0f, 1e-2f);
  Aim->LookVertical(-20.0f, 1.0f); // down to -5
  EXPECT_NEAR(Pitch(), -5.0f, 1e-2f);
}

// Each parameter holds the starting heading, the expected offset, and the lowest and highest
// headings reached, the last two as angles from 0 to 360.
class AimStartingHeadingTest : public AimControllerTest,
                               public ::testing::WithParamInterface<std::array<float, 4>> {};

TEST_P(AimStartingHeadingTest, TheHeadingStaysWithinTheLimitsAroundTheStart) {
  const auto [heading, offset, low, high] = GetParam();
  Build({.CameraEuler = Engine::Vector3(0.0f, heading, 0.0f)});
  EXPECT_EQ(Aim->HeadingOffset(), offset);
  // Steps of 7 degrees: the eighth (to 56) is the last inside the 60-degree limits.
  for (int i = 0; i < 20; ++i) Aim->LookHorizontal(7.0f, 1.0f);
  // Extra steps are dropped, so the heading rests 56 degrees from the start: 270 gives 326, and 30
  // gives 86.
  EXPECT_NEAR(CameraEuler().y, high, 1e-2f);
  // Sixteen steps cross from +56 to -56 and the rest are dropped. From 30 that ends at -26, which
  // reads as 334.
  for (int i = 0; i < 40; ++i) Aim->LookHorizontal(-7.0f, 1.0f);
  EXPECT_NEAR(CameraEuler().y, low, 1e-2f);
}

// A start above 180 gets the half-turn offset so the limits do not straddle the wrap at 0/360.
INSTANTIATE_TEST_SUITE_P(Headings, AimStartingHeadingTest,
                         ::testing::Values(std::array<float, 4>{270.0f, -180.0f, 214.0f, 326.0f},
                                           std::array<float, 4>{180.0f, 0.0f, 124.0f, 236.0f},
                                           std::array<float, 4>{30.0f, 0.0f, 334.0f, 86.0f},
                                           std::array<float, 4>{150.0f, 0.0f, 94.0f, 206.0f}));

TEST_F(AimControllerTest, TheSliderAndTheHeadingMakeARoundTrip) {
  Build({.Left = 40.0f, .Right = 80.0f});
  // With uneven limits the start is not the middle of the slider: 40 degrees of the 120 lie to its
  // left.
  EXPECT_NEAR(Slider->Value(), 40.0f / 120.0f, 1e-5f);
  const float values[] = {0.0f, 0.25f, 0.9f, 1.0f};
  for (float f : values) {
    Slider->SetValue(f); // the listeners turn the camera
    // A slider value of 0.25 is 30 degrees along the range, which is a heading of -10.
    EXPECT_NEAR(Heading(), -40.0f + 120.0f * f, 1e-2f) << f;
    Aim->LookHorizontal(0.0f, 1.0f); // a still look writes the slider from the heading
    EXPECT_NEAR(Slider->Value(), f, 1e-4f) << f;
  }
}

TEST_F(AimControllerTest, LookStateOffFreezesTheViewButNotTheDraw) {
  Build({});
  Game::Aim::LookStateChangedEvent off;
  off.State = false;
  MessageBus::Publish(off);
  Controller->HorizontalAxis.Invoke(100.0f);
  Wait(0.75f);
  // Sent once before any frame and again after the draw has filled, so a look that is only held
  // back for later would show as well.
  Controller->HorizontalAxis.Invoke(100.0f);
  EXPECT_NEAR(Heading(), 0.0f, 1e-4f);
  EXPECT_EQ(Aim->AimProgress(), 1.0f);
  MessageBus::Publish(Game::Aim::LookStateChangedEvent{});
  Controller->HorizontalAxis.Invoke(10.0f); // frame time 0.05 s: half a degree
  EXPECT_NEAR(Heading(), 0.5f, 1e-3f);
}

TEST_F(AimControllerTest, ANewControllerTakesTheLookAndTheOldOneIsEmptied) {
  Build({});
  auto* other = Engine::GameObject::Create("Other")->AddComponent<HandController>();
  Aim->SetController(other);
  // The old axes must lose their listeners, or both controllers would turn the same camera.
  EXPECT_EQ(Controller->HorizontalAxis.ListenerCount(), 0u);
  EXPECT_EQ(Controller->VerticalAxis.ListenerCount(), 0u);
  EXPECT_EQ(other->HorizontalAxis.ListenerCount(), 1u);
  EXPECT_EQ(Aim->CurrentController(), other);
}

TEST_F(AimControllerTest, TheDodgeStepTurnsTheDodgeButtonAndKeysOnAndOff) {
  Build({});
  // Starts hidden, so that the later check sees the event show it.
  Engine::GameObject* button = Widget("Dodge", View->GetGameObject());
  button->SetActive(false);
  Aim->_dodgeButton = button;
  auto* desktop = Engine::GameObject::Create("Mouse and Keys")->AddComponent<Game::Aim::DesktopController>();
  Aim->SetController(desktop);
  int dodges = 0;
  Engine::CompositeDisposable subscriptions;
  MessageBus::OnEvent<Game::Core::DodgeEvent>()
      .Subscribe([&](const Game::Core::DodgeEvent&) { ++dodges; })
      .AddTo(subscriptions);
  // Holds the key for one frame and frees it for another, so that each call is a separate press.
  auto press = [](Engine::KeyCode key) {
    Engine::InputFeed::Key(key, true);
    StepFrames(1, 0.02);
    Engine::InputFeed::Key(key, false);
    StepFrames(1, 0.02);
  };
  StepFrames(1, 0.02);

  press(Engine::KeyCode::C);
  EXPECT_EQ(dodges, 0) << "no ducking before the level allows it";
  EXPECT_FALSE(Aim->DodgeEnabled());

  MessageBus::Publish(Game::Scenario::DodgeStateChangeEvent(true));
  EXPECT_TRUE(Aim->DodgeEnabled());
  EXPECT_TRUE(button->ActiveSelf());
  press(Engine::KeyCode::C);
  press(Engine::KeyCode::LeftControl);
  press(Engine::KeyCode::RightControl);
  EXPECT_EQ(dodges, 3);

  MessageBus::Publish(Game::Scenario::DodgeStateChangeEvent(false));
  EXPECT_FALSE(button->ActiveSelf());
  press(Engine::KeyCode::C);
  EXPECT_EQ(dodges, 3);
  // The handler holds a reference to the local counter, so it must be gone before the test
  // returns.
  subscriptions.Dispose();
}

} // namespace
} // namespace Tests
