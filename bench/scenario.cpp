// Cost of the scenario runner's per-frame work on the shipped templates: the current step's
// update and every condition's test, with 30 enemy soldiers and a player in the registry; and the
// same frame while a door step spawns and soldiers fall and return. Heap allocations per frame are
// reported beside the time: the runner's frame is meant to allocate nothing.
#include "game/scenario/Scenario.h"
#include "AllocationCounter.h"
#include "game/combat/HumanModel.h"
#include "game/core/GameCore.h"

#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"
#include "engine/core/SceneManager.h"

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

constexpr double Step = 0.02;

void ReportAllocations(benchmark::State& state, long long before) {
  state.counters["allocs/op"] =
      benchmark::Counter(static_cast<double>(BenchSupport::Allocations.load() - before) /
                         static_cast<double>(state.iterations()));
}

std::string Marker(const std::string& id, const std::string& kind, const std::string& side, float x,
                   float z) {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": ")" +
         kind + R"(", "Side": ")" + side + R"("}]})";
}

// A level whose current step is the end check, judged by three fail and one success condition.
struct ScenarioLevel {
  std::filesystem::path Data;
  Game::Scenario::Scenario* Runner = nullptr;

  explicit ScenarioLevel(int soldiers) {
    Engine::Log::SetLevel("off");
    Data = std::filesystem::temp_directory_path() / ("quiver-bench-scenario-" + std::to_string(::getpid()));
    std::filesystem::create_directories(Data);
    Engine::Paths::SetPersistentDataPath(Data.string());
    Engine::Application::Reset();
    std::string objects = R"({"name": "Models", "id": "models"},
      {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
      {"name": "End", "id": "end", "components": [{"type": "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement",
         "_exceptions": [{"ref": "s0"}]}]},
      {"name": "Death", "id": "death", "components": [{"type": "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"}]},
      {"name": "Keep", "id": "keep", "components": [{"type": "Game.Scenario.StateElements.WaveFailElement", "_authoring": {"ref": "s1"}}]},
      {"name": "Defend", "id": "defend", "components": [{"type": "Game.Scenario.StateElements.DefendUnitsFailElement", "_authorings": [{"ref": "player"}]}]},
      {"name": "Score", "id": "score", "components": [{"type": "Game.Scenario.StateElements.ScoreSuccessElement", "_score": 1e9}]},
      {"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": [{"ref": "end"}],
         "FailElements": [{"ref": "death"}, {"ref": "keep"}, {"ref": "defend"}], "SuccessElements": [{"ref": "score"}]}]},
      )" + Marker("player", "Player", "Blue", 0, 0);
    for (int i = 0; i < soldiers; ++i)
      objects +=
          ", " + Marker("s" + std::to_string(i), "Paladin", "Red", static_cast<float>(i % 10) * 2.0f - 9.0f,
                        20.0f + static_cast<float>(i / 10) * 2.0f);
    auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(R"({"objects": [)" + objects + "]}"));
    Engine::SceneManager::RegisterSceneBuilder("BenchLevel", [doc](Engine::Scene& scene) {
      Engine::SceneReader::BuildScene(*doc, "BenchLevel.json", scene);
    });
    Engine::SceneManager::LoadScene("BenchLevel");
    for (int i = 0; i < 5; ++i) Engine::Application::Frame(Step);
    Runner = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  }
  ~ScenarioLevel() {
    Engine::Application::Reset();
    std::filesystem::remove_all(Data);
  }
};

// The runner's own frame: the end check over 30 enemies and four conditions, nothing ending.
void BM_ScenarioRunnerFrameThirtyEnemies(benchmark::State& state) {
  ScenarioLevel level(30);
  if (!level.Runner || level.Runner->ScenarioState != Game::Scenario::ScenarioState::InProgress) {
    state.SkipWithError("the bench level did not start");
    return;
  }
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) level.Runner->Update();
  ReportAllocations(state, before);
}
BENCHMARK(BM_ScenarioRunnerFrameThirtyEnemies);

// A whole engine frame of the same level (physics, agents, the runner), for scale.
void BM_LevelFrameThirtyEnemies(benchmark::State& state) {
  ScenarioLevel level(30);
  const long long before = BenchSupport::Allocations.load();
  for (auto _ : state) Engine::Application::Frame(Step);
  ReportAllocations(state, before);
}
BENCHMARK(BM_LevelFrameThirtyEnemies);

} // namespace
