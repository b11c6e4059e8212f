// Every campaign level loads, and the navigation mesh baked from its dressed ground covers every
// place a soldier starts from or walks to: the markers of soldiers and allies, the spawn points,
// each door's spawn and move points, and the patrols' waypoints; and from every one of those on
// the ground a soldier can walk to the foot of the player's tower (nothing of the scenery walls a
// spawn in).
#include "support/EngineTest.h"

#include "engine/core/Scene.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshHit.h"
#include "engine/physics/Physics.h"
#include "engine/physics/RaycastHit.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace Tests {
namespace {

using nlohmann::json;

struct Place {
  std::string What;
  Engine::Vector3 Position;
};

// The kinds that walk on the mesh (soldiers of both sides, the escorted scout, the trainers).
const std::set<std::string>& Walkers() {
  static const std::set<std::string> kinds = {
      "Paladin",      "PaladinArmored",  "PaladinSimplified", "Patrol",         "GuardSelcuqs",
      "Assassin",     "Ranger",          "RangerPatrol",      "RangerWatchman", "RangerPatrolWatchman",
      "Chapter4Boss", "InfantrySelcuqs", "Princess",          "RangerTraining"};
  return kinds;
}

Engine::Vector3 Vec(const json& v) {
  return {v.at(0).get<float>(), v.at(1).get<float>(), v.at(2).get<float>()};
}

// A child's world position under a parent turned by `yaw` degrees about the vertical.
Engine::Vector3 Under(const Engine::Vector3& parent, float yaw, const Engine::Vector3& local) {
  const float r = yaw * 3.14159265f / 180.0f;
  return parent + Engine::Vector3(local.x * std::cos(r) + local.z * std::sin(r), local.y,
                                  -local.x * std::sin(r) + local.z * std::cos(r));
}

bool HasComponent(const json& obj, const std::string& type, json* found = nullptr) {
  for (const json& c : obj.value("components", json::array()))
    if (c.value("type", "") == type) {
      if (found) *found = c;
      return true;
    }
  return false;
}

std::vector<Place> Places(const json& scene) {
  std::vector<Place> out;
  for (const json& obj : scene.at("objects")) {
    if (!obj.contains("position")) continue;
    const Engine::Vector3 at = Vec(obj["position"]);
    const std::string name = obj.value("name", "");
    json authoring;
    if (HasComponent(obj, "Game.Core.DestructibleModelAuthoring", &authoring)) {
      if (Walkers().count(authoring.value("PoolableType", ""))) out.push_back({name, at});
    } else if (HasComponent(obj, "ViewHelpers.Door")) {
      const float yaw = obj.contains("rotation") ? obj["rotation"].at(1).get<float>() : 0.0f;
      for (const json& child : obj.value("children", json::array())) {
        const std::string part = child.value("name", "");
        if (part == "Spawn Point" || part == "Move Point")
          out.push_back({name + " / " + part, Under(at, yaw, Vec(child["position"]))});
      }
    } else if (HasComponent(obj, "Game.AI.WaypointHolder")) {
      for (const json& child : obj.value("children", json::array()))
        out.push_back({name + " / " + child.value("name", ""), at + Vec(child["position"])});
    } else if (name.rfind("Point ", 0) == 0) {
      out.push_back({name, at});
    }
  }
  return out;
}

class LevelNavigationTest : public EngineTest, public ::testing::WithParamInterface<int> {};

TEST_P(LevelNavigationTest, TheMeshCoversEverySpawnDoorAndWaypointAndLeadsToTheTower) {
  const std::string level = "Level" + std::to_string(GetParam());
  const char* assets = std::getenv("QUIVER_ASSETS");
  std::ifstream file(std::string(assets ? assets : "assets") + "/scenes/" + level + ".json");
  ASSERT_TRUE(file) << level;
  const json scene = json::parse(file);
  // Level 2 (targets and vases only) has nothing that walks; it must still load with its mesh.
  const std::vector<Place> places = Places(scene);

  ASSERT_NE(LoadScene(level), nullptr) << level;
  StepFrames(1, 0.02);
  ASSERT_TRUE(Engine::NavMesh::HasMesh()) << level;

  // In front of the tower, beside its ramp: where every attack ends.
  Engine::NavMeshHit foot;
  ASSERT_TRUE(Engine::NavMesh::SamplePosition({4.0f, 0.0f, 7.0f}, 1.0f, foot)) << level;
  for (const Place& place : places) {
    Engine::NavMeshHit hit;
    const bool covered = Engine::NavMesh::SamplePosition(place.Position, 0.6f, hit);
    ASSERT_TRUE(covered) << level << ": no navigation surface at " << place.What;
    const Engine::Vector3 off = hit.Position - place.Position;
    EXPECT_LT(std::hypot(off.x, off.z), 0.35f) << level << ": " << place.What << " is beside the mesh";
    EXPECT_LT(std::fabs(off.y), 0.5f) << level << ": " << place.What << " floats or is buried";
    // The archers on Level 10's wall walk stay up there; everything on the ground reaches the tower.
    if (place.Position.y < 2.0f) {
      Engine::NavMeshPath path;
      EXPECT_TRUE(Engine::NavMesh::CalculatePath(hit.Position, foot.Position, path))
          << level << ": no way from " << place.What << " to the tower";
    }
  }
}

// Past the edge of the ground the land goes on into the hills, and an arrow that comes down there
// strikes them: from high over a ring of points beyond the ground's square out to where arrows
// fall, a ray down always meets a collider, at a height the hills rise to.
TEST_P(LevelNavigationTest, BeyondTheGroundAFallingArrowMeetsTheHills) {
  const std::string level = "Level" + std::to_string(GetParam());
  ASSERT_NE(LoadScene(level), nullptr) << level;
  StepFrames(1, 0.02);
  for (const float radius : {45.0f, 70.0f, 100.0f})
    for (int i = 0; i < 12; ++i) {
      const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
      const Engine::Vector3 over(std::sin(a) * radius, 200.0f, std::cos(a) * radius);
      Engine::RaycastHit hit;
      ASSERT_TRUE(Engine::Physics::Raycast(over, {0.0f, -1.0f, 0.0f}, hit, 400.0f))
          << level << ": nothing to strike at radius " << radius << ", angle " << i * 30;
      EXPECT_GT(hit.Point.y, -2.0f) << level << " at radius " << radius << ", angle " << i * 30;
      EXPECT_LT(hit.Point.y, 60.0f) << level << " at radius " << radius << ", angle " << i * 30;
    }
}

INSTANTIATE_TEST_SUITE_P(Campaign, LevelNavigationTest, ::testing::Range(1, 13),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return "Level" + std::to_string(info.param);
                         });

} // namespace
} // namespace Tests
