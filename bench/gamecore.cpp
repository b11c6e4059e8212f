// Cost of the game core's hot operations: a level-bus publication to 10 subscribers, and a
// hand-out and return through a warm pool. Each reports the heap allocations per operation; the
// pool must not allocate once warm.
#include "AllocationCounter.h"
#include "game/core/GameCore.h"
#include "game/core/MessageHub.h"
#include "game/core/ModelBase.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <new>
#include <unistd.h>
#include <vector>


namespace {

class BenchEvent : public Game::Core::GameEvent {
public:
  int Value = 0;
};

class BenchModel : public Models::ModelBase {};

void ReportAllocations(benchmark::State& state, long before) {
  state.counters["allocs/op"] = benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before) /
                                                   static_cast<double>(state.iterations()));
}

void BM_PublishToTenSubscribers(benchmark::State& state) {
  Game::Core::MessageHub hub;
  long sum = 0;
  std::vector<Engine::Disposable> subscriptions;
  for (int i = 0; i < 10; ++i)
    subscriptions.push_back(
        hub.OnEvent<BenchEvent>().Subscribe([&sum](const BenchEvent& e) { sum += e.Value; }));
  BenchEvent evnt;
  evnt.Value = 1;
  const long before = BenchSupport::Allocations.load();
  for (auto _ : state) hub.Publish(evnt);
  ReportAllocations(state, before);
  benchmark::DoNotOptimize(sum);
}
BENCHMARK(BM_PublishToTenSubscribers);

// A level with a game core and a pool table of one kind, whose assets live in a scratch folder.
struct WarmLevel {
  std::filesystem::path Root;
  Game::Pooling::PoolManager* Pool = nullptr;

  WarmLevel() {
    Engine::Log::SetLevel("error");
    Root = std::filesystem::temp_directory_path() / ("quiver-bench-gamecore-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Root / "Views");
    std::filesystem::create_directories(Root / "PoolableObjects");
    std::ofstream(Root / "Views" / "BenchView.json")
        << R"({"object": {"name": "Bench", "components": [{"type": "Views.ViewBase"}], "children": [{"name": "Body"}]}})";
    std::ofstream(Root / "PoolableObjects" / "Paladin.json")
        << R"({"PoolableType": "Paladin", "ModelType": "Bench.BenchModel", "VariantName": ""})";
    Engine::Application::Reset();
    Engine::Resources::SetRoots({Root.string()});
    Engine::GameObject::Create("GameCore")->AddComponent<Game::Core::GameCore>();
    Pool = Game::Pooling::PoolManager::Instance();
  }
  ~WarmLevel() {
    Engine::Application::Reset();
    std::filesystem::remove_all(Root);
  }
};

// `range(0)` instances of the kind are in use, so each hand-out scans past them to the free one.
void BM_GetModelFromWarmPool(benchmark::State& state) {
  WarmLevel level;
  std::vector<std::shared_ptr<Models::ModelBase>> held;
  for (int64_t i = 0; i < state.range(0); ++i)
    held.push_back(level.Pool->GetModel(Game::Pooling::PoolableType::Paladin, Models::Side::Red));
  level.Pool->GetModel(Game::Pooling::PoolableType::Paladin, Models::Side::Red)->Release();
  const long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    auto model = level.Pool->GetModel(Game::Pooling::PoolableType::Paladin, Models::Side::Red);
    model->Release();
    benchmark::DoNotOptimize(model.get());
  }
  ReportAllocations(state, before);
  state.counters["instances"] =
      static_cast<double>(level.Pool->InstanceCount(Game::Pooling::PoolableType::Paladin));
}
BENCHMARK(BM_GetModelFromWarmPool)->Arg(0)->Arg(16);

// The engine's share of a hand-out and return: activating and deactivating the same view object.
// The pool's own cost is the difference to BM_GetModelFromWarmPool.
void BM_ViewActivationAlone(benchmark::State& state) {
  WarmLevel level;
  auto model = level.Pool->GetModel(Game::Pooling::PoolableType::Paladin, Models::Side::Red);
  Engine::GameObject* view = model->View()->GetGameObject();
  const long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    view->SetActive(false);
    view->SetActive(true);
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_ViewActivationAlone);

} // namespace

QUIVER_TYPE(BenchModel, "Bench.BenchModel") {
  type.Base<Models::ModelBase>();
  type.Creates<Models::ModelBase>();
}
