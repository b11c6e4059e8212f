// Baking from navigation-static geometry, nearest-point and path queries.
#include "NavTestLevel.h"
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavigationStatic.h"

#include <nlohmann/json.hpp>

#include <random>
#include <vector>

namespace Tests {
namespace {

using Engine::NavMesh;
using Engine::NavMeshHit;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector3;

// Checks baking and the point, path and reachability queries against geometry whose answers can be
// worked out by hand. Queries go through static functions on NavMesh, so each bake, scene load or
// Clear changes the one mesh that later queries see. Tests on the first fixture start from the
// small level that SetUp builds and bakes. Those on the second make their own mesh, from scene
// JSON, from objects or from raw triangles. The last test has no hand-made answers: it holds the
// quick reachability query to the result of the path search on random layouts.
class NavMeshTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(TestLevel::Build());
  }
};

// One query and its expected answer. For a miss, Expected stays empty and is not compared, because
// the loop moves on once Found has been checked.
struct SampleCase {
  const char* Name;
  Vector3 Point;
  float MaxDistance;
  bool Found;
  Vector3 Expected; // when found
};

// The radii bracket the true distances. From y = 3 the ground is 3 m down, so 2 m misses and 3.5 m
// finds it. From x = 15 the edge near 9.4 is 5.6 m away, so 2 m misses and 6 m reaches it.
TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinTheRadiusAndNothingBeyond) {
  // The ground's walkable edge lies about one agent radius (0.5 m, in whole cells) inside x = 10.
  const SampleCase cases[] = {
      {"above the ground", {3.0f, 0.5f, 4.0f}, 1.0f, true, {3.0f, 0.0f, 4.0f}},
      {"too far above the ground", {3.0f, 3.0f, 4.0f}, 2.0f, false, {}},
      {"high above, large radius", {3.0f, 3.0f, 4.0f}, 3.5f, true, {3.0f, 0.0f, 4.0f}},
      {"beyond the edge", {15.0f, 0.0f, 4.0f}, 2.0f, false, {}},
      {"beyond the edge, large radius", {15.0f, 0.0f, 4.0f}, 6.0f, true, {9.4f, 0.0f, 4.0f}},
      {"in the void between ground and island", {20.0f, 0.0f, 0.0f}, 4.0f, false, {}},
      {"on the island", {30.0f, 0.2f, 1.0f}, 0.5f, true, {30.0f, 0.0f, 1.0f}},
  };
  for (const SampleCase& c : cases) {
    SCOPED_TRACE(c.Name);
    NavMeshHit hit;
    ASSERT_EQ(NavMesh::SamplePosition(c.Point, c.MaxDistance, hit), c.Found);
    // The flag in the result must agree with the return value on a miss as well, so this comes
    // before the early continue.
    EXPECT_EQ(hit.Hit, c.Found);
    if (!c.Found) continue;
    // The sideways tolerance is wider than one 0.2 m cell, since the mesh edge falls on cell steps
    // and not exactly at the agent radius.
    EXPECT_NEAR(hit.Position.x, c.Expected.x, 0.3f);
    EXPECT_NEAR(hit.Position.y, c.Expected.y, 0.15f);
    EXPECT_NEAR(hit.Position.z, c.Expected.z, 0.3f);
    // Measured from the returned position, not the expected one, so cell rounding plays no part
    // and the tolerance can be tight.
    EXPECT_NEAR(hit.Distance, glm::length(hit.Position - c.Point), 1e-4f);
    EXPECT_LE(hit.Distance, c.MaxDistance);
  }
}

TEST_F(NavMeshTest, PathAroundTheWallIsCompleteAndBendsAtItsEnds) {
  NavMeshPath path;
  const Vector3 from(-5.0f, 0.0f, 0.0f), to(5.0f, 0.0f, 0.0f);
  ASSERT_TRUE(NavMesh::CalculatePath(from, to, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Complete);
  ASSERT_GE(path.Corners.size(), 4u); // start, round one end of the wall, end
  EXPECT_NEAR(glm::length(path.Corners.front() - from), 0.0f, 0.15f);
  EXPECT_NEAR(glm::length(path.Corners.back() - to), 0.0f, 0.15f);
  // Around the wall end at |z| >= 6 plus the agent radius: much longer than the straight 10 m.
  EXPECT_GT(path.Length(), 2.0f * std::sqrt(25.0f + 36.0f));
  for (const Vector3& corner : path.Corners) {
    // The wall is 1 m thick, so a corner with |x| under 0.5 lies within its thickness and is only
    // possible beyond one of its ends.
    if (std::abs(corner.x) < 0.5f) {
      EXPECT_GT(std::abs(corner.z), TestLevel::WallHalfLength);
    }
  }
}

// A false return does not mean an empty path: the corners still lead as far as the mesh goes. The
// start at z = 8 is already past the wall's end at z = 6.
TEST_F(NavMeshTest, PathToAnUnreachableIslandIsPartialAndFalse) {
  NavMeshPath path;
  ASSERT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 8.0f}, TestLevel::IslandCenter, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Partial);
  ASSERT_FALSE(path.Corners.empty());
  // It stops at the ground's edge nearest to the island.
  EXPECT_GT(path.Corners.back().x, 9.0f);
  // The corner stays short of 10 because the mesh is pulled in from the slab's edge by the agent
  // radius.
  EXPECT_LT(path.Corners.back().x, TestLevel::GroundHalf);

  // From the island to itself is fine.
  EXPECT_TRUE(
      NavMesh::CalculatePath(TestLevel::IslandCenter, TestLevel::IslandCenter + Vector3(1, 0, 1), path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Complete);
}

TEST_F(NavMeshTest, PathFromFarOffTheMeshIsInvalid) {
  NavMeshPath path;
  // A leftover corner put in beforehand, so that the last check shows a failed search empties the
  // path it was given.
  path.Corners.push_back({1, 2, 3});
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 50.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.Corners.empty());
}

// With the level's mesh in place both queries would succeed: the ground is well within 10 m of the
// point, and the path has the same ends as the one round the wall. Their failure therefore comes
// from Clear.
TEST_F(NavMeshTest, ClearLeavesNoMeshAndQueriesFail) {
  NavMesh::Clear();
  EXPECT_FALSE(NavMesh::HasMesh());
  NavMeshHit hit;
  EXPECT_FALSE(NavMesh::SamplePosition({0.0f, 0.0f, 5.0f}, 10.0f, hit));
  NavMeshPath path;
  EXPECT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Invalid);
}

// Scenes baked at activation.
class NavMeshSceneTest : public EngineTest {};

// A scene with one 20 x 20 m slab whose top is at y = 0. The settings text is parsed here, so it
// must be valid JSON; bad values inside it are left for the scene load to judge. Without the mark
// the slab keeps its shape but loses its NavigationStatic component.
std::string LevelJson(const std::string& settings, bool marked = true) {
  nlohmann::json doc = {
      {"settings", nlohmann::json::parse(settings)},
      {"objects",
       {{{"name", "Ground"},
         {"position", {0, -0.5, 0}},
         {"components",
          marked ? nlohmann::json::array({{{"type", "Tests.TestBoxShape"}, {"Size", {20, 1, 20}}},
                                          {{"type", "Engine.NavigationStatic"}}})
                 : nlohmann::json::array({{{"type", "Tests.TestBoxShape"}, {"Size", {20, 1, 20}}}})}}}}};
  return doc.dump();
}

TEST_F(NavMeshSceneTest, ActivationBakesWithTheSceneSettings) {
  NavMeshHit hit;
  // Default radius 0.5 m erodes 3 cells of 0.2 m: a point 0.7 m inside the edge is on the mesh.
  LoadSceneFromJson("Defaults", LevelJson("{}"));
  ASSERT_TRUE(NavMesh::HasMesh());
  // A search radius far below one cell turns the query into a test of whether the point itself is
  // on the mesh.
  EXPECT_TRUE(NavMesh::SamplePosition({9.3f, 0.0f, 0.0f}, 0.05f, hit));

  // A 1 m radius keeps agents a full metre from the edge.
  LoadSceneFromJson("Wide", LevelJson(R"({"navigation": {"agentRadius": 1.0, "cellSize": 0.25}})"));
  ASSERT_TRUE(NavMesh::HasMesh());
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentRadius, 1.0f);
  EXPECT_FLOAT_EQ(NavMesh::Settings().CellSize, 0.25f);
  // A radius of 1 m is 4 cells of 0.25 m, which puts the edge at x = 9.0. The point at 9.3 is now
  // 0.3 m outside, while 8.9 is still on the mesh.
  EXPECT_FALSE(NavMesh::SamplePosition({9.3f, 0.0f, 0.0f}, 0.05f, hit));
  EXPECT_TRUE(NavMesh::SamplePosition({8.9f, 0.0f, 0.0f}, 0.05f, hit));
}

TEST_F(NavMeshSceneTest, SceneWithoutNavigationStaticObjectsHasNoMesh) {
  // Loaded first so that there is a mesh to lose: the second load must drop it, not leave the
  // previous scene's mesh answering.
  LoadSceneFromJson("Marked", LevelJson("{}"));
  ASSERT_TRUE(NavMesh::HasMesh());
  LoadSceneFromJson("Unmarked", LevelJson("{}", false));
  EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshSceneTest, BadSettingsAreReportedAndDefaulted) {
  LoadSceneFromJson("Bad", LevelJson(R"({"navigation": {"agentRadius": "wide", "agentMaxSlope": 120}})"));
  ASSERT_TRUE(NavMesh::HasMesh());
  // Compared with a default-constructed settings object, so these two checks follow a changed
  // default. The log text below spells out 0.5 and would have to be edited with it.
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentRadius, Engine::NavMeshBuildSettings{}.AgentRadius);
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentMaxSlope, Engine::NavMeshBuildSettings{}.AgentMaxSlope);
  EXPECT_TRUE(Log.Contains("Bad: navigation setting \"agentRadius\" must be a number; using 0.5"));
  EXPECT_TRUE(Log.ContainsPart("navigation setting \"agentMaxSlope\" = 120 is out of range"));
}

// Three slabs of equal size stand 20 m apart, so a sample at each centre tells which were baked:
// one under the marker, one under it but inactive, and one with a shape but no marker above it.
TEST_F(NavMeshSceneTest, OnlyMarkedActiveGeometryIsBaked) {
  Engine::GameObject* level = Engine::GameObject::Create("Level");
  auto* marker = level->AddComponent<Engine::NavigationStatic>();
  AddBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, level);
  Engine::GameObject* hidden = AddBox("Hidden", {20.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, level);
  hidden->SetActive(false);
  Engine::GameObject* loose = Engine::GameObject::Create("Loose");
  loose->GetTransform()->SetPosition({-20.0f, -0.5f, 0.0f});
  loose->AddComponent<TestBoxShape>()->Size = {10.0f, 1.0f, 10.0f};
  ASSERT_TRUE(NavMesh::Bake());

  NavMeshHit hit;
  EXPECT_TRUE(NavMesh::SamplePosition({0.0f, 0.0f, 0.0f}, 0.2f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({20.0f, 0.0f, 0.0f}, 0.2f, hit));
  EXPECT_FALSE(NavMesh::SamplePosition({-20.0f, 0.0f, 0.0f}, 0.2f, hit));

  // Without children the marker's own object has no shape: nothing walkable.
  marker->IncludeChildren = false;
  // The earlier bake left a mesh, so this also shows that a bake with nothing walkable removes the
  // old one.
  EXPECT_FALSE(NavMesh::Bake());
  EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshSceneTest, SteepSlopesAreNotWalkable) {
  // Two ramps of 30 and 60 degrees, as single quads.
  struct Ramp {
    float Angle;
    bool Walkable;
  };
  for (const Ramp ramp : {Ramp{30.0f, true}, Ramp{60.0f, false}}) {
    SCOPED_TRACE(ramp.Angle);
    // Height gained over the 6 m run: about 3.46 m at 30 degrees and 10.39 m at 60.
    const float rise = std::tan(glm::radians(ramp.Angle)) * 6.0f;
    const std::vector<Vector3> vertices = {{-3, 0, -3}, {3, 0, -3}, {3, rise, 3}, {-3, rise, 3}};
    // Both triangles are wound so that their normals point up. Turned the other way they would be
    // undersides, and the slope would no longer be what decides.
    const std::vector<int> indices = {0, 2, 1, 0, 3, 2};
    EXPECT_EQ(NavMesh::Bake(vertices, indices, {}), ramp.Walkable);
  }
}

// Axis-aligned box triangles, outward faces, for the layouts below.
void AppendBox(const Vector3& center, const Vector3& size, std::vector<Vector3>& vertices,
               std::vector<int>& indices) {
  // Indices count from the vertices already there, so many boxes can share one pair of arrays.
  const int base = static_cast<int>(vertices.size());
  const Vector3 h = size * 0.5f;
  // The bits of i choose the side on each axis: 1 for x, 2 for y, 4 for z. Corner 5 is therefore
  // +x, -y, +z, and the face table relies on this numbering.
  for (int i = 0; i < 8; ++i)
    vertices.push_back(center + Vector3(i & 1 ? h.x : -h.x, i & 2 ? h.y : -h.y, i & 4 ? h.z : -h.z));
  static const int faces[12][3] = {{0, 2, 1}, {1, 2, 3}, {4, 5, 6}, {5, 7, 6}, {0, 1, 4}, {1, 5, 4},
                                   {2, 6, 3}, {3, 6, 7}, {0, 4, 2}, {2, 4, 6}, {1, 3, 5}, {3, 7, 5}};
  for (const auto& f : faces)
    for (int k = 0; k < 3; ++k) indices.push_back(base + f[k]);
}

// The reachability question answers what the full path search answers, on random layouts of
// walls, pens closed on all sides and platforms too high to step onto (parts of the mesh that
// cannot be reached from each other), for points on the ground, on platforms and off the mesh.
TEST_F(NavMeshSceneTest, IsReachableAgreesWithTheFullPathSearchOnRandomLayouts) {
  // The fixed seed repeats the layouts from run to run. They may still differ between standard
  // libraries, whose distributions are free to draw differently, so the checks below must not
  // depend on one exact layout.
  std::mt19937 random(26);
  auto uniform = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(random); };
  int reachable = 0, unreachable = 0;
  for (int layout = 0; layout < 12; ++layout) {
    SCOPED_TRACE(layout);
    std::vector<Vector3> vertices;
    std::vector<int> indices;
    AppendBox({0.0f, -0.5f, 0.0f}, {36.0f, 1.0f, 36.0f}, vertices, indices);
    for (int i = 0; i < 6; ++i) {
      const bool alongX = uniform(0.0f, 1.0f) < 0.5f;
      const float length = uniform(3.0f, 14.0f);
      AppendBox({uniform(-15.0f, 15.0f), 1.0f, uniform(-15.0f, 15.0f)},
                alongX ? Vector3(length, 2.0f, 0.6f) : Vector3(0.6f, 2.0f, length), vertices, indices);
    }
    for (int i = 0; i < 2; ++i) {
      const Vector3 c(uniform(-12.0f, 12.0f), 1.0f, uniform(-12.0f, 12.0f));
      const float half = uniform(2.0f, 4.0f);
      // Each side is 0.6 m longer than the distance between opposite walls so that the corners
      // close. With half = 2 a side is 4.6 m long and reaches 2.3 m from the centre, the outer
      // face of the wall it meets.
      AppendBox(c + Vector3(half, 0.0f, 0.0f), {0.6f, 2.0f, 2.0f * half + 0.6f}, vertices, indices);
      AppendBox(c - Vector3(half, 0.0f, 0.0f), {0.6f, 2.0f, 2.0f * half + 0.6f}, vertices, indices);
      AppendBox(c + Vector3(0.0f, 0.0f, half), {2.0f * half + 0.6f, 2.0f, 0.6f}, vertices, indices);
      AppendBox(c - Vector3(0.0f, 0.0f, half), {2.0f * half + 0.6f, 2.0f, 0.6f}, vertices, indices);
    }
    // Heights that query points are drawn from: 0 is the ground and 5 is above everything, as
    // walls end at 2 m and platforms at 3 m at most. Each platform adds its own top.
    std::vector<float> heights = {0.0f, 5.0f};
    for (int i = 0; i < 3; ++i) {
      const float top = uniform(1.5f, 3.0f);
      heights.push_back(top);
      AppendBox({uniform(-14.0f, 14.0f), top * 0.5f, uniform(-14.0f, 14.0f)},
                {uniform(3.0f, 7.0f), top, uniform(3.0f, 7.0f)}, vertices, indices);
    }
    ASSERT_TRUE(NavMesh::Bake(vertices, indices, {}));
    // Small enough that the answer comes from the mesh's connected parts, not a path search.
    EXPECT_LE(NavMesh::PolygonCount(), 512);
    // Height and place are drawn separately, so a platform's height often comes with a spot
    // elsewhere, which gives points in mid-air as well.
    auto point = [&] {
      const float y = heights[std::uniform_int_distribution<size_t>(0, heights.size() - 1)(random)];
      return Vector3(uniform(-18.0f, 18.0f), y, uniform(-18.0f, 18.0f));
    };
    for (int pair = 0; pair < 200; ++pair) {
      const Vector3 from = point(), to = point();
      NavMeshPath path;
      // True only for a complete path; a partial one returns false, which is what makes this the
      // reference for reachability.
      const bool expected = NavMesh::CalculatePath(from, to, path);
      ASSERT_EQ(NavMesh::IsReachable(from, to), expected)
          << "from " << from.x << " " << from.y << " " << from.z << " to " << to.x << " " << to.y << " "
          << to.z;
      (expected ? reachable : unreachable) += 1;
    }
  }
  // Both answers came up many times, so the comparison covered both.
  EXPECT_GT(reachable, 300);
  EXPECT_GT(unreachable, 300);
}

} // namespace
} // namespace Tests
