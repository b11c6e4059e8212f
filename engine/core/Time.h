#pragma once
// The game clock: scaled and unscaled time, the fixed physics step and the time scale.
#include <cstdint>

namespace Engine {

class Time {
public:
  static constexpr float MaximumDeltaTime = 1.0f / 3.0f;

  // The frame's scaled delta; inside fixed hooks, the fixed step.
  static float DeltaTime();
  static float UnscaledDeltaTime();
  static float FixedDeltaTime() { return s_fixedDeltaTime; }
  static float TimeScale() { return s_timeScale; }
  static void SetTimeScale(float scale) { s_timeScale = scale < 0.0f ? 0.0f : scale; }
  // Game seconds since start (the fixed-step clock inside fixed hooks).
  static double GameTime();
  static double UnscaledTime() { return s_unscaledTime; }
  static double TimeSinceLevelLoad() { return GameTime() - s_levelStart; }
  static int64_t FrameCount() { return s_frameCount; }
  static bool InFixedStep() { return s_inFixedStep; }

  // Engine internals: the frame advances the clock.
  static void BeginFrame(double realDelta);
  // Number of fixed steps due this frame; consumes them from the accumulator.
  static int TakeFixedSteps();
  static void BeginFixedStep();
  static void EndFixedStep();
  static void MarkLevelLoaded() { s_levelStart = s_gameTime; }
  static void Reset();

private:
  static inline float s_deltaTime = 0.0f;
  static inline float s_unscaledDeltaTime = 0.0f;
  static inline float s_fixedDeltaTime = 0.02f;
  static inline float s_timeScale = 1.0f;
  static inline double s_gameTime = 0.0;
  static inline double s_fixedTime = 0.0;
  static inline double s_unscaledTime = 0.0;
  static inline double s_levelStart = 0.0;
  static inline double s_accumulator = 0.0;
  static inline int64_t s_frameCount = 0;
  static inline bool s_inFixedStep = false;
};

} // namespace Engine
