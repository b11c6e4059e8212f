// Costs of the engine core: a frame full of behaviours, copying a template, a frame with many
// pending timers. Allocation counts per iteration are reported beside the times.
#include "AllocationCounter.h"
#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/SceneManager.h"
#include "engine/rx/Scheduler.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>


namespace {

// The update does no work beyond a compiler barrier, so a frame full of these measures what the
// engine spends on reaching each behaviour.
class Empty : public Engine::Behaviour {
public:
  void Update() override { benchmark::ClobberMemory(); }
};

} // namespace

QUIVER_TYPE(Empty, "Bench.Empty") { type.Base<Engine::Behaviour>(); }

namespace {

// Averages the heap allocations made since `before` over the iterations: 500 allocations in 250
// iterations report 2. Whatever allocates in between is counted, so callers read `before` after
// their warm-up and call this ahead of the final Reset.
void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before), benchmark::Counter::kAvgIterations);
}

void BM_FrameWith10000Behaviours(benchmark::State& state) {
  Engine::Application::Reset();
  for (int i = 0; i < 10000; ++i) Engine::GameObject::Create("B")->AddComponent<Empty>();
  Engine::Application::Frame(1.0 / 60.0); // the start queue runs once
  Engine::Application::Frame(1.0 / 60.0);
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) Engine::Application::Frame(1.0 / 60.0);
  ReportAllocations(state, before);
  Engine::Application::Reset();
}
BENCHMARK(BM_FrameWith10000Behaviours)->Unit(benchmark::kMicrosecond);

// Builds the tree in the template store's scene. `objects` includes the root, so 50 gives the root
// and 49 parts.
Engine::GameObject* MakeTemplate(int objects) {
  Engine::Scene* store = Engine::SceneManager::TemplateStore();
  Engine::GameObject* root = Engine::GameObject::Create("Root", store);
  root->AddComponent<Empty>();
  Engine::Transform* parent = root->GetTransform();
  for (int i = 1; i < objects; ++i) {
    Engine::GameObject* child = Engine::GameObject::Create("Part", store);
    child->GetTransform()->SetParent(parent, false);
    child->AddComponent<Empty>();
    // The parent changes only after the part is attached: parts 1 to 7 hang under the root, 8 to
    // 14 under part 7, and so on, which puts part 49 seven levels down.
    if (i % 7 == 0) parent = child->GetTransform(); // a few levels deep
  }
  return root;
}

void BM_Instantiate50ObjectTemplate(benchmark::State& state) {
  Engine::Application::Reset();
  Engine::GameObject* tpl = MakeTemplate(50);
  for (auto _ : state) {
    Engine::GameObject* copy = Engine::Instantiate(tpl);
    benchmark::DoNotOptimize(copy);
    state.PauseTiming();
    // Removed at once and off the clock, so copies don't pile up in the scene and only the copying
    // is timed.
    Engine::DestroyImmediate(copy);
    state.ResumeTiming();
  }
  Engine::Application::Reset();
}
BENCHMARK(BM_Instantiate50ObjectTemplate)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10000PendingTimers(benchmark::State& state) {
  Engine::Application::Reset();
  // The delays run from 1000000 to 1009999, whole numbers that a float holds exactly, so no two
  // timers share one.
  for (int i = 0; i < 10000; ++i) Engine::Scheduler::Main().Timer(1.0e6f + i, [] {});
  Engine::Application::Frame(1.0 / 60.0);
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) Engine::Application::Frame(1.0 / 60.0);
  ReportAllocations(state, before);
  Engine::Application::Reset();
}
BENCHMARK(BM_FrameWith10000PendingTimers)->Unit(benchmark::kMicrosecond);

} // namespace


