#pragma once

// Shared fixture of the services tests: a fresh engine (so every singleton starts anew), a fresh
// persistent data directory per test and a capture of every log line written meanwhile.

#include "support/EngineTest.h"

#include "game/services/DataManager.h"
#include "game/services/JsonDataProvider.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace ServicesTest {

class ServicesFixture : public Tests::EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    char pattern[] = "/tmp/quiver-services-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
    Utils::Data::DataManager::SetPersistentDataPath(Dir);
    ::unsetenv("QUIVER_PROFILE_KEY");
    ::unsetenv("QUIVER_PROFILE_IV");
    _roots = Engine::Resources::Roots();
  }

  void TearDown() override {
    EngineTest::TearDown();
    Engine::Resources::SetRoots(_roots);
    Utils::Data::DataManager::SetPersistentDataPath(""); // back to the default
    ::unsetenv("QUIVER_PROFILE_KEY");
    ::unsetenv("QUIVER_PROFILE_IV");
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  // Makes the folder `name` under the data directory the first resource root, for text resources
  // written by the test.
  std::filesystem::path UseResourceFolder(const std::string& name) {
    std::filesystem::path folder = Dir / name;
    std::filesystem::create_directories(folder);
    Engine::Resources::AddRoot(folder.string());
    return folder;
  }

  std::vector<Engine::LogLine> Lines() const { return Log.Lines(); }
  void ClearLog() { Log.Clear(); }

  std::vector<std::string> LinesAt(Engine::LogLevel level) const {
    std::vector<std::string> texts;
    for (const auto& line : Log.Lines()) {
      if (line.Level == level) texts.push_back(line.Text);
    }
    return texts;
  }

  std::filesystem::path File(const std::string& name) const { return Dir / name; }

  void Write(const std::string& name, const std::string& text) const {
    std::ofstream(File(name), std::ios::binary) << text;
  }

  std::string Read(const std::string& name) const {
    std::ifstream stream(File(name), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
  }

  // Names in the data directory that start with `prefix`.
  std::vector<std::string> FilesStartingWith(const std::string& prefix) const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(Dir)) {
      std::string name = entry.path().filename().string();
      if (name.rfind(prefix, 0) == 0) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  std::filesystem::path Dir;

private:
  std::vector<std::string> _roots;
};

} // namespace ServicesTest
