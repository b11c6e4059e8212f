// The critical-shot prediction and the follow camera: a killing head shot from far away is
// followed in slow motion, and the follow ends after the strike, on timeout or on skip.
#include "AimLevel.h"

#include "game/aiming/TrajectoryVisualizer.h"
#include "game/combat/ArrowLauncher.h"
#include "game/combat/ArrowModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/pooling/PoolManager.h"
#include "game/views/ArrowView.h"
#include "game/views/PlayerView.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tests {
namespace {

using Engine::Vector3;

class FollowCameraTest : public AimLevel {
protected:
  // Aims by the bow's own prediction: the pitch whose predicted path comes nearest the point.
  void AimAt(const Vector3& point) {
    Engine::Transform* camera = PlayerCamera()->GetTransform();
    const Vector3 from = Bow()->_arrowMountPoint->Position();
    const float heading = std::atan2(point.x - from.x, point.z - from.z) * Engine::Mathf::Rad2Deg;
    float best = 0.0f, bestError = 1e9f;
    for (float pitch = -15.0f; pitch <= 5.0f; pitch += 0.02f) {
      camera->SetEulerAngles(Vector3(pitch, heading, 0.0f));
      const Vector3 forward = camera->Forward();
      Vector3 v = Game::Aim::TrajectoryVisualizer::InitialVelocity(40.0f, forward, 0.5f, 0.025f);
      Vector3 p = Bow()->_arrowMountPoint->Position();
      float error = 1e9f;
      for (int i = 0; i < 250; ++i) {
        v = Game::Aim::TrajectoryVisualizer::Step(v, Engine::Physics::Gravity(), 0.5f, 0.025f);
        p += v * 0.025f;
        error = std::min(error, glm::distance(p, point));
      }
      if (error < bestError) {
        bestError = error;
        best = pitch;
      }
    }
    camera->SetEulerAngles(Vector3(best, heading, 0.0f));
  }

  void Shoot() {
    for (int i = 0; i < 200 && !(Aim->AimProgress() >= 1.0f && Aim->Cooldown <= 0.0f); ++i) StepPhysics(1);
    Aim->OnShootButton();
    StepPhysics(1);
  }

  Vector3 HeadOf(size_t soldier) const {
    return Soldiers().at(soldier)->View()->GetTransform()->Find("Head")->Position();
  }

  int Follows = 0;
  void CountFollows() {
    Cameras->FollowStarted.Subscribe([this] { ++Follows; }).AddTo(Subscriptions);
  }
  Engine::CompositeDisposable Subscriptions;
};

TEST_F(FollowCameraTest, AKillingHeadShotFromTwentyUnitsIsFollowedAndFromTenItIsNot) {
  struct Case {
    float Distance;
    bool Follows;
  };
  for (const Case c : {Case{20.0f, true}, Case{10.0f, false}}) {
    Load({.Soldiers = {{.Position = Vector3(0.0f, 0.0f, c.Distance)}}});
    CountFollows();
    AimAt(HeadOf(0));
    Shoot();
    EXPECT_EQ(Follows, c.Follows ? 1 : 0) << c.Distance;
    EXPECT_EQ(Cameras->IsFollowing(), c.Follows) << c.Distance;
    if (c.Follows) {
      EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
      EXPECT_FALSE(Cameras->_UIParent->ActiveSelf());
      EXPECT_TRUE(Cameras->_hitCanvas->ActiveSelf());
      ASSERT_NE(Cameras->FollowedArrow(), nullptr);
      EXPECT_EQ(Cameras->MainCamera(), Cameras->FollowedArrow()->ArrowCamera.Get());
      EXPECT_FALSE(PlayerCamera()->Enabled());
    }
    // The arrow flies on and the head shot kills either way.
    AdvanceRealTime(4.0, 0.02);
    EXPECT_LE(Soldiers().at(0)->Health(), 0.0f) << c.Distance;
    EXPECT_FALSE(Cameras->IsFollowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_TRUE(Cameras->_UIParent->ActiveSelf());
    EXPECT_EQ(Cameras->MainCamera(), PlayerCamera());
    Subscriptions.Clear();
    Follows = 0;
  }
}

TEST_F(FollowCameraTest, AWallOnThePathDoesNotStopThePrediction) {
  Load({.Soldiers = {{.Position = Vector3(0.0f, 0.0f, 25.0f)}}, .WallZ = 15.0f, .WallHeight = 6.0f});
  CountFollows();
  AimAt(HeadOf(0));
  Shoot();
  EXPECT_EQ(Follows, 1);
  // The arrow itself strikes the wall: the follow ends 1.5 s of real time after that.
  AdvanceRealTime(3.5, 0.02);
  EXPECT_FALSE(Cameras->IsFollowing());
  EXPECT_EQ(Soldiers().at(0)->Health(), 100.0f);
}

TEST_F(FollowCameraTest, TheHeadsOfWalkersAreMovedAlongTheirPathToMeetTheArrow) {
  // The soldier walks across the line of fire; aiming where its head will be when the arrow
  // arrives is a predicted head shot only because the prediction walks the head there too.
  Load(
      {.Soldiers = {
           {.Position = Vector3(-6.0f, 0.0f, 24.0f), .WalkTo = Vector3(12.0f, 0.0f, 24.0f), .Walks = true}}});
  CountFollows();
  Seconds(1.0); // up to walking speed
  auto* agent = Soldiers().at(0)->View()->GetGameObject()->GetComponent<Engine::NavMeshAgent>();
  ASSERT_NE(agent, nullptr);
  const Vector3 velocity = agent->Velocity();
  ASSERT_GT(glm::length(velocity), 1.0f);
  // Aimed where the head will be when the arrow gets there (found by stepping the flight).
  Vector3 v = Game::Aim::TrajectoryVisualizer::InitialVelocity(40.0f, Vector3(0, 0, 1), 0.5f, 0.025f);
  float z = Bow()->_arrowMountPoint->Position().z, flight = 0.0f;
  while (z < 24.0f) {
    v = Game::Aim::TrajectoryVisualizer::Step(v, Vector3(0.0f), 0.5f, 0.025f);
    z += v.z * 0.025f;
    flight += 0.025f;
  }
  const Vector3 lead = HeadOf(0) + velocity * flight;
  AimAt(lead);
  Shoot();
  EXPECT_EQ(Follows, 1);
}

TEST_F(FollowCameraTest, AimingAtWhereAWalkerStandsNowIsNoPredictedHeadShot) {
  Load(
      {.Soldiers = {
           {.Position = Vector3(-6.0f, 0.0f, 24.0f), .WalkTo = Vector3(12.0f, 0.0f, 24.0f), .Walks = true}}});
  CountFollows();
  Seconds(1.0);
  AimAt(HeadOf(0));
  Shoot();
  EXPECT_EQ(Follows, 0);
}

TEST_F(FollowCameraTest, AStandingHeadMissedByTheLeadIsNotFollowed) {
  Load({.Soldiers = {{.Position = Vector3(0.0f, 0.0f, 24.0f)}}});
  CountFollows();
  AimAt(HeadOf(0) + Vector3(1.5f, 0.0f, 0.0f));
  Shoot();
  EXPECT_EQ(Follows, 0);
}

class FollowEndingsTest : public AimLevel {
protected:
  // Starts a follow of a pooled arrow that nothing will strike unless the test says so.
  Views::ArrowView* StartFollow() {
    auto model =
        std::dynamic_pointer_cast<Models::ArrowModel>(Game::Pooling::PoolManager::Instance()->GetModel(
            Game::Pooling::PoolableType::StandartArrow, Models::Side::Blue));
    Views::ArrowView* view = model->ArrowView();
    view->GetTransform()->SetPosition(Vector3(0.0f, 50.0f, 0.0f));
    view->GetGameObject()->GetComponent<Engine::Rigidbody>()->UseGravity = false;
    Cameras->SetArrow(view);
    Cameras->SetArrowCameraState(true);
    return view;
  }
};

TEST_F(FollowEndingsTest, OnlyAKillingHeadShotHoldsTheFrameForAMomentOfRealTime) {
  // The player's arrow, followed from launch, strikes the soldier 6 units away; the follow ends
  // 1.5 s of real time after the strike either way.
  struct Case {
    const char* Zone;
    float Health;
    bool Holds;
  };
  for (const Case c :
       {Case{"Head", 100.0f, true}, Case{"Body", 100.0f, false}, Case{"Head", 1000.0f, false}}) {
    SCOPED_TRACE(std::string(c.Zone) + " " + std::to_string(c.Health));
    Load({.Soldiers = {{.Position = Vector3(0.0f, 0.0f, 20.0f)}}});
    auto soldier = Soldiers().at(0);
    soldier->SetHealth(c.Health);
    const Vector3 at = soldier->View()->GetTransform()->Find(c.Zone)->Position();
    const Vector3 from = at + Vector3(0.0f, 0.0f, -6.0f);
    auto shot = std::make_shared<Items::Arrow>("StandartArrow", 10, 0);
    auto arrow =
        Game::Arrow::ArrowLauncher::Launch(shot, Player(), Models::Side::Blue, from, at - from, 40.0f);
    ASSERT_NE(arrow, nullptr);
    arrow->Body()->UseGravity = false;
    Cameras->SetArrow(arrow->ArrowView());
    Cameras->SetArrowCameraState(true);
    for (int frame = 0; frame < 400 && !arrow->IsHit(); ++frame) StepFrames(1, 0.01);
    ASSERT_TRUE(arrow->IsHit());
    EXPECT_EQ(soldier->Health() <= 0.0f, c.Holds);
    EXPECT_EQ(Cameras->IsHitStopping(), c.Holds);
    const double struckAt = Engine::Time::GameTime();
    AdvanceRealTime(0.06, 0.01);
    if (c.Holds) {
      // The frame stands still: no game time passes while the follow goes on.
      EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
      EXPECT_DOUBLE_EQ(Engine::Time::GameTime(), struckAt);
    } else {
      EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
      EXPECT_GT(Engine::Time::GameTime(), struckAt);
    }
    EXPECT_TRUE(Cameras->IsFollowing());
    // By 0.1 s the slow motion is back and the shot plays on.
    AdvanceRealTime(0.04, 0.01);
    EXPECT_FALSE(Cameras->IsHitStopping());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
    EXPECT_GT(Engine::Time::GameTime(), struckAt);
    AdvanceRealTime(1.3, 0.01);
    EXPECT_TRUE(Cameras->IsFollowing());
    AdvanceRealTime(0.15, 0.01);
    EXPECT_FALSE(Cameras->IsFollowing());
    EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  }
}

TEST_F(FollowEndingsTest, WithoutAStrikeTheFollowEndsAtTheTimeoutInRealTime) {
  Load(Layout{});
  StartFollow();
  AdvanceRealTime(3.9, 0.02);
  EXPECT_TRUE(Cameras->IsFollowing());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  AdvanceRealTime(0.2, 0.02);
  EXPECT_FALSE(Cameras->IsFollowing());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(FollowEndingsTest, AStrikeAfterPoint4SecondsEndsTheFollow1Point9SecondsAfterItStarted) {
  Load(Layout{});
  Views::ArrowView* view = StartFollow();
  AdvanceRealTime(0.4, 0.02);
  view->CollisionEnter.OnNext(Engine::Collision{});
  AdvanceRealTime(1.46, 0.02);
  EXPECT_TRUE(Cameras->IsFollowing());
  AdvanceRealTime(0.08, 0.02);
  EXPECT_FALSE(Cameras->IsFollowing());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(FollowEndingsTest, SkipReturnsAtOnceAndTheOldTimersStayQuiet) {
  Load(Layout{});
  StartFollow();
  AdvanceRealTime(0.5, 0.02);
  Cameras->Skip();
  EXPECT_FALSE(Cameras->IsFollowing());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(PlayerCamera()->Enabled());
  // A pause set afterwards is not undone by a stale timeout.
  Engine::Time::SetTimeScale(0.0f);
  AdvanceRealTime(5.0, 0.02);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 0.0f);
  Engine::Time::SetTimeScale(1.0f);
}

TEST_F(FollowEndingsTest, LeavingTheLevelDuringTheFollowRestoresTheTimeScale) {
  Load(Layout{});
  StartFollow();
  ASSERT_FLOAT_EQ(Engine::Time::TimeScale(), 0.25f);
  LoadSceneFromJson("Elsewhere", R"({"objects": []})");
  StepFrames(2);
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(FollowEndingsTest, AFollowAskedForWithoutAnArrowStaysWithThePlayer) {
  Load(Layout{});
  Cameras->SetArrowCameraState(true);
  EXPECT_FALSE(Cameras->IsFollowing());
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  EXPECT_TRUE(Log.ContainsPart("without an arrow"));
}

} // namespace
} // namespace Tests
