// The player's shot from end to end: scripted fingers or mouse and keys turn the view, the bow
// draws itself, the shoot button fires, the bow launches a pooled arrow, it flies and sticks.
#include "AimLevel.h"

#include "game/aiming/DesktopController.h"
#include "game/aiming/SwipeController.h"
#include "game/aiming/TrajectoryVisualizer.h"

#include "game/ai/RangedAttackActions.h"

#include "game/combat/ArrowModel.h"
#include "game/combat/ArrowSwitcherView.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/views/ArrowView.h"
#include "game/world/Motions.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/math/Mathf.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>

namespace Tests {
namespace {

using Engine::Vector3;

class ShotPathTest : public AimLevel {
protected:
  void Count() {
    Game::Core::MessageBus::OnEvent<Game::Core::ArrowHitEvent>()
        .Subscribe([this](const Game::Core::ArrowHitEvent& e) {
          if (e.IsHit) ++Hits;
          if (e.IsHeadshot) ++Headshots;
        })
        .AddTo(Subscriptions);
    Bow()->OnLaunched.AddListener([this](Views::ArrowView* view) { Launched.push_back(view); });
  }

  // The elevation (degrees up) that brings an arrow of speed 40 and drag 0.5 from the bow to the
  // point, stepped as the physics scene steps it.
  static float ElevationTo(const Vector3& from, const Vector3& to) {
    const float distance = glm::length(Engine::Vector2(to.x - from.x, to.z - from.z));
    float best = 0.0f, bestError = 1e9f;
    for (float e = -10.0f; e <= 20.0f; e += 0.02f) {
      Engine::Vector2 v(std::cos(e * Engine::Mathf::Deg2Rad) * 40.0f,
                        std::sin(e * Engine::Mathf::Deg2Rad) * 40.0f);
      Engine::Vector2 p(0.0f);
      while (p.x < distance) {
        v *= 1.0f - 0.5f * 0.02f;
        v.y -= 9.81f * 0.02f;
        p += v * 0.02f;
      }
      if (std::fabs(p.y - (to.y - from.y)) < bestError) {
        bestError = std::fabs(p.y - (to.y - from.y));
        best = e;
      }
    }
    return best;
  }

  Vector3 MountPosition() const { return Bow()->_arrowMountPoint->Position(); }

  // Turns the camera to shoot at the point: heading straight at it, pitched up for the drop.
  void AimAt(const Vector3& point) {
    Face(point);
    const Vector3 euler = PlayerCamera()->GetTransform()->EulerAngles();
    PlayerCamera()->GetTransform()->SetEulerAngles(
        Vector3(-ElevationTo(MountPosition(), point), euler.y, 0.0f));
  }

  void WaitForFullDraw() {
    for (int i = 0; i < 200 && !(Aim->AimProgress() >= 1.0f && Aim->Cooldown <= 0.0f); ++i) StepPhysics(1);
    ASSERT_EQ(Aim->AimProgress(), 1.0f);
  }

  int Hits = 0, Headshots = 0;
  std::vector<Views::ArrowView*> Launched;
  Engine::CompositeDisposable Subscriptions;
};

TEST_F(ShotPathTest, ASwipeAFullDrawAndTheShootButtonPutAnArrowInTheSoldier) {
  const Vector3 soldierAt(20.0f * std::tan(12.0f * Engine::Mathf::Deg2Rad), 0.0f, 20.0f);
  Load({.Soldiers = {{.Position = soldierAt}}});
  Count();
  auto soldier = Soldiers().at(0);
  ASSERT_EQ(soldier->Health(), 100.0f);
  ASSERT_NE(Player()->CurrentArrow.Value(), nullptr);
  EXPECT_EQ(Player()->CurrentArrow.Value()->Amount.Value(), 20);
  // The player's sway is handed to the aim controller, which switches its own motion off.
  auto* breathe = PlayerCamera()->GetGameObject()->GetComponent<ViewHelpers::Breathe>();
  ASSERT_NE(breathe, nullptr);
  EXPECT_FALSE(breathe->IsActive);

  // The swipe: the chest (1.0 up) needs heading 12 and the elevation for the drop. One pixel
  // turns 0.02 s x 2 x sensitivity 1 x rotate speed 1 = 0.04 degrees.
  const Vector3 chest = soldierAt + Vector3(0.0f, 1.0f, 0.0f);
  const float pitchUp = ElevationTo(MountPosition(), chest);
  const int frames = 20;
  const float dx = 12.0f / 0.04f / frames, dy = pitchUp / 0.04f / frames;
  std::string script = R"({"frame": 0, "touches": [{"id": 0, "x": 300, "y": 300, "phase": "Began"}]})"
                       "\n";
  for (int f = 1; f <= frames; ++f)
    script += fmt::format(R"({{"frame": {}, "touches": [{{"id": 0, "x": {}, "y": {}, "phase": "Moved"}}]}})"
                          "\n",
                          f, 300.0f + dx * f, 300.0f + dy * f);
  script += fmt::format(R"({{"frame": {}, "touches": [{{"id": 0, "x": {}, "y": {}, "phase": "Ended"}}]}})"
                        "\n",
                        frames + 1, 300.0f + dx * frames, 300.0f + dy * frames);
  Engine::Input::PlayScript(Engine::InputScript::Parse(script, "swipe"));
  StepPhysics(frames + 3);
  EXPECT_NEAR(Game::Aim::AimController::Fix(PlayerCamera()->GetTransform()->EulerAngles().y), 12.0f, 0.05f);
  EXPECT_NEAR(Game::Aim::AimController::Fix(PlayerCamera()->GetTransform()->EulerAngles().x), -pitchUp,
              0.05f);
  EXPECT_EQ(Manager->Active(), static_cast<Game::Aim::ControllerBase*>(Manager->_swipeController.Get()));

  WaitForFullDraw();
  EXPECT_TRUE(Launched.empty());
  const Engine::Vector2 button = ShootButtonCentre();
  Engine::Input::PlayScript(Engine::InputScript::Parse(
      fmt::format(R"({{"frame": 0, "touches": [{{"id": 1, "x": {}, "y": {}, "phase": "Began"}}]}})"
                  "\n"
                  R"({{"frame": 1, "touches": [{{"id": 1, "x": {}, "y": {}, "phase": "Ended"}}]}})",
                  button.x, button.y, button.x, button.y),
      "tap"));
  StepPhysics(3);
  ASSERT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Player()->CurrentArrow.Value()->Amount.Value(), 19);
  auto arrow = Core()->ResolveModel<Models::ArrowModel>(Launched[0]);
  ASSERT_NE(arrow, nullptr);
  EXPECT_EQ(arrow->Owner, Player());
  EXPECT_EQ(arrow->Side.Value(), Models::Side::Blue);

  Seconds(1.5);
  EXPECT_TRUE(arrow->IsHit());
  ASSERT_NE(arrow->Anchor(), nullptr);
  EXPECT_TRUE(arrow->Anchor()->GetTransform()->IsChildOf(soldier->View()->GetTransform()));
  EXPECT_EQ(soldier->Health(), 60.0f); // one body hit of a standard arrow
  EXPECT_EQ(Hits, 1);
  EXPECT_EQ(Headshots, 0);
  EXPECT_FALSE(Cameras->IsFollowing()); // a body shot that does not kill is not followed
}

TEST_F(ShotPathTest, TwoShotRequestsInOnePhysicsStepLaunchOneArrow) {
  Load(Layout{});
  Count();
  WaitForFullDraw();
  Bow()->LaunchArrow();
  Bow()->LaunchArrow();
  StepPhysics(1);
  EXPECT_EQ(Launched.size(), 1u);
  EXPECT_EQ(Player()->CurrentArrow.Value()->Amount.Value(), 19);
  EXPECT_FALSE(Bow()->LaunchPending());
  // Pressing the button twice at full draw also gives one shot: the second meets the cooldown.
  Seconds(1.5);
  Aim->OnShootButton();
  Aim->OnShootButton();
  StepPhysics(1);
  EXPECT_EQ(Launched.size(), 2u);
}

TEST_F(ShotPathTest, TheArrowLeavesFromTheMountAlongTheCameraWithTheBowsImpulse) {
  Load(Layout{});
  Count();
  AimAt(Vector3(5.0f, 3.0f, 30.0f));
  WaitForFullDraw();
  Aim->OnShootButton();
  StepPhysics(1);
  ASSERT_EQ(Launched.size(), 1u);
  auto* body = Launched[0]->GetGameObject()->GetComponent<Engine::Rigidbody>();
  ASSERT_NE(body, nullptr);
  const Vector3 forward = PlayerCamera()->GetTransform()->Forward();
  EXPECT_GT(glm::dot(glm::normalize(body->Velocity), forward), 0.999f);
  EXPECT_NEAR(glm::length(body->Velocity), 40.0f, 1.0f); // impulse 40 on mass 1, one step of drag
  EXPECT_LT(glm::distance(Launched[0]->GetTransform()->Position(), MountPosition()), 1.0f);
}

TEST_F(ShotPathTest, TheLastArrowGoesAndAnEmptyQuiverSkipsTheShot) {
  Layout layout;
  layout.Arrows = 1;
  Load(layout);
  Count();
  // The level start's own standard arrow (0) plus one granted: two uses leave none.
  for (int shot = 0; shot < 2; ++shot) {
    WaitForFullDraw();
    Aim->OnShootButton();
    StepPhysics(1);
  }
  EXPECT_EQ(Launched.size(), 2u);
  Log.Clear();
  WaitForFullDraw();
  Aim->OnShootButton();
  StepPhysics(1);
  EXPECT_EQ(Launched.size(), 2u);
}

TEST_F(ShotPathTest, AnArrowKindThePoolCannotGiveIsNotShotAndNotSpent) {
  Load(Layout{});
  Count();
  int skipped = 0;
  Bow()->OnLaunchSkipped.AddListener([&skipped] { ++skipped; });
  // The test pool has no row for training arrows.
  auto training = std::make_shared<Items::Arrow>("TrainingArrow", 3, 0);
  Bow()->SetArrow(training);
  WaitForFullDraw();
  Aim->OnShootButton();
  StepPhysics(1);
  EXPECT_TRUE(Launched.empty());
  EXPECT_EQ(skipped, 1);
  EXPECT_EQ(training->Amount.Value(), 3);
  EXPECT_TRUE(Log.ContainsPart("the shot is skipped"));
  // The next shot with a kind the pool has goes as usual.
  Bow()->SetArrow(Player()->CurrentArrow.Value());
  Seconds(1.5);
  Aim->OnShootButton();
  StepPhysics(1);
  EXPECT_EQ(Launched.size(), 1u);
}

TEST_F(ShotPathTest, MouseAndKeysTurnTheViewAndShoot) {
  Layout layout;
  layout.Desktop = true;
  Load(layout);
  Count();
  StepPhysics(1);
  ASSERT_EQ(Manager->Active(), static_cast<Game::Aim::ControllerBase*>(Manager->_desktopController.Get()));
  EXPECT_TRUE(Engine::Input::CursorLocked());
  // 60 pixels right and 20 up at 0.15 degrees per pixel: 9 degrees right, 3 up.
  Engine::Input::PlayScript(Engine::InputScript::Parse(R"({"frame": 0, "mouse": {"x": 640, "y": 360}}
{"frame": 1, "mouse": {"x": 670, "y": 370}}
{"frame": 2, "mouse": {"x": 700, "y": 380}})",
                                                       "mouse"));
  StepPhysics(4);
  EXPECT_NEAR(Game::Aim::AimController::Fix(PlayerCamera()->GetTransform()->EulerAngles().y), 9.0f, 0.05f);
  EXPECT_NEAR(Game::Aim::AimController::Fix(PlayerCamera()->GetTransform()->EulerAngles().x), -3.0f, 0.05f);

  WaitForFullDraw();
  Engine::Input::PlayScript(Engine::InputScript::Parse(R"({"frame": 0, "keys": ["Space"]})", "space"));
  StepPhysics(2);
  ASSERT_EQ(Launched.size(), 1u);
  Seconds(1.5);
  Engine::Input::PlayScript(
      Engine::InputScript::Parse(R"({"frame": 0, "mouse": {"x": 700, "y": 380, "buttons": [0]}})", "click"));
  StepPhysics(2);
  EXPECT_EQ(Launched.size(), 2u);

  // A finger on the glass hands the look back to the touch controller.
  Engine::Input::PlayScript(Engine::InputScript::Parse(
      R"({"frame": 0, "touches": [{"id": 3, "x": 200, "y": 200, "phase": "Began"}]})", "finger"));
  StepPhysics(2);
  EXPECT_EQ(Manager->Active(), static_cast<Game::Aim::ControllerBase*>(Manager->_swipeController.Get()));
  EXPECT_FALSE(Engine::Input::CursorLocked());
}

TEST_F(ShotPathTest, TheWheelQEAndTheNumberKeysTurnTheArrowSwitcher) {
  Layout layout;
  layout.Desktop = true;
  layout.Switcher = true;
  Load(layout);
  StepPhysics(1);
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>();
  ASSERT_NE(switcher, nullptr);
  ASSERT_EQ(switcher->SlotCount(), 3); // standard, heavy, fire by priority
  struct Step {
    const char* Line;
    const char* Arrow;
  };
  const Step steps[] = {
      {R"({"frame": 0, "keys": ["E"]})", "HeavyArrow"},
      {R"({"frame": 0, "mouse": {"x": 640, "y": 360, "scroll": [0, 1]}})", "FireArrow"},
      {R"({"frame": 0, "keys": ["Q"]})", "HeavyArrow"},
      {R"({"frame": 0, "keys": ["Alpha1"]})", "StandartArrow"},
      {R"({"frame": 0, "keys": ["Alpha3"]})", "FireArrow"},
      {R"({"frame": 0, "mouse": {"x": 640, "y": 360, "scroll": [0, -1]}})", "HeavyArrow"},
  };
  for (const Step& step : steps) {
    Engine::Input::PlayScript(Engine::InputScript::Parse(step.Line, "keys"));
    StepPhysics(2);
    ASSERT_NE(Player()->CurrentArrow.Value(), nullptr);
    EXPECT_EQ(Player()->CurrentArrow.Value()->Name, step.Arrow) << step.Line;
    EXPECT_EQ(Bow()->CurrentArrow(), Player()->CurrentArrow.Value()) << step.Line;
  }
  // A change of arrow interrupts the draw.
  EXPECT_FALSE(Aim->IsAiming);
}

// Soldiers shoot the same pooled arrows as the player and send theirs off without drag; an arrow
// given back to the pool leaves it again as its template made it, so the player's next shot flies
// as its preview shows.
TEST_F(ShotPathTest, APlayerArrowTakenAfterASoldiersShotFliesWithItsTemplatesDrag) {
  Load(Layout{});
  Count();
  auto item = std::make_shared<Items::Arrow>("StandartArrow", 1, 0);
  Game::AI::RangedAttackAction::CreateAndLaunchProjectile(Vector3(0.0f, 1.5f, 10.0f),
                                                          Vector3(0.0f, 2.0f, 20.0f), item);
  std::shared_ptr<Models::ArrowModel> soldiers;
  for (const auto& entry : Core()->ModelRegistry())
    if (Models::ArrowModel* arrow = entry->AsArrow(); arrow && arrow->IsInUse())
      soldiers = std::shared_ptr<Models::ArrowModel>(entry, arrow);
  ASSERT_NE(soldiers, nullptr);
  ASSERT_NE(soldiers->Body(), nullptr);
  EXPECT_EQ(soldiers->Body()->Drag, 0.0f);
  StepPhysics(5);
  soldiers->Release();

  WaitForFullDraw();
  Aim->OnShootButton();
  StepPhysics(1);
  ASSERT_EQ(Launched.size(), 1u);
  // The pool hands out its earliest free arrow: the one the soldier shot.
  ASSERT_EQ(Launched[0], soldiers->ArrowView());
  auto* body = Launched[0]->GetGameObject()->GetComponent<Engine::Rigidbody>();
  EXPECT_EQ(body->Drag, 0.5f);
  EXPECT_EQ(body->Drag, Bow()->LaunchDrag());
  EXPECT_EQ(body->Mass, 1.0f);
  EXPECT_EQ(soldiers->Owner, Player());
  EXPECT_EQ(Launched[0]->Arrow, Player()->CurrentArrow.Value());
}

// The preview and the real flight agree for every arrow kind: the heavy arrow's launch speed is
// the impulse over its mass, and the preview draws with that speed.
TEST_F(ShotPathTest, AHeavyArrowStrikesTheWallWhereItsPreviewEnds) {
  Layout layout;
  layout.Switcher = true;
  layout.WallZ = 20.0f;
  layout.WallHeight = 12.0f;
  Load(layout);
  Count();
  auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>();
  ASSERT_NE(switcher, nullptr);
  for (int i = 0; i < 3 && Player()->CurrentArrow.Value()->Name != "HeavyArrow"; ++i) switcher->Switch();
  ASSERT_EQ(Player()->CurrentArrow.Value()->Name, "HeavyArrow");
  EXPECT_NEAR(Bow()->LaunchSpeed(), Bow()->_force / 1.6f, 1e-4f);
  // A still hand: the preview drawn at full draw is the path of the shot that follows.
  auto* breathe = PlayerCamera()->GetGameObject()->GetComponent<ViewHelpers::Breathe>();
  ASSERT_NE(breathe, nullptr);
  breathe->MaxAmplitude = breathe->MinAmplitude = 0.0f;
  Face(Vector3(0.0f, 6.5f, 20.0f));
  WaitForFullDraw();
  Aim->OnShootButton();
  StepPhysics(1);
  ASSERT_EQ(Launched.size(), 1u);
  auto arrow = Core()->ResolveModel<Models::ArrowModel>(Launched[0]);
  ASSERT_NE(arrow, nullptr);
  auto* body = Launched[0]->GetGameObject()->GetComponent<Engine::Rigidbody>();
  // The launch, read back from the first physics step: drag, then gravity, then the move.
  const float dt = Engine::Time::FixedDeltaTime();
  const Vector3 launchVelocity =
      (body->Velocity - Engine::Physics::Gravity() * dt) / (1.0f - body->Drag * dt);
  const Vector3 launchPoint = Launched[0]->GetTransform()->Position() - body->Velocity * dt;
  // The arrow really leaves at the speed the bow's preview assumes.
  EXPECT_NEAR(glm::length(launchVelocity), Bow()->LaunchSpeed(), 0.05f);
  EXPECT_EQ(body->Drag, Bow()->LaunchDrag());
  // Where the arrow struck: its last position in flight carried on to the wall's face.
  Vector3 last = Launched[0]->GetTransform()->Position(), velocity = body->Velocity;
  for (int i = 0; i < 200 && !arrow->IsHit(); ++i) {
    last = Launched[0]->GetTransform()->Position();
    velocity = body->Velocity;
    StepPhysics(1);
  }
  ASSERT_TRUE(arrow->IsHit());
  ASSERT_GT(velocity.z, 0.0f);
  const float face = layout.WallZ - 0.25f;
  const Vector3 struck = last + velocity * ((face - last.z) / velocity.z);
  // The arrow leaves the range first, so the preview's rays meet only the wall.
  arrow->Release();
  StepPhysics(1);
  // The preview of exactly that launch, with the bow's speed and drag.
  auto* preview = Engine::FindObjectOfType<Game::Aim::TrajectoryVisualizer>();
  ASSERT_NE(preview, nullptr);
  preview->DrawTrajectory(Bow()->LaunchSpeed(), launchPoint, glm::normalize(launchVelocity),
                          Bow()->LaunchDrag(), true);
  const auto points = preview->Positions();
  int onWall = -1;
  for (int i = 0; i < preview->DrawnLength() && onWall < 0; ++i)
    if (points[i].z >= face - 1e-2f) onWall = i;
  ASSERT_GE(onWall, 0);
  const Vector3 shown = points[onWall];
  EXPECT_LT(glm::distance(struck, shown), 0.2f)
      << "preview " << shown.x << "," << shown.y << " arrow " << struck.x << "," << struck.y;
}

} // namespace
} // namespace Tests
