// Per-call cost of the math used every frame: rotations, curves, noise and random draws.
#include <benchmark/benchmark.h>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"

using namespace Engine;

// Times one operation per loop pass, handing each result to DoNotOptimize so that the compiler
// cannot drop the call. The rotation, curve and noise loops also move an input between passes, so
// consecutive calls do not repeat one constant case.
static void BM_EulerRoundTrip(benchmark::State& state) {
  float a = 0;
  for (auto _ : state) {
    Vector3 e = Quat::EulerAngles(Quat::Euler(a, a * 2.0f, a * 3.0f));
    benchmark::DoNotOptimize(e);
    a += 0.37f;
  }
}
BENCHMARK(BM_EulerRoundTrip);

static void BM_LookRotation(benchmark::State& state) {
  Vector3 d(0.3f, -0.2f, 0.9f);
  for (auto _ : state) {
    Quaternion q = Quat::LookRotation(d);
    benchmark::DoNotOptimize(q);
    d.x += 1e-4f;
  }
}
BENCHMARK(BM_LookRotation);

static void BM_Slerp(benchmark::State& state) {
  Quaternion a = Quat::Euler(10, 20, 30), b = Quat::Euler(-40, 170, 5);
  float t = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Quat::Slerp(a, b, t));
    // One value just above 1 is still passed to Slerp before t returns to 0, so a sweep takes
    // about 1000 passes.
    t = t > 1.0f ? 0.0f : t + 0.001f;
  }
}
BENCHMARK(BM_Slerp);

static void BM_CurveEvaluate(benchmark::State& state) {
  AnimationCurve curve;
  for (int i = 0; i < state.range(0); ++i) curve.AddKey(Keyframe(float(i), float(i % 3), 0.5f, -0.5f));
  float t = 0;
  // The last key sits at range - 1, so each sweep also runs past it: with 4 keys (times 0 to 3), t
  // between 3 and 4 has no key ahead.
  const float end = float(state.range(0));
  for (auto _ : state) {
    benchmark::DoNotOptimize(curve.Evaluate(t));
    t = t > end ? 0.0f : t + 0.013f;
  }
}
BENCHMARK(BM_CurveEvaluate)->Arg(4)->Arg(64);

static void BM_PerlinNoise(benchmark::State& state) {
  float x = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(Mathf::PerlinNoise(x, x * 0.7f));
    x += 0.011f;
  }
}
BENCHMARK(BM_PerlinNoise);

static void BM_RandomRangeInt(benchmark::State& state) {
  // The fixed seed gives every run the same sequence of draws.
  Random::InitState(1);
  for (auto _ : state) benchmark::DoNotOptimize(Random::Range(0, 37));
}
BENCHMARK(BM_RandomRangeInt);

static void BM_RandomInsideUnitSphere(benchmark::State& state) {
  Random::InitState(1);
  for (auto _ : state) benchmark::DoNotOptimize(Random::InsideUnitSphere());
}
BENCHMARK(BM_RandomInsideUnitSphere);
