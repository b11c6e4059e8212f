/*
 * Drives a scheduler with hand-made clocks and checks in which Update a callback runs. The fixture
 * keeps a game clock, a real clock and a frame number; Frame advances all three and then calls
 * Update, and Record stores the frame number a callback saw. Timers follow one of the two clocks,
 * while NextFrame, AfterFrames and EveryUpdate count Updates. Work scheduled from inside a
 * callback waits for a later Update, and handles cancel pending work, also in the middle of an
 * Update.
 */
#include "engine/rx/Scheduler.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

using namespace Engine;

namespace {
// Drives a scheduler frame by frame and numbers the Updates from 1.
class SchedulerFixture : public ::testing::Test {
protected:
  void Frame(double gameDelta = 1.0 / 60.0, double realDelta = 1.0 / 60.0) {
    game += gameDelta;
    real += realDelta;
    // Raised before Update so that callbacks read the number of the Update they run in. The
    // scheduler is given absolute times, not deltas.
    ++frame;
    scheduler.Update(game, real);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // A callback that records the number of the Update it ran in.
  std::function<void()> Record(std::vector<int>& into) {
    // Keeps a reference to the vector, so the vector must outlive the frames that can still run
    // the callback.
    return [this, &into] { into.push_back(frame); };
  }

  Scheduler scheduler;
  double game = 0.0, real = 0.0;
  int frame = 0;
};
} // namespace

TEST_F(SchedulerFixture, GameTimerStandsStillWhileGameTimeDoesNotAdvance) {
  std::vector<int> gameFires, realFires;
  scheduler.Timer(0.5f, Record(gameFires), TimeKind::Game);
  scheduler.Timer(0.5f, Record(realFires), TimeKind::Real);
  // The real clock reaches 0.5 s in frame 30, while the game clock stays at 0. The game timer then
  // needs 30 moving frames after these 60, which makes frame 90.
  for (int i = 0; i < 60; ++i) Frame(0.0, 1.0 / 60.0); // time scale 0 for a second
  EXPECT_TRUE(gameFires.empty());
  EXPECT_EQ(realFires, (std::vector<int>{30}));
  Frames(30);
  EXPECT_EQ(gameFires, (std::vector<int>{90}));
}

struct OneShotCase {
  const char* Name;
  float Delay;
  int ExpectedFrame; // at 60 frames a second
};

// Uses WithParamInterface because the fixture already derives from testing::Test; TestWithParam
// would bring in that base a second time.
class SchedulerOneShot : public SchedulerFixture, public ::testing::WithParamInterface<OneShotCase> {};

TEST_P(SchedulerOneShot, FiresOnceAtTheFirstUpdateAtOrPastItsDueTime) {
  std::vector<int> fires;
  Disposable handle = scheduler.Timer(GetParam().Delay, Record(fires));
  Frames(200);
  EXPECT_EQ(fires, (std::vector<int>{GetParam().ExpectedFrame}));
  EXPECT_TRUE(handle.IsDisposed());
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

// At 60 frames a second Updates fall at about 0.0167 s and 0.0333 s, so a delay of 0.02 s is first
// passed in frame 2. Zero and negative delays wait for the first Update instead of firing inside
// the Timer call.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerOneShot,
                         ::testing::Values(OneShotCase{"Zero", 0.0f, 1}, OneShotCase{"Negative", -1.0f, 1},
                                           OneShotCase{"OneFrame", 1.0f / 60.0f, 1},
                                           OneShotCase{"BetweenFrames", 0.02f, 2}, OneShotCase{"Half", 0.5f, 30},
                                           OneShotCase{"TwoSeconds", 2.0f, 120}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(SchedulerFixture, IntervalRepeatsEveryPeriodFromOnePeriodOn) {
  std::vector<int> fires;
  // The first tick comes after one full period, not at once: 0.5 s is frame 30, then one tick per
  // 30 frames. The next would be frame 150, past the 125 played.
  scheduler.Interval(0.5f, Record(fires));
  Frames(125);
  EXPECT_EQ(fires, (std::vector<int>{30, 60, 90, 120}));
}

TEST_F(SchedulerFixture, TimerWithDueAndPeriod) {
  std::vector<int> fires;
  // The first argument sets the first tick and the second the gap after it: 0.1 s is frame 6, and
  // 60 frames more give 66 and 126.
  scheduler.Timer(0.1f, 1.0f, Record(fires));
  Frames(130);
  EXPECT_EQ(fires, (std::vector<int>{6, 66, 126}));
}

TEST_F(SchedulerFixture, LongFrameFiresARepeatingTimerOnceAndDropsMissedTicks) {
  std::vector<int> fires;
  // After the jump to 1.0 s the timer fires once and is next due at 1.1 s. Catching up on missed
  // ticks would record frame 1 several times.
  scheduler.Interval(0.1f, Record(fires));
  Frame(1.0, 1.0);   // ten periods in one frame
  Frame(0.05, 0.05); // 1.05: not due
  Frame(0.05, 0.05); // 1.10: due
  EXPECT_EQ(fires, (std::vector<int>{1, 3}));
}

TEST_F(SchedulerFixture, ZeroPeriodRepeatsOncePerUpdate) {
  int fires = 0;
  // A period of zero is due again immediately, so the scheduler has to stop after one call per
  // Update or the loop would never end.
  scheduler.Interval(0.0f, [&] { ++fires; });
  Frames(3);
  EXPECT_EQ(fires, 3);
}

TEST_F(SchedulerFixture, DisposedBeforeDueNeverFires) {
  std::vector<int> fires;
  Disposable handle = scheduler.Timer(0.1f, Record(fires));
  // Three frames make 0.05 s, half the delay, so the timer is still pending when it is cancelled.
  Frames(3);
  handle.Dispose();
  handle.Dispose();
  Frames(20);
  EXPECT_TRUE(fires.empty());
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerFixture, RepeatingTimerDisposedInItsOwnCallback) {
  int fires = 0;
  Disposable handle;
  // `handle` is assigned when Interval returns, which is before the first tick can run, so the
  // callback finds the real handle. Without the cancel, a second of frames would bring further
  // ticks.
  handle = scheduler.Interval(0.1f, [&] {
    ++fires;
    handle.Dispose();
  });
  Frames(60);
  EXPECT_EQ(fires, 1);
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerFixture, TimerDisposingAnotherDueInTheSameUpdate) {
  std::vector<std::string> calls;
  Disposable second;
  scheduler.Timer(0.1f, [&] {
    calls.push_back("first");
    second.Dispose();
  });
  second = scheduler.Timer(0.1f, [&] { calls.push_back("second"); });
  // One step of 0.2 s makes both timers due together. They have equal due times, so the one
  // scheduled first runs first, and its cancel must still stop the other within this Update.
  Frame(0.2, 0.2);
  Frame(0.2, 0.2);
  EXPECT_EQ(calls, (std::vector<std::string>{"first"}));
}

TEST_F(SchedulerFixture, OneUpdateRunsGameTimersByDueThenRealTimersThenFrameCallbacks) {
  std::vector<std::string> calls;
  // Scheduled out of the expected order on purpose, so that the result comes from the scheduler's
  // ordering. The real timer is due earliest, at 0.1 s, yet follows the game timers; the two 0.2 s
  // timers keep the order in which they were added.
  scheduler.NextFrame([&] { calls.push_back("frame"); });
  scheduler.Timer(0.1f, [&] { calls.push_back("real"); }, TimeKind::Real);
  scheduler.Timer(0.3f, [&] { calls.push_back("game 0.3"); });
  scheduler.Timer(0.2f, [&] { calls.push_back("game 0.2 a"); });
  scheduler.Timer(0.2f, [&] { calls.push_back("game 0.2 b"); });
  Frame(0.5, 0.5);
  EXPECT_EQ(calls, (std::vector<std::string>{"game 0.2 a", "game 0.2 b", "game 0.3", "real", "frame"}));
}

TEST_F(SchedulerFixture, CallbackSchedulingAnImmediateTimerFiresItAtTheNextUpdate) {
  std::vector<int> fires;
  scheduler.Timer(0.0f, [&] { scheduler.Timer(0.0f, Record(fires)); });
  // A delay of -5 is due before the current time, yet it must not fire in the Update that
  // scheduled it. Otherwise a callback that reschedules itself this way could keep one Update
  // running forever.
  scheduler.NextFrame([&] { scheduler.Timer(-5.0f, Record(fires)); });
  Frame();
  EXPECT_TRUE(fires.empty());
  Frame();
  EXPECT_EQ(fires, (std::vector<int>{2, 2}));
}

TEST_F(SchedulerFixture, NextFrameScheduledDuringAnUpdateWaitsForTheNextOne) {
  std::vector<int> fromFrame, fromTimer, fromEvery;
  scheduler.NextFrame([&] { scheduler.NextFrame(Record(fromFrame)); });
  // Timers run before frame callbacks, so this NextFrame is added before the frame callbacks of
  // Update 1 have run and still has to wait for Update 2.
  scheduler.Timer(0.0f, [&] { scheduler.NextFrame(Record(fromTimer)); });
  Disposable every = scheduler.EveryUpdate([&] {
    // The frame check adds one nested callback. Without it Update 2 would add another, and
    // `fromEvery` would be 2, 3, 3.
    if (frame == 1) scheduler.EveryUpdate(Record(fromEvery));
  });
  Frames(3);
  EXPECT_EQ(fromFrame, (std::vector<int>{2}));
  EXPECT_EQ(fromTimer, (std::vector<int>{2}));
  EXPECT_EQ(fromEvery, (std::vector<int>{2, 3}));
}

struct AfterFramesCase {
  int Frames;
  int ExpectedFrame;
};

class SchedulerAfterFrames : public SchedulerFixture, public ::testing::WithParamInterface<AfterFramesCase> {};

TEST_P(SchedulerAfterFrames, RunsOnceAtTheNthUpdate) {
  std::vector<int> fires;
  Disposable handle = scheduler.AfterFrames(GetParam().Frames, Record(fires));
  Frames(6);
  EXPECT_EQ(fires, (std::vector<int>{GetParam().ExpectedFrame}));
  EXPECT_TRUE(handle.IsDisposed());
}

// The count includes the next Update, so 1 means frame 1. Counts of 0 and -2 act like 1, as no
// earlier Update is left to run in.
INSTANTIATE_TEST_SUITE_P(Cases, SchedulerAfterFrames,
                         ::testing::Values(AfterFramesCase{3, 3}, AfterFramesCase{1, 1}, AfterFramesCase{5, 5},
                                           AfterFramesCase{0, 1}, AfterFramesCase{-2, 1}));

TEST_F(SchedulerFixture, AfterFramesCountsFromTheUpdateItWasScheduledIn) {
  std::vector<int> fires;
  // The outer callback runs in Update 1, which does not count itself: Updates 2, 3 and 4 are the
  // three, so the result is 4.
  scheduler.NextFrame([&] { scheduler.AfterFrames(3, Record(fires)); });
  Frames(6);
  EXPECT_EQ(fires, (std::vector<int>{4}));
}

TEST_F(SchedulerFixture, EveryUpdateRunsUntilDisposedAlsoFromInside) {
  std::vector<int> outer, inner;
  Disposable outerHandle = scheduler.EveryUpdate(Record(outer));
  Disposable innerHandle;
  innerHandle = scheduler.EveryUpdate([&] {
    inner.push_back(frame);
    // Cancelling from inside lets the current call finish and stops the callback from Update 3 on.
    if (frame == 2) innerHandle.Dispose();
  });
  Frames(3);
  outerHandle.Dispose();
  Frames(2);
  EXPECT_EQ(outer, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(inner, (std::vector<int>{1, 2}));
  EXPECT_EQ(scheduler.PendingCount(), 0);
}

TEST_F(SchedulerFixture, ClearFromACallbackStopsEverythingButWhatIsScheduledAfterIt) {
  std::vector<std::string> calls;
  Disposable repeating = scheduler.Interval(0.1f, [&] {
    calls.push_back("repeating");
    // The interval and `other` are due in the same Update, and the interval was scheduled first.
    // Clear therefore drops `other` before its turn, and `every` before the frame callbacks begin.
    scheduler.Clear();
    scheduler.NextFrame([&] { calls.push_back("after clear"); });
  });
  Disposable other = scheduler.Timer(0.1f, [&] { calls.push_back("other"); });
  Disposable every = scheduler.EveryUpdate([&] { calls.push_back("every"); });
  Frame(0.1, 0.1);
  EXPECT_TRUE(repeating.IsDisposed());
  EXPECT_TRUE(other.IsDisposed());
  EXPECT_TRUE(every.IsDisposed());
  // What is left is the "after clear" callback, which was added after Clear and waits for the next
  // Update.
  EXPECT_EQ(scheduler.PendingCount(), 1);
  Frames(3);
  EXPECT_EQ(calls, (std::vector<std::string>{"repeating", "after clear"}));
}

TEST_F(SchedulerFixture, ManyCancelledTimersLeaveTheRestFiringInOrder) {
  std::vector<int> fired;
  std::vector<Disposable> handles;
  // Delays shrink as `i` grows, from 12 s for 0 down to 10.001 s for 1999, so the firing order is
  // the reverse of the scheduling order.
  for (int i = 0; i < 2000; ++i)
    handles.push_back(scheduler.Timer(10.0f + 0.001f * static_cast<float>(2000 - i), [&fired, i] { fired.push_back(i); }));
  // Keeps 0, 100 and so on up to 1900, which is 20 timers, and cancels the other 1980.
  for (int i = 0; i < 2000; ++i)
    if (i % 100 != 0) handles[static_cast<std::size_t>(i)].Dispose();
  Frame(1.0, 1.0); // sweeps the cancelled entries out of the heap
  EXPECT_EQ(scheduler.PendingCount(), 20);
  // The clock goes to 21 s, past the longest delay, so one Update fires all survivors, ordered by
  // due time.
  Frame(20.0, 20.0);
  std::vector<int> expected;
  for (int i = 1900; i >= 0; i -= 100) expected.push_back(i);
  EXPECT_EQ(fired, expected);
}

TEST_F(SchedulerFixture, HandleOutlivingTheSchedulerIsHarmless) {
  Disposable handle;
  {
    Scheduler local;
    handle = local.Interval(1.0f, [] {});
  }
  EXPECT_TRUE(handle.IsDisposed());
  handle.Dispose();
}

TEST_F(SchedulerFixture, InvalidArgumentsAreLoggedAndSafe) {
  LogCapture log;
  int fires = 0;
  // A null callback is refused with a handle that is already disposed. The two calls below are
  // logged too but still scheduled, so they account for the fires.
  EXPECT_TRUE(scheduler.Timer(1.0f, nullptr).IsDisposed());
  scheduler.Timer(std::numeric_limits<float>::quiet_NaN(), [&] { ++fires; });
  scheduler.Interval(-1.0f, [&] { ++fires; });
  EXPECT_EQ(log.Count(LogLevel::Error), 3);
  Frames(2);
  // The NaN timer gives 1 and the negative interval gives 2 over two frames.
  EXPECT_EQ(fires, 3); // NaN delay: once at the next frame; negative period: every frame
}
