#pragma once
// Shared fixture of the platform-service tests: a fresh engine, a temporary data directory and a
// temporary resource folder searched before the shipped assets, so that a test can give the ads,
// the clips and the settings of its own.
#include "support/EngineTest.h"

#include "game/services/DataManager.h"

#include "engine/assets/Resources.h"
#include "engine/core/Paths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace PlatformTest {

class PlatformFixture : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-platform-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
    DataDir = Dir / "data";
    ResourceDir = Dir / "resources";
    std::filesystem::create_directories(DataDir);
    std::filesystem::create_directories(ResourceDir);
    Utils::Data::DataManager::SetPersistentDataPath(DataDir.string());
    Engine::Paths::SetPersistentDataPath(DataDir.string());
    _roots = Engine::Resources::Roots();
    Engine::Resources::AddRoot(ResourceDir.string());
  }

  void TearDown() override {
    EngineTest::TearDown();
    Engine::Resources::SetRoots(_roots);
    Engine::Resources::ClearCache();
    Utils::Data::DataManager::SetPersistentDataPath("");
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  // Writes a resource file (path relative to the test's resource folder).
  void WriteResource(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = ResourceDir / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
  }

  static std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  // A generated house-ad clip, as the build writes it.
  static std::string GeneratedClip(const std::string& name) {
    return std::string(QUIVER_GENERATED_ASSETS_DIR) + "/Ads/Clips/" + name + ".mp4";
  }

  std::filesystem::path Dir;
  std::filesystem::path DataDir;
  std::filesystem::path ResourceDir;

private:
  std::vector<std::string> _roots;
};

} // namespace PlatformTest
