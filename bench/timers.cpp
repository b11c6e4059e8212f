// Cost of one scheduler frame with many timers pending, and with many timers firing.
#include "engine/rx/Scheduler.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {
constexpr double kFrame = 1.0 / 60.0;
}

// 10 000 game-time timers due far in the future: a frame should cost nothing per timer.
static void BM_FrameWith10000PendingTimers(benchmark::State& state) {
  Scheduler scheduler;
  std::vector<Disposable> handles;
  int fired = 0;
  for (int i = 0; i < 10000; ++i)
    handles.push_back(scheduler.Timer(1.0e6f + static_cast<float>(i), [&fired] { ++fired; }));
  double time = 0.0;
  for (auto _ : state) {
    time += kFrame;
    scheduler.Update(time, time);
  }
  benchmark::DoNotOptimize(fired);
  state.counters["pending"] = scheduler.PendingCount();
}
BENCHMARK(BM_FrameWith10000PendingTimers);

// 10 000 repeating timers with periods spread over 0.5–1.5 s: about 170 fire and are rescheduled
// every frame.
static void BM_FrameWith10000RollingTimers(benchmark::State& state) {
  Scheduler scheduler;
  std::vector<Disposable> handles;
  long fired = 0;
  for (int i = 0; i < 10000; ++i)
    handles.push_back(scheduler.Interval(0.5f + static_cast<float>(i) / 10000.0f, [&fired] { ++fired; }));
  double time = 0.0;
  for (auto _ : state) {
    time += kFrame;
    scheduler.Update(time, time);
  }
  state.counters["firedPerFrame"] =
      benchmark::Counter(static_cast<double>(fired) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_FrameWith10000RollingTimers);

// Creating and cancelling a far-future timer every frame on top of 10 000 pending ones: the lazy
// drop and the sweep keep the heap from growing.
static void BM_FrameScheduleAndCancelWith10000Pending(benchmark::State& state) {
  Scheduler scheduler;
  std::vector<Disposable> handles;
  for (int i = 0; i < 10000; ++i) handles.push_back(scheduler.Timer(1.0e6f, [] {}));
  double time = 0.0;
  for (auto _ : state) {
    time += kFrame;
    scheduler.Timer(1.0e5f, [] {}).Dispose();
    scheduler.Update(time, time);
  }
  state.counters["pending"] = scheduler.PendingCount();
}
BENCHMARK(BM_FrameScheduleAndCancelWith10000Pending);
