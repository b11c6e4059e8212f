// How long a player waits: from the start (the boot scene, as the game opens) to the main menu's
// first frame, and a level's load through the loading scene, from the menu's request to the
// level's first frame, the start button pressed as soon as it shows. Frames run on the real clock
// at the game's frame rate, as the game loop runs them. Each benchmark is one cold run (resources
// not yet cached): run the program once per benchmark (--benchmark_filter) and again for another
// sample.
//
// Headless by default; QUIVER_BENCH_WINDOW=1 opens a real window (under Xvfb on a machine without a
// display) so that drawing is part of the wait. QUIVER_BENCH_LEVEL names the level (Level12).
#include "game/services/InterlevelData.h"
#include "game/services/SceneLoader.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Platform.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// One frame as Application::Run makes it: the real delta, then a wait for the frame rate.
class FrameClock {
public:
  void Frame() {
    const Clock::time_point now = Clock::now();
    Engine::Application::Frame(std::chrono::duration<double>(now - _last).count());
    _last = now;
    if (const int fps = Engine::Application::TargetFrameRate(); fps > 0)
      std::this_thread::sleep_until(_last + std::chrono::duration<double>(1.0 / fps));
    ++Frames;
  }
  int Frames = 0;

private:
  Clock::time_point _last = Clock::now();
};

bool ActiveIs(const char* name) {
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  return active && active->Name() == name;
}

class GameRun {
public:
  GameRun() {
    Engine::Log::SetLevel("error");
    _data = std::filesystem::temp_directory_path() / ("quiver-bench-loading-" + std::to_string(::getpid()));
    std::filesystem::remove_all(_data);
    std::filesystem::create_directories(_data);
    Engine::Paths::SetPersistentDataPath(_data.string());
  }
  ~GameRun() {
    Engine::Application::Reset();
    Engine::Platform::Stop();
    std::filesystem::remove_all(_data);
  }
  // Starts the platform and the boot scene and runs frames until the menu has drawn once.
  bool StartToMenu() {
    Engine::PlatformOptions platform;
    platform.Headless = !Windowed();
    if (!Engine::Platform::Start(platform)) return false;
    if (!Engine::SceneManager::LoadScene("Boot")) return false;
    for (int i = 0; i < 600 && !ActiveIs(Utils::SceneLoader::MenuSceneName); ++i) Clock.Frame();
    if (!ActiveIs(Utils::SceneLoader::MenuSceneName)) return false;
    Clock.Frame();
    return true;
  }
  // From the menu: the request, the loading scene, the start button, the level's first frame.
  bool LoadLevel(const std::string& level) {
    auto* loader = Utils::SceneLoader::Instance();
    if (!loader) return false;
    int index = -1;
    for (const auto& info : loader->SceneInfos)
      if (info.SceneName == level) index = info.SceneIndex;
    if (index < 0) return false;
    bool ready = false;
    const int listener =
        Utils::SceneLoader::OnSceneLoaded.AddListener([&](const std::string&) { ready = true; });
    loader->LoadSceneBySceneIndex(index);
    for (int i = 0; i < 3000 && !ready; ++i) Clock.Frame();
    Utils::SceneLoader::OnSceneLoaded.RemoveListener(listener);
    if (!ready) return false;
    ReadySeconds = std::chrono::duration<double>(Clock::now() - _requested).count();
    loader->ActivateScene();
    for (int i = 0; i < 600 && !ActiveIs(level.c_str()); ++i) Clock.Frame();
    if (!ActiveIs(level.c_str())) return false;
    Clock.Frame();
    return true;
  }
  void MarkRequest() { _requested = Clock::now(); }

  static bool Windowed() {
    const char* window = std::getenv("QUIVER_BENCH_WINDOW");
    return window && std::string(window) == "1";
  }
  static std::string Level() {
    const char* level = std::getenv("QUIVER_BENCH_LEVEL");
    return level && *level ? level : "Level12";
  }

  FrameClock Clock;
  double ReadySeconds = 0.0;

private:
  std::filesystem::path _data;
  Clock::time_point _requested;
};

void BM_StartToMainMenu(benchmark::State& state) {
  for (auto _ : state) {
    const Clock::time_point start = Clock::now();
    GameRun run;
    if (!run.StartToMenu()) {
      state.SkipWithError("the main menu did not open");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["frames"] = run.Clock.Frames;
    state.counters["window"] = GameRun::Windowed() ? 1 : 0;
  }
}
BENCHMARK(BM_StartToMainMenu)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_LevelLoadThroughLoadingScene(benchmark::State& state) {
  for (auto _ : state) {
    GameRun run;
    if (!run.StartToMenu()) {
      state.SkipWithError("the main menu did not open");
      return;
    }
    const int before = run.Clock.Frames;
    run.MarkRequest();
    const Clock::time_point start = Clock::now();
    if (!run.LoadLevel(GameRun::Level())) {
      state.SkipWithError("the level did not load");
      return;
    }
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    state.counters["frames"] = run.Clock.Frames - before;
    state.counters["until_start_button_ms"] = run.ReadySeconds * 1e3;
    state.counters["window"] = GameRun::Windowed() ? 1 : 0;
    state.SetLabel(GameRun::Level());
  }
}
BENCHMARK(BM_LevelLoadThroughLoadingScene)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
