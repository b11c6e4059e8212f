// Cost of a 3D play request of the audio manager once the pool is warm (sources exist, the clip
// is in the resource cache): taking a free source, routing, starting, arming the release. Each
// iteration stops its sound again so that the pool stays the same size. Runs on the simulated
// backend, as every run without a window does.
#include "AllocationCounter.h"
#include "game/audio/AudioManager.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Application.h"
#include "engine/core/Paths.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <vector>


namespace {

using Audio::AudioHandle;
using Audio::AudioManager;
using Audio::ClipType;

// A fresh engine with the manager made, `poolSize` free sources and `playing` loops holding the
// first sources of the pool.
AudioManager* Prepare(int poolSize, int playing, std::vector<AudioHandle>& loops) {
  Engine::Application::Reset();
  // The settings the manager reads at creation come from a scratch folder, removed at exit.
  struct Scratch {
    std::string Path;
    Scratch() {
      char pattern[] = "/tmp/quiver-bench-audio-XXXXXX";
      const char* made = ::mkdtemp(pattern);
      Path = made ? made : "/tmp/quiver-bench-audio";
    }
    ~Scratch() {
      std::error_code ignored;
      std::filesystem::remove_all(Path, ignored);
    }
  };
  static const Scratch scratch;
  Engine::Paths::SetPersistentDataPath(scratch.Path);
  AudioManager* manager = AudioManager::Instance();
  std::vector<AudioHandle> warm;
  for (int i = 0; i < poolSize; ++i)
    warm.push_back(manager->Play3DAudio(ClipType::ArrowHit, {0, 0, 1}, 1.0f));
  for (AudioHandle& h : warm)
    if (h) h->Stop();
  for (int i = 0; i < playing; ++i)
    loops.push_back(manager->Play3DAudio(ClipType::CastleAmbient, {0, 0, 5}, 1.0f, true));
  Engine::Application::Frame(1.0 / 60.0);
  return manager->GetAudioClip(ClipType::FleshHit) ? manager : nullptr;
}

void RunPlays(benchmark::State& state, int poolSize, int playing) {
  std::vector<AudioHandle> loops;
  AudioManager* manager = Prepare(poolSize, playing, loops);
  if (!manager) {
    state.SkipWithError("the generated sounds are missing: build the quiver_sounds target");
    return;
  }
  const Engine::Vector3 position{3.0f, 0.0f, 12.0f};
  long long allocations = 0;
  long long iteration = 0;
  for (auto _ : state) {
    const long long before = BenchSupport::Allocations.load(std::memory_order_relaxed);
    AudioHandle handle = manager->Play3DAudio(ClipType::FleshHit, position, 1.0f);
    benchmark::DoNotOptimize(handle.get());
    handle->Stop();
    handle.reset();
    allocations += BenchSupport::Allocations.load(std::memory_order_relaxed) - before;
    // A frame now and then lets the scheduler drop the cancelled releases, as the game's frames do.
    if (++iteration % 1024 == 0) {
      state.PauseTiming();
      Engine::Application::Frame(1.0 / 60.0);
      state.ResumeTiming();
    }
  }
  state.counters["allocs/play"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["pool"] = static_cast<double>(manager->Pool().size());
  loops.clear();
  Engine::Application::Reset();
}

void BM_Play3DAudioWarmPool(benchmark::State& state) { RunPlays(state, 16, 0); }
BENCHMARK(BM_Play3DAudioWarmPool)->Unit(benchmark::kMicrosecond);

// Ten loops hold the first sources, so the request walks past them to a free one.
void BM_Play3DAudioWarmPoolTenPlaying(benchmark::State& state) { RunPlays(state, 16, 10); }
BENCHMARK(BM_Play3DAudioWarmPoolTenPlaying)->Unit(benchmark::kMicrosecond);

} // namespace
