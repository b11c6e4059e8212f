// Cost of aiming: the trajectory preview (249 ray casts and the tube rebuilt) that runs every
// physics step while the bow is drawn, and the critical-shot prediction that runs once per shot,
// both in a level of 30 soldiers walking across a range.
#include "AllocationCounter.h"

#include "game/aiming/TrajectoryVisualizer.h"
#include "game/world/DestructibleElement.h"
#include "game/world/TubeRenderer.h"

#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <memory>
#include <string>

namespace {

using Engine::Vector3;

// A range 80 x 100 m with a tower, 30 soldiers (a kinematic body of a box, a sphere head that
// is a head hit zone) walking across it, and the preview with its tube.
std::string RangeJson() {
  std::string soldiers;
  for (int i = 0; i < 30; ++i) {
    const float x = -12.0f + static_cast<float>(i % 6) * 4.8f, z = 12.0f + static_cast<float>(i / 6) * 6.0f;
    soldiers += fmt::format(
        R"({{"name": "Soldier {}", "position": [{}, 0, {}], "components": [{{"type": "Engine.NavMeshAgent", "Speed": 1.5, "Radius": 0.3}}],
        "children": [{{"name": "Head", "position": [0, 1.65, 0], "components": [{{"type": "Engine.SphereCollider", "Radius": 0.15}},
          {{"type": "ViewHelpers.FollowDestructibleElement", "DamageMaskItems": [{{"Arrow": "StandartArrow", "Damage": 100}}]}}]}},
          {{"name": "Body", "position": [0, 0.9, 0], "components": [{{"type": "Engine.BoxCollider", "Size": [0.5, 1.2, 0.35]}}]}}]}},)",
        i, x, z);
  }
  return fmt::format(R"({{
  "settings": {{ "navigation": {{ "agentRadius": 0.3, "agentHeight": 1.8, "agentMaxClimb": 0.4, "agentMaxSlope": 45, "cellSize": 0.25 }} }},
  "objects": [
    {{"name": "Ground", "position": [0, -0.5, 30], "components": [{{"type": "Engine.BoxCollider", "Size": [80, 1, 100]}}, {{"type": "Engine.NavigationStatic"}}]}},
    {{"name": "Tower", "position": [0, 2.5, -0.5], "components": [{{"type": "Engine.BoxCollider", "Size": [4, 5, 4]}}]}},
    {soldiers}
    {{"name": "Preview", "components": [{{"type": "Game.Aim.TrajectoryVisualizer", "_tubeRenderer": {{"ref": "tube"}}}}], "children": [
      {{"id": "tube", "name": "Tube", "components": [{{"type": "Engine.MeshFilter"}}, {{"type": "Engine.MeshRenderer"}},
        {{"type": "Visuals.TubeRenderer", "crossSegments": 6}}]}}]}}
  ]
}})",
                     fmt::arg("soldiers", soldiers));
}

// Loads the range and lets the soldiers get walking, back and forth across it.
Game::Aim::TrajectoryVisualizer* LoadRange() {
  Engine::Application::Reset();
  auto doc = std::make_shared<nlohmann::json>(nlohmann::json::parse(RangeJson()));
  Engine::SceneManager::RegisterSceneBuilder("BenchRange", [doc](Engine::Scene& scene) {
    Engine::SceneReader::BuildScene(*doc, "BenchRange.json", scene);
  });
  Engine::SceneManager::LoadScene("BenchRange");
  Engine::Application::Frame(0.02);
  for (Engine::NavMeshAgent* agent : Engine::FindObjectsOfType<Engine::NavMeshAgent>()) {
    const Vector3 at = agent->GetTransform()->Position();
    agent->SetDestination(Vector3(at.x > 0.0f ? -14.0f : 14.0f, 0.0f, at.z));
  }
  for (int i = 0; i < 50; ++i) Engine::Application::Frame(0.02);
  return Engine::FindObjectOfType<Game::Aim::TrajectoryVisualizer>();
}

// From the tower top, a little down the range; the heading sweeps so each preview differs.
Vector3 Direction(float heading, float pitch) {
  return Engine::Quat::Euler(pitch, heading, 0.0f) * Vector3(0, 0, 1);
}
const Vector3 Origin(0.3f, 6.4f, 0.8f);

void BM_TrajectoryPreviewWithTube(benchmark::State& state) {
  Game::Aim::TrajectoryVisualizer* preview = LoadRange();
  float heading = -20.0f;
  // One sweep first: the buffers reach the longest path of the sweep.
  for (float h = -20.0f; h <= 20.5f; h += 0.5f)
    preview->DrawTrajectory(40.0f, Origin, Direction(h, 2.0f), 0.5f, true);
  long long allocations = 0;
  for (auto _ : state) {
    heading = heading > 20.0f ? -20.0f : heading + 0.5f;
    // Counted around the preview alone, so the benchmark's own book-keeping between runs is not.
    const long long before = BenchSupport::Allocations.load(std::memory_order_relaxed);
    preview->DrawTrajectory(40.0f, Origin, Direction(heading, 2.0f), 0.5f, true);
    allocations += BenchSupport::Allocations.load(std::memory_order_relaxed) - before;
    benchmark::DoNotOptimize(preview->DrawnLength());
  }
  state.counters["allocs/iter"] =
      benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
  state.counters["points"] = preview->DrawnLength();
  Engine::Application::Reset();
}
BENCHMARK(BM_TrajectoryPreviewWithTube)->Unit(benchmark::kMicrosecond);

// The worst case: a shot over every head, stepped to the end (249 steps, 30 heads moved each).
void BM_CriticalShotPredictionMiss(benchmark::State& state) {
  Game::Aim::TrajectoryVisualizer* preview = LoadRange();
  int hits = 0;
  // Warm: the head list and the hit buffer reach their size.
  preview->DetectCriticalShot(40.0f, Origin, Direction(0.0f, -12.0f), 0.5f, [](bool, auto*) {});
  for (auto _ : state) {
    preview->DetectCriticalShot(
        40.0f, Origin, Direction(0.0f, -12.0f), 0.5f,
        [&hits](bool hit, ViewHelpers::FollowDestructibleElement*) { hits += hit ? 1 : 0; });
  }
  state.counters["hits"] = hits;
  Engine::Application::Reset();
}
BENCHMARK(BM_CriticalShotPredictionMiss)->Unit(benchmark::kMicrosecond);

// A shot at a walker's head: the search ends where the moved head meets the flight.
void BM_CriticalShotPredictionAtAHead(benchmark::State& state) {
  Game::Aim::TrajectoryVisualizer* preview = LoadRange();
  auto* head = Engine::FindObjectsOfType<ViewHelpers::FollowDestructibleElement>().at(2);
  const Vector3 at = head->GetTransform()->Position();
  // Search the aim that the prediction calls a head shot (the walker is led by its velocity).
  const Vector3 flat = at - Origin;
  const float heading = std::atan2(flat.x, flat.z) * 57.2957795f;
  Vector3 direction = glm::normalize(flat);
  bool found = false;
  for (float dh = -3.0f; dh <= 3.0f && !found; dh += 0.1f)
    for (float pitch = 0.0f; pitch <= 40.0f && !found; pitch += 0.1f)
      preview->DetectCriticalShot(40.0f, Origin, Direction(heading + dh, pitch), 0.5f,
                                  [&](bool hit, ViewHelpers::FollowDestructibleElement* zone) {
                                    if (hit && zone == head) {
                                      found = true;
                                      direction = Direction(heading + dh, pitch);
                                    }
                                  });
  int hits = 0;
  for (auto _ : state) {
    preview->DetectCriticalShot(
        40.0f, Origin, direction, 0.5f,
        [&hits](bool hit, ViewHelpers::FollowDestructibleElement*) { hits += hit ? 1 : 0; });
  }
  state.counters["hitRate"] =
      benchmark::Counter(static_cast<double>(hits), benchmark::Counter::kAvgIterations);
  Engine::Application::Reset();
}
BENCHMARK(BM_CriticalShotPredictionAtAHead)->Unit(benchmark::kMicrosecond);

} // namespace
