/*
 * Advances the clocks once per frame and hands the scaled time out in fixed steps. A frame calls
 * BeginFrame, then TakeFixedSteps, then wraps each step in BeginFixedStep and EndFixedStep; in
 * between, DeltaTime and GameTime read the fixed clock.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace Engine {

float Time::DeltaTime() { return s_inFixedStep ? s_fixedDeltaTime : s_deltaTime; }
float Time::UnscaledDeltaTime() { return s_unscaledDeltaTime; }
double Time::GameTime() { return s_inFixedStep ? s_fixedTime : s_gameTime; }

void Time::BeginFrame(double realDelta) {
  realDelta = std::max(0.0, realDelta);
  ++s_frameCount;
  s_unscaledDeltaTime = static_cast<float>(realDelta);
  s_unscaledTime += realDelta;
  // A long stall is capped before scaling: 0.5 s at scale 1 advances the game by a third of a
  // second, while unscaled time gets the full 0.5.
  const double scaled = std::min(realDelta, static_cast<double>(MaximumDeltaTime)) * s_timeScale;
  s_deltaTime = static_cast<float>(scaled);
  s_gameTime += scaled;
  s_accumulator += scaled;
}

int Time::TakeFixedSteps() {
  // A small tolerance keeps a frame of exactly one step from losing it to rounding.
  const double step = s_fixedDeltaTime;
  int steps = 0;
  // With 0.05 s saved up and a step of 0.02, two steps are due and about 0.01 carries over.
  while (s_accumulator + 1e-9 >= step) {
    s_accumulator -= step;
    ++steps;
  }
  // The tolerance can leave a tiny negative rest.
  if (s_accumulator < 0.0) s_accumulator = 0.0;
  return steps;
}

void Time::BeginFixedStep() {
  s_fixedTime += s_fixedDeltaTime;
  s_inFixedStep = true;
}

void Time::EndFixedStep() { s_inFixedStep = false; }

void Time::Reset() {
  s_deltaTime = s_unscaledDeltaTime = 0.0f;
  s_timeScale = 1.0f;
  s_gameTime = s_fixedTime = s_unscaledTime = s_levelStart = s_accumulator = 0.0;
  s_frameCount = 0;
  s_inFixedStep = false;
}

} // namespace Engine
