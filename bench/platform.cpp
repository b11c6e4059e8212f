// Platform services on the main thread: storing an analytics event in the outbox, recording a
// level's statistics through the platform, and a frame of a playing (decoding) video ad; and the
// decoder thread's own cost per picture. Allocation counts per iteration are reported beside the
// times.
#include "AllocationCounter.h"

#include "game/platform/AnalyticsAdapter.h"
#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsPlatform.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Paths.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/video/AvSupport.h"
#include "engine/video/VideoClip.h"
#include "engine/video/VideoPlayer.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <unistd.h>

namespace {

std::filesystem::path TempDir() {
  char pattern[] = "/tmp/quiver-bench-XXXXXX";
  return ::mkdtemp(pattern);
}

std::string Clip() { return std::string(QUIVER_GENERATED_ASSETS_DIR) + "/Ads/Clips/Volley.mp4"; }

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before),
                                                benchmark::Counter::kAvgIterations);
}

Services::Analytics::LevelStats SampleStats() {
  Services::Analytics::LevelStats stats;
  stats.LevelNumber = 3;
  stats.Score = 1250.0f;
  stats.IsSuccessful = true;
  stats.UsedArrows["StandartArrow"] = 14;
  stats.Hits["StandartArrow"] = 9;
  stats.Headshots["StandartArrow"] = 2;
  return stats;
}

} // namespace

// One "LevelStats"-sized event appended to the outbox file (a single write to the file).
static void BM_OutboxAppend(benchmark::State& state) {
  const auto dir = TempDir();
  Services::Analytics::AnalyticsOutbox outbox(dir.string(), 1000000);
  nlohmann::ordered_json event;
  event["id"] = Services::Analytics::AnalyticsOutbox::NewId();
  event["name"] = "LevelStats";
  event["time"] = "2026-12-24T12:00:00.000Z";
  event["level"] = "Level3";
  nlohmann::ordered_json parameters;
  for (const auto& p : Services::Analytics::AnalyticsAdapter::LevelStatsParameters(SampleStats()))
    parameters[p.Name] = std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, p.Value);
  event["parameters"] = parameters;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) benchmark::DoNotOptimize(outbox.Append(event));
  ReportAllocations(state, before);
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_OutboxAppend);

// What a level's end costs the main thread: the twelve parameters built, the event made and
// stored (no collector, so no upload).
static void BM_SendLevelStats(benchmark::State& state) {
  Engine::Log::SetLevel("off");
  Engine::Application::Reset();
  const auto dir = TempDir();
  Engine::Paths::SetPersistentDataPath(dir.string());
  Services::Analytics::AnalyticsPlatform::CreateDefaultApp();
  Services::Analytics::AnalyticsAdapter adapter;
  const auto stats = SampleStats();
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) adapter.SendLevelStats(stats);
  ReportAllocations(state, before);
  Services::Analytics::AnalyticsPlatform::Shutdown();
  Engine::Application::Reset();
  std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SendLevelStats);

// The decoder thread's work per picture: demux, decode and convert one 640 x 360 frame to RGBA.
static void BM_DecodePicture(benchmark::State& state) {
  std::vector<uint8_t> rgba;
  double seconds = 0.0;
  std::string error;
  auto input = std::make_unique<Engine::Av::Input>();
  input->Open(Clip(), error);
  for (auto _ : state) {
    if (input->Next(rgba, seconds, error) != Engine::Av::Input::Result::Frame) {
      state.PauseTiming();
      input = std::make_unique<Engine::Av::Input>();
      input->Open(Clip(), error);
      state.ResumeTiming();
    }
    benchmark::DoNotOptimize(rgba.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecodePicture);

// The main thread's share of a playing video ad: one player update at 30 frames a second, taking
// the due picture from the decoder and swapping it into the texture. The decoder is given the
// frame's time to keep ahead, as it would be while the rest of the frame runs.
static void BM_VideoPlayerFrame(benchmark::State& state) {
  Engine::Log::SetLevel("off");
  Engine::Application::Reset();
  Engine::VideoPlayer::SetDecoding(Engine::VideoDecoding::Always);
  std::string error;
  auto clip = Engine::VideoClip::Probe(Clip(), error);
  auto* player = Engine::GameObject::Create("Video")->AddComponent<Engine::VideoPlayer>();
  player->Clip = clip;
  player->Play();
  long long allocations = 0;
  int shown = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::this_thread::sleep_for(std::chrono::milliseconds(4));
    if (!player->IsPlaying()) {
      shown += player->FramesShown();
      player->Play();
    }
    const long long before = BenchSupport::Allocations.load();
    state.ResumeTiming();
    Engine::Application::Frame(1.0 / 30.0);
    allocations += BenchSupport::Allocations.load() - before;
  }
  state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["pictures"] = benchmark::Counter(static_cast<double>(shown + player->FramesShown()),
                                                  benchmark::Counter::kAvgIterations);
  Engine::Application::Reset();
}
BENCHMARK(BM_VideoPlayerFrame)->Iterations(600);
