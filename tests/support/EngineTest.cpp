/*
 * Implements the test harness on top of the engine's static interface. SetUp resets the
 * application, then sets the data path, the asset root and the random seed; TearDown resets it
 * again. The stepping helpers all come down to Application::Frame, and scenes from JSON are
 * registered as builders and then loaded by name like any other.
 */
#include "support/EngineTest.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace Tests {

namespace {
// One data directory per test program, made under the system's temporary folder and removed at
// exit, so no test reads or writes the player's own files.
class TemporaryDataDirectory {
public:
  TemporaryDataDirectory() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/quiver-test-XXXXXX";
    // mkdtemp fills in the X characters in place, so the string holds the real path afterwards. On
    // failure Path stays empty and the destructor removes nothing.
    if (::mkdtemp(pattern.data())) Path = pattern;
  }
  ~TemporaryDataDirectory() {
    std::error_code ignored;
    if (!Path.empty()) std::filesystem::remove_all(Path, ignored);
  }
  std::string Path;
};

const std::string& DataDirectory() {
  // Created on the first call and destroyed at program exit, so all tests in one run share the
  // directory.
  static TemporaryDataDirectory directory;
  return directory.Path;
}
} // namespace

void EngineTest::SetUp() {
  Engine::Application::Reset();
  Engine::Paths::SetPersistentDataPath(DataDirectory());
  Engine::Resources::AddRoot(QUIVER_TEST_ASSETS_DIR);
  Engine::Random::InitState(12345);
}

void EngineTest::TearDown() { Engine::Application::Reset(); }

void EngineTest::StepFrames(int frames, double dt) {
  for (int i = 0; i < frames; ++i) Engine::Application::Frame(dt);
}

void EngineTest::StepPhysics(int steps) {
  for (int i = 0; i < steps; ++i) Engine::Application::Frame(Engine::Time::FixedDeltaTime());
}

void EngineTest::AdvanceRealTime(double seconds, double dt) {
  // Rounds because the division can fall just short of a whole number: 1.2 s at 1/60 s must give
  // 72 frames, not 71.
  const int frames = static_cast<int>(std::lround(seconds / dt));
  StepFrames(frames, dt);
}

bool EngineTest::StepFramesUntil(const std::function<bool()>& done, double limitSeconds, double dt) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  // The condition is tested before the clock, so work already done returns true without a frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > until) return false;
    StepFrames(1, dt);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

Engine::Scene* EngineTest::LoadSceneFromJson(const std::string& name, const std::string& json) {
  // The builder shares ownership of the parsed document, since it can be called after this
  // function has returned.
  auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(json));
  Engine::SceneManager::RegisterSceneBuilder(name, [doc, name](Engine::Scene& scene) {
    Engine::SceneReader::BuildScene(*doc, name + ".json", scene);
  });
  return LoadScene(name);
}

Engine::Scene* EngineTest::LoadScene(const std::string& name) {
  Engine::SceneManager::LoadScene(name);
  return Engine::SceneManager::ActiveScene();
}

} // namespace Tests
