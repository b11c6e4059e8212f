/*
 * Checks what a single tween does over its life: delay, start, easing, loops, completion, pausing,
 * killing and the value types it can blend. A test makes a tween through Probe or Tweens::To,
 * advances the main manager by hand, then compares the value and the callback counts with numbers
 * worked out from the elapsed time. Probe setters and callbacks capture the probe's address, so a
 * probe must outlive the updates that play its tween. Most steps are binary fractions such as
 * 0.25, which add up without rounding and allow exact frame counts.
 */
#include "TweenTestSupport.h"

#include "engine/core/Object.h"
#include "engine/math/Color.h"

#include <glm/gtc/quaternion.hpp>

#include <limits>
#include <memory>

namespace {

using namespace TweenTests;
using Engine::Ease;
using Engine::TweenManager;
namespace Tweens = Engine::Tweens;

// Adds nothing to the fixture; it gives these tests their own suite name.
class TweenTest : public TweenFixture {};

// OnStart fires on the frame that reaches the end of the delay, OnComplete on the frame that
// reaches the end of the last loop, whatever the frame length.
struct TimingCase {
  const char* name;
  float delay;
  float duration;
  int loops;
  float dt;
  // Frames count from 1, as Probe::Frame does.
  int startFrame;
  int completeFrame;
};

// An event falls on the first frame f where f * dt reaches its time. With a 0.5 s delay, three 1 s
// loops and steps of 0.4, the start is frame 2 (0.8 s) and the end at 3.5 s is frame 9 (3.6 s). A
// delay and an end passed in the same step share a frame, as in the zero length row.
const TimingCase TimingCases[] = {
    {"delay 0.5, 1 s, steps of 0.25", 0.5f, 1.0f, 1, 0.25f, 2, 6},
    {"delay 0.5, 1 s, steps of 0.125", 0.5f, 1.0f, 1, 0.125f, 4, 12},
    {"delay 0.5, 1 s, steps of 0.4", 0.5f, 1.0f, 1, 0.4f, 2, 4},
    {"delay 0.5, 1 s, steps of 0.1", 0.5f, 1.0f, 1, 0.1f, 5, 15},
    {"no delay, 1 s, steps of 0.3", 0.0f, 1.0f, 1, 0.3f, 1, 4},
    {"one step longer than the tween", 0.0f, 0.2f, 1, 0.25f, 1, 1},
    {"3 loops of 1 s", 0.0f, 1.0f, 3, 0.25f, 1, 12},
    {"3 loops of 1 s after a delay, steps of 0.4", 0.5f, 1.0f, 3, 0.4f, 2, 9},
    {"zero length", 0.25f, 0.0f, 1, 0.25f, 1, 1},
};

TEST_F(TweenTest, StartsAfterTheDelayAndCompletesOnTheFrameCrossingTheEnd) {
  for (const TimingCase& c : TimingCases) {
    SCOPED_TRACE(c.name);
    Reset();
    Probe p;
    p.Value = 2.0f;
    auto tween = p.Make(7.0f, c.duration);
    tween->SetDelay(c.delay)->SetLoops(c.loops)->SetEase(Ease::Linear);
    // Three spare frames would expose a second OnComplete or a late write.
    const int frames = c.completeFrame + 3;
    for (int f = 1; f <= frames; ++f) {
      Step(1, c.dt, p);
      // This also covers loop boundaries: with 3 loops in steps of 0.25, frame 4 lands exactly on
      // 1 s and must already show the next loop's start, not 7.
      if (f < c.completeFrame) {
        EXPECT_NE(p.Value, 7.0f) << "frame " << f;
      }
    }
    EXPECT_EQ(p.Starts, 1);
    EXPECT_EQ(p.StartFrame, c.startFrame);
    EXPECT_EQ(p.Completes, 1);
    EXPECT_EQ(p.CompleteFrame, c.completeFrame);
    EXPECT_EQ(p.Value, 7.0f); // exactly the end value
    EXPECT_FALSE(tween->IsActive());
    EXPECT_EQ(TweenManager::Main().Count(), 0);
  }
}

TEST_F(TweenTest, DelayLeavesTheValueUntouchedAndLeftoverTimeCarriesIntoTheTween) {
  Probe p;
  auto tween = p.Make(10.0f, 1.0f);
  tween->SetDelay(0.5f)->SetEase(Ease::Linear);
  Step(1, 0.4f, p);
  EXPECT_EQ(p.Sets, 0);
  EXPECT_EQ(p.Starts, 0);
  Step(1, 0.4f, p); // 0.8 s: 0.3 s into the tween
  EXPECT_NEAR(p.Value, 3.0f, 1e-5);
  EXPECT_NEAR(tween->Elapsed(), 0.3f, 1e-6);
  EXPECT_FLOAT_EQ(tween->Duration(), 1.0f);
}

TEST_F(TweenTest, EndsOnTheExactEndValueWhereBlendingWouldRoundAwayFromIt) {
  // 1e8 + (0.1 - 1e8) is 0 in float: the end must be set, not blended.
  glm::vec3 v(1e8f);
  // Floats near 1e8 are 8 apart, so 0.1 is lost as soon as it is combined with the start value.
  Tweens::To<glm::vec3>([&] { return v; }, [&](glm::vec3 x) { v = x; }, glm::vec3(0.1f), 1.0f);
  TweenManager::Main().Update(1.0f, 1.0f);
  EXPECT_EQ(v, glm::vec3(0.1f));
}

TEST_F(TweenTest, DefaultEaseIsOutQuad) {
  Probe p;
  p.Make(1.0f, 1.0f);
  Step(1, 0.5f, p);
  // OutQuad at the halfway point: 1 - 0.5 * 0.5 = 0.75.
  EXPECT_FLOAT_EQ(p.Value, 0.75f);
}

TEST_F(TweenTest, OutBackOvershootsTheEndByTheCurve) {
  Probe p;
  p.Make(1.0f, 2.0f)->SetEase(Ease::OutBack);
  Step(1, 1.0f, p);
  const double s = 1.70158;
  // Halfway through, the curve's shifted time is 0.5 - 1 = -0.5, whose cube is -0.125 and square
  // 0.25.
  EXPECT_NEAR(p.Value, 1.0 + (s + 1.0) * -0.125 + s * 0.25, 1e-6); // ~1.0877
  Step(1, 1.0f, p);
  EXPECT_EQ(p.Value, 1.0f);
}

TEST_F(TweenTest, LoopingForeverNeverCompletes) {
  Probe p;
  auto tween = p.Make(1.0f, 0.5f);
  tween->SetLoops(-1)->SetEase(Ease::Linear);
  Step(1, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.5f);
  // 200 frames of 0.25 s make 50 s, which is 100 loops of 0.5 s. On the boundary the value belongs
  // to the new loop, so it is back at 0.
  Step(199, 0.25f, p);
  EXPECT_EQ(p.Completes, 0);
  EXPECT_TRUE(tween->IsActive());
  EXPECT_FLOAT_EQ(p.Value, 0.0f); // restarted: 100 loops done exactly
  Step(1, 0.125f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.25f);
  // OnStart belongs to the tween, not to the loop, so 100 restarts do not repeat it.
  EXPECT_EQ(p.Starts, 1);
  EXPECT_EQ(tween->Duration(true), std::numeric_limits<float>::infinity());
}

TEST_F(TweenTest, RestartLoopsReplayFromTheStartYoyoLoopsTurnBack) {
  Probe restart, yoyo;
  restart.Make(1.0f, 1.0f)->SetLoops(2)->SetEase(Ease::Linear);
  yoyo.Make(1.0f, 1.0f)->SetLoops(2, Engine::LoopType::Yoyo)->SetEase(Ease::Linear);
  Step(5, 0.25f, restart, yoyo); // 1.25 s: second loop, a quarter in
  EXPECT_FLOAT_EQ(restart.Value, 0.25f);
  EXPECT_FLOAT_EQ(yoyo.Value, 0.75f);
  // Eight frames reach 2 s, the end of both loops. The yoyo tween's second loop runs backwards, so
  // its final value is the start value.
  Step(3, 0.25f, restart, yoyo);
  EXPECT_EQ(restart.Value, 1.0f);
  EXPECT_EQ(yoyo.Value, 0.0f); // an even number of yoyo loops ends where it began
  EXPECT_EQ(restart.Completes, 1);
  EXPECT_EQ(yoyo.Completes, 1);
}

TEST_F(TweenTest, KillWithoutCompletingLeavesTheValueAndSkipsOnComplete) {
  Probe p;
  auto tween = p.Make(1.0f, 1.0f);
  tween->SetEase(Ease::Linear);
  Step(2, 0.25f, p);
  tween->Kill();
  // Taken after Kill, so a write made by Kill itself would not show here; the value check below
  // covers that.
  const int sets = p.Sets;
  Step(10, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.5f);
  EXPECT_EQ(p.Sets, sets);
  EXPECT_EQ(p.Completes, 0);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_EQ(TweenManager::Main().Count(), 0);
}

enum class Finish { KillComplete, Complete };

TEST_F(TweenTest, KillCompleteAndCompleteJumpToTheEndAndCallOnCompleteOnce) {
  for (Finish finish : {Finish::KillComplete, Finish::Complete}) {
    SCOPED_TRACE(finish == Finish::Complete ? "Complete()" : "Kill(true)");
    Reset();
    Probe p;
    auto tween = p.Make(4.0f, 1.0f);
    // Finishing early must skip the remaining loops as well as the rest of the current one.
    tween->SetLoops(3);
    Step(1, 0.25f, p);
    if (finish == Finish::Complete) tween->Complete();
    else tween->Kill(true);
    EXPECT_EQ(p.Value, 4.0f);
    EXPECT_EQ(p.Completes, 1);
    EXPECT_FALSE(tween->IsActive());
    // Both calls come after the end and must do nothing, or OnComplete would count twice.
    tween->Complete();
    tween->Kill(true);
    Step(8, 0.25f, p);
    EXPECT_EQ(p.Completes, 1);
    EXPECT_EQ(p.Value, 4.0f);
  }
}

TEST_F(TweenTest, CompletingDuringTheDelayStartsTheTweenFirst) {
  Probe p;
  p.Value = 3.0f;
  auto tween = p.Make(2.0f, 1.0f);
  tween->SetRelative()->SetDelay(1.0f);
  Step(1, 0.25f, p);
  // The start value is read when the tween starts, which Complete forces here: 10 + 2 = 12.
  // Reading it at creation would give 5.
  p.Value = 10.0f;
  tween->Complete();
  EXPECT_EQ(p.Starts, 1);
  EXPECT_EQ(p.Value, 12.0f);
  EXPECT_EQ(p.Completes, 1);
}

TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheValueWhenTheDelayEnds) {
  Probe p;
  p.Value = 2.0f;
  auto tween = p.Make(3.0f, 1.0f);
  tween->SetRelative()->SetDelay(0.5f)->SetEase(Ease::Linear);
  Step(1, 0.25f, p);
  p.Value = 10.0f; // moved by someone else before the tween starts
  // Four frames make 1 s, half of it after the delay: 10 + 3 * 0.5 = 11.5.
  Step(3, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 11.5f);
  Step(3, 0.25f, p);
  EXPECT_EQ(p.Value, 13.0f);
}

TEST_F(TweenTest, RealTimeTweenPlaysWhileGameTimeStandsStill) {
  Probe real, game;
  real.Make(1.0f, 1.0f)->SetUpdate(true);
  game.Make(1.0f, 1.0f);
  // Update takes game time first and real time second. SetUpdate(true) makes a tween follow the
  // second, so four calls give it a full second while the other gets none.
  for (int i = 0; i < 4; ++i) TweenManager::Main().Update(0.0f, 0.25f);
  EXPECT_EQ(real.Value, 1.0f);
  EXPECT_EQ(real.Completes, 1);
  EXPECT_EQ(game.Starts, 1); // a zero delay ends at once, but nothing moves
  EXPECT_EQ(game.Value, 0.0f);
  EXPECT_EQ(game.Completes, 0);
  // And the other way round: slow motion does not slow a real-time tween.
  Probe real2;
  real2.Make(1.0f, 1.0f)->SetUpdate(true);
  TweenManager::Main().Update(0.1f, 1.0f);
  EXPECT_EQ(real2.Completes, 1);
}

TEST_F(TweenTest, TweenBoundToAnObjectDiesSilentlyWithIt) {
  auto object = std::make_unique<Engine::Object>();
  Probe bound, unbound;
  auto tween = bound.Make(1.0f, 1.0f);
  tween->SetTarget(*object);
  unbound.Make(1.0f, 1.0f);
  Step(2, 0.25f, bound, unbound);
  // Snapshot at 0.5 s, while the object still lives. The unbound tween then shows that the manager
  // goes on playing the others.
  const float value = bound.Value;
  const int sets = bound.Sets;
  object.reset();
  Step(10, 0.25f, bound, unbound);
  EXPECT_EQ(bound.Value, value);
  EXPECT_EQ(bound.Sets, sets);
  EXPECT_EQ(bound.Completes, 0);
  EXPECT_FALSE(tween->IsActive());
  tween->Complete(); // too late: still no callback
  EXPECT_EQ(bound.Completes, 0);
  EXPECT_EQ(unbound.Completes, 1);
}

TEST_F(TweenTest, TweenWhoseObjectDiesDuringTheDelayNeverStarts) {
  auto object = std::make_unique<Engine::Object>();
  Probe p;
  p.Make(1.0f, 1.0f)->SetDelay(0.5f)->SetTarget(object->Life());
  object.reset();
  // Two seconds would cover both the delay and the tween, had the object lived.
  Step(8, 0.25f, p);
  EXPECT_EQ(p.Starts, 0);
  EXPECT_EQ(p.Sets, 0);
}

TEST_F(TweenTest, PausedTweenHoldsAndResumesWhereItStopped) {
  Probe p;
  auto tween = p.Make(1.0f, 1.0f);
  tween->SetEase(Ease::Linear);
  Step(1, 0.25f, p);
  tween->Pause();
  EXPECT_FALSE(tween->IsPlaying());
  EXPECT_TRUE(tween->IsActive());
  // 2.5 s pass while paused. None of it may be made up later, so the frame after Play gives 0.5.
  Step(10, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.25f);
  tween->Play();
  Step(1, 0.25f, p);
  EXPECT_FLOAT_EQ(p.Value, 0.5f);
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTween) {
  Probe p;
  auto tween = p.Make(1.0f, 1.0f);
  tween->SetLoops(-1);
  // The callback relies on the setter having run first in the same frame. OutQuad gives 0.4375 at
  // 0.25 s and 0.75 at 0.5 s, so the kill comes on the second frame and the remaining eight must
  // leave 0.75 alone.
  tween->OnUpdate([&] {
    if (p.Value > 0.5f) tween->Kill();
  });
  Step(10, 0.25f, p);
  EXPECT_FALSE(tween->IsActive());
  EXPECT_GT(p.Value, 0.5f);
  EXPECT_LT(p.Value, 1.0f);
}

TEST_F(TweenTest, VectorsLerpAndRotationsSlerp) {
  glm::vec3 position(0.0f);
  // The glm constructor takes w first, so this is the identity rotation.
  glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
  const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  Tweens::To<glm::vec3>([&] { return position; }, [&](glm::vec3 v) { position = v; }, glm::vec3(2, 4, -6), 1.0f)
      ->SetEase(Ease::Linear);
  Tweens::To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, quarterTurn, 1.0f)
      ->SetEase(Ease::Linear);
  TweenManager::Main().Update(0.5f, 0.5f);
  EXPECT_NEAR(position.x, 1.0f, 1e-6);
  EXPECT_NEAR(position.y, 2.0f, 1e-6);
  EXPECT_NEAR(position.z, -3.0f, 1e-6);
  // Halfway along the arc: 45 degrees about Y, still a unit rotation.
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 45.0f, 1e-3);
  EXPECT_NEAR(glm::length(rotation), 1.0f, 1e-6);
  TweenManager::Main().Update(0.5f, 0.5f);
  // Exact equality holds because the last frame sets the end value itself instead of a slerp
  // result.
  EXPECT_EQ(rotation, quarterTurn);
}

TEST_F(TweenTest, RelativeRotationTurnsFurtherFromTheStart) {
  glm::quat rotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  const glm::quat by = glm::angleAxis(glm::radians(60.0f), glm::vec3(0, 1, 0));
  // For rotations, relative means composing rather than adding. Both turns share the Y axis, so
  // their angles add up: 30 + 60 = 90 degrees. One full-length step makes the ease irrelevant.
  Tweens::To<glm::quat>([&] { return rotation; }, [&](glm::quat q) { rotation = q; }, by, 1.0f)->SetRelative();
  TweenManager::Main().Update(1.0f, 1.0f);
  EXPECT_NEAR(glm::degrees(glm::angle(rotation)), 90.0f, 1e-3);
}

// A colour as level code has it: plain channels, no arithmetic operators.
struct Rgba {
  float r, g, b, a;
};

TEST_F(TweenTest, ColoursBlendPerChannel) {
  Rgba colour{1.0f, 0.0f, 0.0f, 1.0f};
  // Each channel moves on its own, alpha included: after a quarter, red is 1 - 0.25 = 0.75 and
  // blue 0.5 * 0.25 = 0.125.
  Tweens::To<Rgba>([&] { return colour; }, [&](Rgba c) { colour = c; }, Rgba{0.0f, 1.0f, 0.5f, 0.0f}, 1.0f)
      ->SetEase(Ease::Linear);
  TweenManager::Main().Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(colour.r, 0.75f);
  EXPECT_FLOAT_EQ(colour.g, 0.25f);
  EXPECT_FLOAT_EQ(colour.b, 0.125f);
  EXPECT_FLOAT_EQ(colour.a, 0.75f);

  Engine::Color tint = Engine::Color::White();
  Tweens::To<Engine::Color>([&] { return tint; }, [&](Engine::Color c) { tint = c; }, Engine::Color::Clear(), 1.0f)
      ->SetEase(Ease::Linear);
  TweenManager::Main().Update(0.5f, 0.5f);
  EXPECT_FLOAT_EQ(tint.g, 0.5f);
  EXPECT_FLOAT_EQ(tint.a, 0.5f);
}

TEST_F(TweenTest, ToFloatRunsBetweenGivenValuesWithoutAGetter) {
  // Lies outside the tweened range on purpose. Had the tween started from this value, halfway
  // would be -0.5 instead of 0.5.
  float opacity = -1.0f;
  auto tween = Tweens::ToFloat([&](float v) { opacity = v; }, 1.0f, 0.0f, 0.5f);
  tween->SetEase(Ease::Linear);
  TweenManager::Main().Update(0.25f, 0.25f);
  EXPECT_FLOAT_EQ(opacity, 0.5f);
  TweenManager::Main().Update(0.25f, 0.25f);
  EXPECT_EQ(opacity, 0.0f);
}

} // namespace
