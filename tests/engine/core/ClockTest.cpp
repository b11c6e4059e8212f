// The game clock, fixed steps and timers on game and real time.
#include "support/EngineTest.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/rx/Scheduler.h"

#include <cstdint>
#include <vector>

namespace Tests {
namespace {

// Steps the engine by frames or by an amount of real time and checks what each clock drives:
// timers follow game or real time, frame callbacks follow the frame count, and a tween follows
// game time. Time scale is changed through the global clock before the steps it should affect.
// Many callbacks write to locals of the test by reference, so they must not run after its body has
// ended.
class ClockTest : public EngineTest {};

TEST_F(ClockTest, GameTimersStandStillAtTimeScaleZeroWhileRealTimersRun) {
  int game = 0, real = 0;
  Engine::Scheduler::Main().Timer(1.0f, [&] { ++game; });
  Engine::Scheduler::Main().Timer(
      1.0f, [&] { ++real; }, Engine::TimeKind::Real);
  Engine::Time::SetTimeScale(0.0f);
  AdvanceRealTime(2.0);
  EXPECT_EQ(game, 0);
  EXPECT_EQ(real, 1);
  EXPECT_DOUBLE_EQ(Engine::Time::GameTime(), 0.0);
  Engine::Time::SetTimeScale(1.0f);
  // The game timer gained nothing while the scale was 0 and still needs its full second. The extra
  // 0.1 s leaves room for the steps not summing to exactly 1.
  AdvanceRealTime(1.1);
  EXPECT_EQ(game, 1);
}

TEST_F(ClockTest, TimerDisposedInItsOwnCallbackFiresOnce) {
  int fired = 0;
  // Declared ahead of the call because the callback captures it by reference and needs the value
  // that Interval returns. Without the disposal, one second would bring about ten calls.
  Engine::Disposable handle;
  handle = Engine::Scheduler::Main().Interval(0.1f, [&] {
    ++fired;
    handle.Dispose();
  });
  AdvanceRealTime(1.0);
  EXPECT_EQ(fired, 1);
}

// Frame callbacks made from a hook wait for a later frame, never the current frame's timer pass.
class FrameCallbackMaker : public Engine::Behaviour {
public:
  std::vector<int64_t> MadeIn, NextFired, AfterTwoFired;
  void Start() override { Make(); }
  void Update() override {
    // Start makes the first pair of callbacks in frame 1, and this makes a second pair from a
    // different hook in frame 3.
    if (Engine::Time::FrameCount() == 3) Make();
  }

private:
  void Make() {
    MadeIn.push_back(Engine::Time::FrameCount());
    Engine::Scheduler::Main().NextFrame([this] { NextFired.push_back(Engine::Time::FrameCount()); });
    Engine::Scheduler::Main().AfterFrames(2, [this] { AfterTwoFired.push_back(Engine::Time::FrameCount()); });
  }
};

TEST_F(ClockTest, NextFrameFromAHookRunsInTheNextFrame) {
  auto* maker = Engine::GameObject::Create("Maker")->AddComponent<FrameCallbackMaker>();
  StepFrames(8);
  // Callbacks made in frame n run in n + 1 and n + 2: frame 1 gives 2 and 3, frame 3 gives 4 and
  // 5.
  ASSERT_EQ(maker->MadeIn, (std::vector<int64_t>{1, 3}));
  EXPECT_EQ(maker->NextFired, (std::vector<int64_t>{2, 4}));
  EXPECT_EQ(maker->AfterTwoFired, (std::vector<int64_t>{3, 5}));
}

TEST_F(ClockTest, FrameDeltaIsClampedAndScaled) {
  Engine::Time::SetTimeScale(0.5f);
  StepFrames(1, 1.0); // a one-second hitch counts as a third of a second of game time
  // The clamp comes before the scale: 1 s is cut to 1/3 and halved to 1/6. Scaling first would
  // give 0.5, cut to 1/3. The unscaled delta keeps the whole second.
  EXPECT_NEAR(Engine::Time::DeltaTime(), 0.5f / 3.0f, 1e-6f);
  EXPECT_NEAR(Engine::Time::UnscaledDeltaTime(), 1.0f, 1e-6f);
  EXPECT_EQ(Engine::Time::FrameCount(), 1);
}

} // namespace
} // namespace Tests

#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/tween/TransformTweens.h"

namespace Tests {
namespace {

TEST_F(ClockTest, TransformTweenMovesOnGameTimeAndDiesWithItsObject) {
  Engine::GameObject* go = Engine::GameObject::Create("Mover");
  auto tween = Engine::Tweens::DOMove(*go->GetTransform(), {10, 0, 0}, 1.0f);
  tween->SetEase(Engine::Ease::Linear);
  StepFrames(30, 1.0 / 60.0);
  // Half of the one-second tween covers 5 of the 10 units. One frame moves about 0.17, so the
  // tolerance allows for one frame more or less.
  EXPECT_NEAR(go->GetTransform()->Position().x, 5.0f, 0.2f);
  Engine::Destroy(go);
  StepFrames(1);
  StepFrames(40);
  EXPECT_FALSE(tween->IsActive()) << "the tween dies with its object instead of writing to a dead transform";
}

} // namespace
} // namespace Tests
