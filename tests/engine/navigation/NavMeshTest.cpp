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

namespace Tests {
namespace {

using Engine::NavMesh;
using Engine::NavMeshHit;
using Engine::NavMeshPath;
using Engine::NavMeshPathStatus;
using Engine::Vector3;

class NavMeshTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ASSERT_TRUE(TestLevel::Build());
  }
};

struct SampleCase {
  const char* Name;
  Vector3 Point;
  float MaxDistance;
  bool Found;
  Vector3 Expected; // when found
};

// A point is found only if the mesh lies within MaxDistance of it in 3D. Take x = 15: the walkable
// edge is near 9.4, about 5.6 m away, so a radius of 2 misses it and 6 finds it.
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
    // Hit has to mirror the return value on a miss too; the other fields are compared only after a
    // find.
    EXPECT_EQ(hit.Hit, c.Found);
    if (!c.Found) continue;
    EXPECT_NEAR(hit.Position.x, c.Expected.x, 0.3f);
    EXPECT_NEAR(hit.Position.y, c.Expected.y, 0.15f);
    EXPECT_NEAR(hit.Position.z, c.Expected.z, 0.3f);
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
    // Only corners within the wall's 1 m thickness are tested: at those x values the route must
    // already be past the wall's end.
    if (std::abs(corner.x) < 0.5f) {
      EXPECT_GT(std::abs(corner.z), TestLevel::WallHalfLength);
    }
  }
}

TEST_F(NavMeshTest, PathToAnUnreachableIslandIsPartialAndFalse) {
  NavMeshPath path;
  // A partial path gives false, yet its corners are filled in, so callers have to read Status to
  // tell it from an invalid one.
  ASSERT_FALSE(NavMesh::CalculatePath({-5.0f, 0.0f, 8.0f}, TestLevel::IslandCenter, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Partial);
  ASSERT_FALSE(path.Corners.empty());
  // It stops at the ground's edge nearest to the island.
  EXPECT_GT(path.Corners.back().x, 9.0f);
  EXPECT_LT(path.Corners.back().x, TestLevel::GroundHalf);

  // From the island to itself is fine.
  EXPECT_TRUE(NavMesh::CalculatePath(TestLevel::IslandCenter, TestLevel::IslandCenter + Vector3(1, 0, 1), path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Complete);
}

TEST_F(NavMeshTest, PathFromFarOffTheMeshIsInvalid) {
  NavMeshPath path;
  // A leftover corner from an earlier use; a failed query must remove it, or a caller could walk
  // along stale points.
  path.Corners.push_back({1, 2, 3});
  EXPECT_FALSE(NavMesh::CalculatePath({0.0f, 50.0f, 0.0f}, {5.0f, 0.0f, 0.0f}, path));
  EXPECT_EQ(path.Status, NavMeshPathStatus::Invalid);
  EXPECT_TRUE(path.Corners.empty());
}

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

// The settings argument is JSON text that becomes the scene's settings object, so "{}" means all
// defaults. With marked false the ground keeps its shape but has no NavigationStatic. The explicit
// json::array calls are needed because a bare braced list cannot be an operand of the conditional
// operator.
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
  // The 2.5 cells of the radius round up to 3, which puts the edge at 10 - 0.6 = 9.4.
  EXPECT_TRUE(NavMesh::SamplePosition({9.3f, 0.0f, 0.0f}, 0.05f, hit));

  // A 1 m radius keeps agents a full metre from the edge.
  LoadSceneFromJson("Wide", LevelJson(R"({"navigation": {"agentRadius": 1.0, "cellSize": 0.25}})"));
  ASSERT_TRUE(NavMesh::HasMesh());
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentRadius, 1.0f);
  EXPECT_FLOAT_EQ(NavMesh::Settings().CellSize, 0.25f);
  // 1.0 / 0.25 is exactly 4 cells, so the edge is at 9.0: x = 9.3 is 0.3 m outside, well past the
  // 0.05 m search radius, and 8.9 is inside.
  EXPECT_FALSE(NavMesh::SamplePosition({9.3f, 0.0f, 0.0f}, 0.05f, hit));
  EXPECT_TRUE(NavMesh::SamplePosition({8.9f, 0.0f, 0.0f}, 0.05f, hit));
}

TEST_F(NavMeshSceneTest, SceneWithoutNavigationStaticObjectsHasNoMesh) {
  LoadSceneFromJson("Marked", LevelJson("{}"));
  ASSERT_TRUE(NavMesh::HasMesh());
  // The marked scene comes first so that a mesh exists; loading the unmarked one has to remove it,
  // not just fail to make its own.
  LoadSceneFromJson("Unmarked", LevelJson("{}", false));
  EXPECT_FALSE(NavMesh::HasMesh());
}

TEST_F(NavMeshSceneTest, BadSettingsAreReportedAndDefaulted) {
  LoadSceneFromJson("Bad", LevelJson(R"({"navigation": {"agentRadius": "wide", "agentMaxSlope": 120}})"));
  ASSERT_TRUE(NavMesh::HasMesh());
  // Each bad value falls back on its own default and the bake still goes ahead. Comparing with a
  // default-constructed struct keeps these two checks right if a default changes.
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentRadius, Engine::NavMeshBuildSettings{}.AgentRadius);
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentMaxSlope, Engine::NavMeshBuildSettings{}.AgentMaxSlope);
  EXPECT_TRUE(Log.Contains("Bad: navigation setting \"agentRadius\" must be a number; using 0.5"));
  EXPECT_TRUE(Log.ContainsPart("navigation setting \"agentMaxSlope\" = 120 is out of range"));
}

TEST_F(NavMeshSceneTest, OnlyMarkedActiveGeometryIsBaked) {
  Engine::GameObject* level = Engine::GameObject::Create("Level");
  auto* marker = level->AddComponent<Engine::NavigationStatic>();
  AddBox("Floor", {0.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, level);
  Engine::GameObject* hidden = AddBox("Hidden", {20.0f, -0.5f, 0.0f}, {10.0f, 1.0f, 10.0f}, level);
  hidden->SetActive(false);
  // Built by hand because AddBox without a parent would add a NavigationStatic, and this box has
  // to be unmarked.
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
  // The failed bake also drops the mesh from the successful one above; the old surface is not
  // kept.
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
    // Height gained over the 6 m from z = -3 to z = 3: about 3.46 m at 30 degrees and 10.39 m at
    // 60.
    const float rise = std::tan(glm::radians(ramp.Angle)) * 6.0f;
    const std::vector<Vector3> vertices = {{-3, 0, -3}, {3, 0, -3}, {3, rise, 3}, {-3, rise, 3}};
    // Both triangles are wound so that their normals point up: for 0, 2, 1 the cross product of
    // the edges has y = 36. Swapping two indices would turn a face downwards.
    const std::vector<int> indices = {0, 2, 1, 0, 3, 2};
    EXPECT_EQ(NavMesh::Bake(vertices, indices, {}), ramp.Walkable);
  }
}

} // namespace
} // namespace Tests
