// Navigation costs on a 100 m x 100 m level of about 5 000 triangles (rolling ground of 2 m quads
// with walls standing on it): baking it, one path query across it, and one crowd update of 50
// agents walking back and forth over it.
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/navigation/NavCrowd.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"

#include <benchmark/benchmark.h>

#include <vector>

using namespace Engine;

namespace {

// One quad spans 100 / 48, about 2.08 m, and the vertex grid is 49 by 49. With the walls' 32 x 12
// = 384 triangles the level comes to 4 992.
constexpr int GroundQuads = 48; // per side: 2 x 48 x 48 = 4 608 triangles
constexpr float LevelSize = 100.0f;
constexpr int Walls = 32;       // 12 triangles each

struct Level {
  std::vector<Vector3> Vertices;
  std::vector<int> Indices;
};

// Indices are offset by the vertex count found on entry, so a box can be appended to whatever the
// level already holds. Bits 0, 1 and 2 of a corner's number choose the positive x, y and z side:
// corner 5 is +x, -y, +z.
void AddBox(Level& level, const Vector3& center, const Vector3& size) {
  const int base = static_cast<int>(level.Vertices.size());
  const Vector3 h = size * 0.5f;
  for (int i = 0; i < 8; ++i)
    level.Vertices.push_back(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  // Each triangle is wound so that the cross product of its first two edges points out of the box;
  // 0, 2, 1 gives -z. The ground's triangles point up by the same rule, so reordering a row would
  // turn that face inside out.
  static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) level.Indices.push_back(base + f[k]);
}

float GroundHeight(float x, float z) { return 1.5f * Mathf::PerlinNoise(x * 0.03f + 7.0f, z * 0.03f + 3.0f); }

// Built on the first call and kept, since the benchmark library may run a benchmark function
// several times and all three benchmarks share this level. Callers fetch it before their timed
// loops, which keeps the building out of the figures.
const Level& BenchLevel() {
  static const Level level = [] {
    Level l;
    const float step = LevelSize / GroundQuads;
    const float origin = -LevelSize * 0.5f;
    for (int z = 0; z <= GroundQuads; ++z)
      for (int x = 0; x <= GroundQuads; ++x) {
        const float wx = origin + x * step, wz = origin + z * step;
        l.Vertices.emplace_back(wx, GroundHeight(wx, wz), wz);
      }
    for (int z = 0; z < GroundQuads; ++z)
      for (int x = 0; x < GroundQuads; ++x) {
        // Rows are 49 vertices apart, one more than the quads: x = 0, z = 1 gives a = 49, b = 50,
        // c = 98, d = 99.
        const int a = z * (GroundQuads + 1) + x, b = a + 1, c = a + GroundQuads + 1, d = c + 1;
        l.Indices.insert(l.Indices.end(), {a, c, b, b, c, d});
      }
    // Walls on a staggered grid, alternating in direction, leaving gaps to walk through.
    for (int i = 0; i < Walls; ++i) {
      // Eight columns by four rows. Wall 9 is column 1, row 1: x = -25, z = -30 + 20 + 5 = -5, and
      // being odd it runs 8 m along z.
      const float wx = -35.0f + static_cast<float>(i % 8) * 10.0f;
      const float wz = -30.0f + static_cast<float>(i / 8) * 20.0f + (i % 2) * 5.0f;
      const Vector3 size = i % 2 ? Vector3(1.0f, 3.0f, 8.0f) : Vector3(8.0f, 3.0f, 1.0f);
      // The centre is 1 m up and half the height is 1.5 m, so the base sits 0.5 m below the ground
      // at that point and the slope leaves less of a gap under the ends.
      AddBox(l, Vector3(wx, GroundHeight(wx, wz) + 1.0f, wz), size);
    }
    return l;
  }();
  return level;
}

void Quiet() { Log::SetLevel("warning"); }

void BakeLevel() {
  const Level& level = BenchLevel();
  NavMesh::Bake(level.Vertices, level.Indices, NavMeshBuildSettings{});
}

// The mesh is flat between its vertices while the noise curves, so a point from here may lie
// slightly above or below the triangle under it.
Vector3 OnGround(float x, float z) { return Vector3(x, GroundHeight(x, z), z); }

} // namespace

static void BM_BakeLevel100m(benchmark::State& state) {
  Quiet();
  Application::Reset();
  const Level& level = BenchLevel();
  for (auto _ : state) {
    bool ok = NavMesh::Bake(level.Vertices, level.Indices, NavMeshBuildSettings{});
    benchmark::DoNotOptimize(ok);
  }
  state.counters["triangles"] = static_cast<double>(level.Indices.size() / 3);
  state.counters["polygons"] = NavMesh::PolygonCount();
  Application::Reset();
}
BENCHMARK(BM_BakeLevel100m)->Unit(benchmark::kMillisecond);

static void BM_PathAcrossLevel(benchmark::State& state) {
  Quiet();
  Application::Reset();
  BakeLevel();
  NavMeshPath path;
  const Vector3 from = OnGround(-45.0f, -45.0f), to = OnGround(45.0f, 45.0f);
  bool complete = false;
  for (auto _ : state) {
    complete = NavMesh::CalculatePath(from, to, path);
    benchmark::DoNotOptimize(path.Corners.data());
  }
  // Both ends are the same in each iteration, so the last query's result stands for them all; 0
  // here means the time is not that of a full path.
  state.counters["complete"] = complete ? 1 : 0;
  state.counters["corners"] = static_cast<double>(path.Corners.size());
  state.counters["length_m"] = path.Length();
  Application::Reset();
}
BENCHMARK(BM_PathAcrossLevel)->Unit(benchmark::kMicrosecond);

// 50 agents pace between two ends of the level, so the crowd always has 50 walkers with paths.
static void BM_CrowdUpdate50Agents(benchmark::State& state) {
  Quiet();
  Application::Reset();
  BakeLevel();
  struct Walker {
    NavMeshAgent* Agent;
    Vector3 A, B;
    bool ToB;
  };
  std::vector<Walker> walkers;
  for (int i = 0; i < 50; ++i) {
    const float lane = -40.0f + static_cast<float>(i % 10) * 9.0f;
    const float depth = -42.0f + static_cast<float>(i / 10) * 2.0f;
    GameObject* go = GameObject::Create("Walker");
    go->GetTransform()->SetPosition(OnGround(lane, depth));
    auto* agent = go->AddComponent<NavMeshAgent>();
    // B is A mirrored through the level's centre: walker 23 starts at (-13, -38) and heads for
    // (13, 38). The straight lines all cross at the origin, which brings the agents into each
    // other's way.
    Walker w{agent, OnGround(lane, depth), OnGround(-lane, -depth), true};
    agent->SetDestination(w.B);
    walkers.push_back(w);
  }
  constexpr float Dt = 1.0f / 60.0f;
  for (int i = 0; i < 120; ++i) NavCrowd::Update(Dt); // everyone under way
  for (auto _ : state) {
    NavCrowd::Update(Dt);
    // Turning round is part of the timed work, so the figure includes the new path requests as
    // well as the crowd update.
    for (Walker& w : walkers)
      if (!w.Agent->HasPath()) {
        w.ToB = !w.ToB;
        w.Agent->SetDestination(w.ToB ? w.B : w.A);
      }
  }
  int moving = 0;
  for (const Walker& w : walkers) moving += w.Agent->HasPath() ? 1 : 0;
  state.counters["moving"] = moving;
  Application::Reset();
}
BENCHMARK(BM_CrowdUpdate50Agents)->Unit(benchmark::kMicrosecond);
