// The frames of a level's first minute as the bot plays it, each timed on its own: whether the
// pools warming (at the level's start, or growing when a wave asks for more than was warmed) make
// a frame that a player would feel. BM_LevelStartFrames/<level> loads the level headless as a
// `--headless --scene LevelN --autoplay --fixed-dt 0.02 --seed 1` run does and times every frame
// after the load.
//
// Counters: first_ms (the first frame after the load), max_ms (the longest frame after it) and
// max_at (which frame that was), median_ms, p99_ms, grown_first (pooled instances made in the
// first frame), grown_in_play (made in the frames after it) and grown_max_ms (the longest of those
// frames that made one). QUIVER_POOLWARM_TRACE=1 prints every frame that made instances or took
// over a millisecond.
#include "game/campaign/Autoplay.h"
#include "game/core/pooling/PoolManager.h"
#include "game/core/pooling/PoolableType.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"
#include "engine/device/Platform.h"
#include "engine/math/Random.h"
#include "engine/render/Renderer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double Step = 0.02;
// About a minute of play: every level's first waves have come by then.
constexpr int Frames = 3000;

std::size_t PooledInstances() {
  auto* pool = Game::Pooling::PoolManager::Instance();
  if (!pool) return 0;
  std::size_t total = 0;
  for (int kind = 0; kind < 64; ++kind)
    total += pool->InstanceCount(static_cast<Game::Pooling::PoolableType>(kind));
  return total;
}

void BM_LevelStartFrames(benchmark::State& state) {
  const std::string level = "Level" + std::to_string(state.range(0));
  for (auto _ : state) {
    Engine::Log::SetLevel("off");
    const auto data =
        std::filesystem::temp_directory_path() / ("quiver-bench-poolwarm-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Engine::Paths::SetPersistentDataPath(data.string());
    Engine::Application::Reset();
    Engine::PlatformOptions platform;
    platform.Headless = true;
    Engine::Platform::Start(platform);
    Engine::Renderer::SetWatched(false);
    Engine::SceneManager::SetWaitForBackgroundReads(true);
    Engine::Random::InitState(1);
    static const bool installed = [] {
      Game::Campaign::Autoplay::Install(Game::Campaign::Autoplay::Mode::Play);
      return true;
    }();
    (void)installed;
    if (!Engine::SceneManager::LoadScene(level)) {
      state.SkipWithError("the level did not load");
      return;
    }
    std::vector<double> times;
    times.reserve(Frames);
    std::size_t pooled = PooledInstances();
    const std::size_t atStart = pooled;
    double grownMax = 0.0;
    std::size_t grownInPlay = 0;
    const bool trace = std::getenv("QUIVER_POOLWARM_TRACE") != nullptr;
    for (int i = 0; i < Frames; ++i) {
      const auto start = std::chrono::steady_clock::now();
      Engine::Application::Frame(Step);
      const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      times.push_back(seconds);
      if (const std::size_t now = PooledInstances(); now != pooled) {
        if (trace)
          std::fprintf(stderr, "frame %d: %.3f ms, %zu instances made\n", i, seconds * 1e3, now - pooled);
        if (i > 0) {
          grownMax = std::max(grownMax, seconds);
          grownInPlay += now - pooled;
        }
        pooled = now;
      } else if (trace && seconds > 1e-3) {
        std::fprintf(stderr, "frame %d: %.3f ms\n", i, seconds * 1e3);
      }
      if (Engine::Application::IsQuitting()) break;
    }
    state.SetIterationTime(times.empty() ? 0.0 : times.front());
    const auto longest = std::max_element(times.begin() + 1, times.end());
    state.counters["first_ms"] = times.front() * 1e3;
    state.counters["max_ms"] = *longest * 1e3;
    state.counters["max_at"] = static_cast<double>(longest - times.begin());
    state.counters["grown_first"] = static_cast<double>(pooled - atStart - grownInPlay);
    state.counters["grown_in_play"] = static_cast<double>(grownInPlay);
    state.counters["grown_max_ms"] = grownMax * 1e3;
    state.counters["frames"] = static_cast<double>(times.size());
    std::sort(times.begin(), times.end());
    state.counters["median_ms"] = times[times.size() / 2] * 1e3;
    state.counters["p99_ms"] = times[times.size() * 99 / 100] * 1e3;
    Engine::Application::Reset();
    Engine::Platform::Stop();
    std::filesystem::remove_all(data);
  }
}
BENCHMARK(BM_LevelStartFrames)
    ->DenseRange(1, 12)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

} // namespace
