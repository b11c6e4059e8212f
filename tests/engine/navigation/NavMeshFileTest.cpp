// Navigation meshes baked ahead of time: a scene reads the file the bake wrote and gets the mesh a
// bake gives, and bakes at load (saying so) when the file is missing, stale or damaged.
#include "NavTestLevel.h"
#include "support/EngineTest.h"

#include "engine/core/Paths.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshFile.h"
#include "engine/navigation/NavMeshPath.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

namespace Tests {
namespace {

using Engine::NavMesh;
using Engine::NavMeshFile;
using Engine::NavMeshPath;
using Engine::Vector3;

// A ground slab with a wall across it, under the scene's navigation settings.
std::string WalledJson(const std::string& settings, float wallLength = 12.0f) {
  const auto box = [](const char* name, const Vector3& at, const Vector3& size) {
    return nlohmann::json{{"name", name},
                          {"position", {at.x, at.y, at.z}},
                          {"components", nlohmann::json::array({{{"type", "Tests.TestBoxShape"},
                                                                 {"Size", {size.x, size.y, size.z}}},
                                                                {{"type", "Engine.NavigationStatic"}}})}};
  };
  nlohmann::json doc = {{"settings", nlohmann::json::parse(settings)},
                        {"objects",
                         {box("Ground", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f}),
                          box("Wall", {0.0f, 1.0f, 0.0f}, {1.0f, 2.0f, wallLength})}}};
  return doc.dump();
}

// What the mesh answers: its size and a path around the wall, corner by corner.
std::vector<Vector3> Answers() {
  NavMeshPath path;
  NavMesh::CalculatePath({-5.0f, 0.0f, 1.0f}, {5.0f, 0.0f, -1.0f}, path);
  std::vector<Vector3> out = path.Corners;
  out.emplace_back(static_cast<float>(NavMesh::PolygonCount()), 0.0f, 0.0f);
  return out;
}

class NavMeshFileTest : public EngineTest {
protected:
  // A scene of each test's own, so that tests run side by side never share its file.
  std::string Scene;
  std::string _folder;
  std::string _path;

  void SetUp() override {
    EngineTest::SetUp();
    Scene = std::string("NavMeshFileTest") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    // Where the scene's file is looked for: the generated assets' navigation folder.
    _path = NavMeshFile::PathFor(Scene);
    _folder = std::filesystem::path(_path).parent_path().string();
    std::filesystem::remove(_path);
  }
  void TearDown() override {
    NavMesh::SetBakeOutput("");
    std::filesystem::remove(_path);
    EngineTest::TearDown();
  }
};

TEST_F(NavMeshFileTest, ASceneReadsItsBakedFileAndGetsTheMeshABakeGives) {
  const std::string json = WalledJson(R"({"navigation": {"agentRadius": 0.4}})");
  LoadSceneFromJson(Scene, json);
  EXPECT_TRUE(Log.ContainsPart("no baked mesh for scene \"" + Scene + "\""));
  ASSERT_TRUE(NavMesh::HasMesh());
  const std::vector<Vector3> baked = Answers();
  ASSERT_GE(baked.size(), 3u) << "the path bends round the wall";

  NavMesh::SetBakeOutput(_folder);
  LoadSceneFromJson(Scene, json);
  ASSERT_TRUE(std::filesystem::is_regular_file(_path));
  NavMesh::SetBakeOutput("");

  LoadSceneFromJson(Scene, json);
  EXPECT_TRUE(Log.ContainsPart("of scene \"" + Scene + "\" baked at build time"));
  ASSERT_TRUE(NavMesh::HasMesh());
  EXPECT_FLOAT_EQ(NavMesh::Settings().AgentRadius, 0.4f);
  EXPECT_EQ(Answers(), baked);
}

// The file no longer matches the scene (other geometry, other settings) or is damaged: the scene
// bakes at load with a warning and gets the mesh of what it is now.
TEST_F(NavMeshFileTest, AStaleOrDamagedFileIsBakedOverAtLoad) {
  NavMesh::SetBakeOutput(_folder);
  LoadSceneFromJson(Scene, WalledJson("{}"));
  NavMesh::SetBakeOutput("");
  ASSERT_TRUE(std::filesystem::is_regular_file(_path));

  struct Case {
    const char* Name;
    std::string Json;
    std::function<void(const std::string&)> Spoil;
    const char* Line;
  };
  const auto flip = [](const std::string& path) {
    std::fstream file(path, std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(-5, std::ios::end);
    file.put('\x7f');
  };
  const auto cut = [](const std::string& path) {
    std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  };
  const Case cases[] = {
      {"shorter wall", WalledJson("{}", 8.0f), nullptr, "is stale"},
      {"wider agents", WalledJson(R"({"navigation": {"agentRadius": 0.8}})"), nullptr, "is stale"},
      {"a byte changed", WalledJson("{}"), flip, "is unreadable"},
      {"cut short", WalledJson("{}"), cut, "is unreadable"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    NavMesh::SetBakeOutput(_folder);
    LoadSceneFromJson(Scene, WalledJson("{}"));
    NavMesh::SetBakeOutput("");
    if (c.Spoil) c.Spoil(_path);
    // What a bake of the scene as it is now answers.
    std::filesystem::rename(_path, _path + ".aside");
    LoadSceneFromJson(Scene, c.Json);
    const std::vector<Vector3> fresh = Answers();
    std::filesystem::rename(_path + ".aside", _path);

    Log.Clear();
    LoadSceneFromJson(Scene, c.Json);
    EXPECT_TRUE(Log.ContainsPart(c.Line));
    EXPECT_TRUE(Log.ContainsPart("Navigation: baked "));
    ASSERT_TRUE(NavMesh::HasMesh());
    EXPECT_EQ(Answers(), fresh);
  }
}

} // namespace
} // namespace Tests
