// Cost of the soldiers' minds. One AI step of 30 soldiers (perceive and act over the registry:
// closest-enemy searches, reachability path queries, navigation destination updates, strikes),
// and one bow shot: the launch solution plus an arrow taken from a warm pool, placed and pushed
// (and returned, so that the pool stays warm). Each reports heap allocations per operation.
#include "AllocationCounter.h"
#include "game/ai/AIManager.h"
#include "game/ai/RangedAttackActions.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"
#include "game/core/pooling/PoolManager.h"
#include "game/services/DataManager.h"

#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>

namespace {

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}

// A field with a navigation mesh, a few obstacles and the shipped soldier templates: `pairs` red
// and blue soldiers facing each other across it (swordsmen, spearmen and archers).
struct BattleLevel {
  std::filesystem::path DataDir;

  explicit BattleLevel(int pairs, bool withArchers = true) {
    Engine::Log::SetLevel("error");
    DataDir = std::filesystem::temp_directory_path() / ("quiver-bench-ai-" + std::to_string(::getpid()));
    std::filesystem::create_directories(DataDir);
    Utils::Data::DataManager::SetPersistentDataPath(DataDir);
    Engine::Application::Reset();
    Engine::Random::InitState(11);

    nlohmann::json objects = nlohmann::json::array();
    objects.push_back({{"name", "Models"}, {"id", "models"}});
    objects.push_back(
        {{"name", "GameCore"},
         {"components", {{{"type", "Game.Core.GameCore"}, {"_modelsParent", {{"ref", "models"}}}}}}});
    auto box = [&objects](const char* name, std::vector<float> pos, std::vector<float> size) {
      objects.push_back(
          {{"name", name},
           {"position", pos},
           {"components",
            {{{"type", "Engine.BoxCollider"}, {"Size", size}}, {{"type", "Engine.NavigationStatic"}}}}});
    };
    box("Ground", {0, -0.5f, 0}, {80, 1, 80});
    box("Rock A", {-6, 1, 0}, {4, 2, 2});
    box("Rock B", {6, 1, 0}, {4, 2, 2});
    const char* kinds[] = {"Paladin", "PaladinArmored", "Ranger"};
    for (int i = 0; i < pairs; ++i) {
      const float x = static_cast<float>(i - pairs / 2) * 2.5f;
      for (int side = 0; side < 2; ++side) {
        objects.push_back({{"name", fmt::format("Soldier {} {}", i, side)},
                           {"position", {x, 0, side == 0 ? -16.0f : 16.0f}},
                           {"components",
                            {{{"type", "Game.Core.ModelAuthoring"},
                              {"Side", side == 0 ? "Blue" : "Red"},
                              {"PoolableType", kinds[i % (withArchers ? 3 : 2)]}}}}});
      }
    }
    auto scene = std::make_shared<nlohmann::json>(nlohmann::json{{"objects", objects}});
    Engine::SceneManager::RegisterSceneBuilder(
        "AIBench", [scene](Engine::Scene& s) { Engine::SceneReader::BuildScene(*scene, "AIBench.json", s); });
    Engine::SceneManager::LoadScene("AIBench");
    // Start converts the markers; a few frames let the agents take their first paths.
    for (int i = 0; i < 5; ++i) Engine::Application::Frame(Engine::Time::FixedDeltaTime());
  }
  ~BattleLevel() {
    Engine::Application::Reset();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::filesystem::remove_all(DataDir);
  }
};

// Arg 1: swordsmen, spearmen and archers; arg 0: melee soldiers only.
void BM_AIStepThirtySoldiers(benchmark::State& state) {
  BattleLevel level(15, state.range(0) != 0);
  const auto& registry = Game::Core::GameCore::Instance()->ModelRegistry();
  for (int i = 0; i < 50; ++i) Game::AI::AIManager::Tick(registry); // warm: locks, paths, scratch space
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) Game::AI::AIManager::Tick(registry);
  ReportAllocations(state, before);
  state.counters["models"] = static_cast<double>(registry.size());
}
BENCHMARK(BM_AIStepThirtySoldiers)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

void BM_CalculateVelocityAndLaunch(benchmark::State& state) {
  BattleLevel level(0);
  auto* pool = Game::Pooling::PoolManager::Instance();
  pool->GetModel(Game::Pooling::PoolableType::StandartArrow, Models::Side::Neutral)->Release();
  auto arrow = std::make_shared<Items::Arrow>("StandartArrow", INT_MAX, -1);
  const Engine::Vector3 start(0.0f, 1.5f, 0.0f);
  float x = 0.0f;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    x = x > 60.0f ? 5.0f : x + 0.37f;
    const Engine::Vector3 v = Game::AI::RangedAttackAction::CalculateVelocity({x, 1.0f, 20.0f}, start, 30.0f);
    Game::AI::RangedAttackAction::CreateAndLaunchProjectile(start, v, arrow);
    // The only arrow of the pool, handed out again by the next shot.
    for (const auto& model : Game::Core::GameCore::Instance()->ModelRegistry())
      if (model->IsInUse()) model->Release();
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_CalculateVelocityAndLaunch);

// The launch solution alone.
void BM_CalculateVelocity(benchmark::State& state) {
  BattleLevel level(0);
  const Engine::Vector3 start(0.0f, 1.5f, 0.0f);
  float x = 0.0f;
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) {
    x = x > 60.0f ? 5.0f : x + 0.37f;
    benchmark::DoNotOptimize(Game::AI::RangedAttackAction::CalculateVelocity({x, 1.0f, 20.0f}, start, 30.0f));
  }
  ReportAllocations(state, before);
}
BENCHMARK(BM_CalculateVelocity);

} // namespace
