#pragma once
// The test harness: every test starts from a fresh engine with one empty running scene, can build
// scenes in code or from JSON, and steps frames or physics steps at a fixed delta.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Engine {
class Scene;
}

namespace Tests {

class EngineTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Frames of `dt` real seconds each.
  static void StepFrames(int frames, double dt = 1.0 / 60.0);
  // Frames that each hold exactly one physics step of 0.02 s at time scale 1.
  static void StepPhysics(int steps);
  // Lets `seconds` of real time pass in frames of `dt`, whatever the time scale.
  static void AdvanceRealTime(double seconds, double dt = 1.0 / 60.0);

  // For work on other threads (a background load, a decoder, a dependency check): steps frames of
  // `dt`, pausing a moment between them, until `done` holds or `limitSeconds` of wall-clock time
  // pass; returns whether it holds. The limit is generous because CI machines are shared: a test
  // waits for the work, never for a number of frames.
  static bool StepFramesUntil(const std::function<bool()>& done, double limitSeconds = 60.0,
                              double dt = 1.0 / 60.0);

  // Makes the JSON text a loadable scene of that name and loads it now.
  static Engine::Scene* LoadSceneFromJson(const std::string& name, const std::string& json);
  static Engine::Scene* LoadScene(const std::string& name);

  Engine::LogCapture Log;
};

} // namespace Tests
