// Two games on one data directory, as two real processes: each starts, loads the files once, then
// wins levels, changes settings or records analytics events for 50 rounds while the other does
// the same. Nothing either of them saved may be lost. The racing processes are this test program
// run again with a filter that selects the disabled Racer entry below.
#include "ServicesTestSupport.h"

#include "game/platform/AnalyticsOutbox.h"
#include "game/services/InterlevelData.h"

#include "engine/core/Application.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

using namespace Utils::Data;

namespace {

constexpr int Rounds = 50;
constexpr const char* RoleVariable = "QUIVER_RACER_ROLE";
constexpr const char* DirVariable = "QUIVER_RACER_DIR";
constexpr const char* IdVariable = "QUIVER_RACER_ID";

// Player `id`'s score on level `r`: the two players take turns at the better score.
float Score(int id, int r) { return static_cast<float>((r % 2 == id ? 200 : 100) + r); }

void WriteLevelTables(const std::filesystem::path& assets) {
  std::filesystem::create_directories(assets);
  nlohmann::json steps = nlohmann::json::array();
  for (int i = 0; i < Rounds; ++i) steps.push_back({{"Limits", {100, 200, 300}}});
  std::ofstream(assets / "ScoreConfig.json") << nlohmann::json{{"ScoreSteps", steps}}.dump();
  std::ofstream(assets / "ScenarioInventories.json") << R"({"Inventories": []})";
  nlohmann::json scenes = nlohmann::json::array();
  for (int i = 0; i < Rounds; ++i)
    scenes.push_back({{"SceneName", "Level" + std::to_string(i + 1)}, {"SceneIndex", i}});
  std::ofstream(assets / "SceneInfos.json") << nlohmann::json{{"SceneInfos", scenes}}.dump();
}

// A moment's pause of its own per round, so the two interleave differently every time.
void Pause(int id, int r) {
  std::this_thread::sleep_for(std::chrono::microseconds(300 + (r * 7 + id * 13) % 11 * 200));
}

class TwoGamesOnOneDataDirectory : public ServicesTest::ServicesFixture {
protected:
  // Runs two racers of `role` on this test's data directory and waits for both.
  void Race(const std::string& role) {
    WriteLevelTables(Dir / "assets");
    pid_t children[2];
    for (int id = 0; id < 2; ++id) {
      std::vector<std::string> env;
      for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
      env.push_back(std::string(RoleVariable) + "=" + role);
      env.push_back(std::string(DirVariable) + "=" + Dir.string());
      env.push_back(std::string(IdVariable) + "=" + std::to_string(id));
      std::vector<char*> envp;
      for (std::string& e : env) envp.push_back(e.data());
      envp.push_back(nullptr);
      std::string self = "/proc/self/exe";
      std::string filter = "--gtest_filter=TwoGamesOnOneDataDirectory.DISABLED_Racer";
      std::string disabled = "--gtest_also_run_disabled_tests";
      std::string brief = "--gtest_brief=1";
      char* argv[] = {self.data(), filter.data(), disabled.data(), brief.data(), nullptr};
      ASSERT_EQ(::posix_spawn(&children[id], self.c_str(), nullptr, nullptr, argv, envp.data()), 0);
    }
    for (pid_t child : children) {
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "a racer failed: " << status;
    }
  }

  // The profile and settings as stored now, read by a third game.
  InterlevelData& ReadBack() {
    Engine::Application::Reset();
    DataManager::SetPersistentDataPath(Dir);
    Engine::Resources::AddRoot((Dir / "assets").string());
    return *InterlevelData::Instance();
  }
};

TEST_F(TwoGamesOnOneDataDirectory, WinsOfBothAreKept) {
  Race("wins");
  PlayerProfile& profile = *ReadBack().Profile;
  EXPECT_EQ(profile.Level, Rounds);
  ASSERT_EQ(profile.Scores.size(), static_cast<size_t>(Rounds));
  for (int r = 0; r < Rounds; ++r) EXPECT_EQ(profile.Scores[r], std::max(Score(0, r), Score(1, r))) << r;
}

TEST_F(TwoGamesOnOneDataDirectory, SettingsChangesOfBothAreKept) {
  Race("settings");
  ApplicationConfig& config = *ReadBack().ApplicationConfig;
  EXPECT_FLOAT_EQ(config.SFXVolume, 0.5f) << "the first game's last change";
  EXPECT_FLOAT_EQ(config.MusicVolume, 0.5f) << "the second game's last change";
  EXPECT_EQ(config.AdsLevelCount, 2 * Rounds) << "every finished level of both counts";
}

TEST_F(TwoGamesOnOneDataDirectory, NoEventIsLostWhileTheOtherDelivers) {
  Race("events");
  std::set<std::string> seen;
  std::ifstream delivered(Dir / "delivered-0.txt");
  for (std::string id; std::getline(delivered, id);)
    EXPECT_TRUE(seen.insert(id).second) << "delivered twice: " << id;
  Services::Analytics::AnalyticsOutbox outbox(Dir.string());
  for (const auto& event : outbox.Peek(10 * Rounds)) EXPECT_TRUE(seen.insert(event.Id).second) << event.Id;
  for (int id = 0; id < 2; ++id)
    for (int r = 0; r < Rounds; ++r)
      EXPECT_EQ(seen.count(std::to_string(id) + "-" + std::to_string(r)), 1u) << id << "-" << r;
  EXPECT_EQ(seen.size(), static_cast<size_t>(2 * Rounds));
}

// One racing game: only runs when started by Race above.
TEST_F(TwoGamesOnOneDataDirectory, DISABLED_Racer) {
  const char* role = std::getenv(RoleVariable);
  const char* dir = std::getenv(DirVariable);
  const char* idText = std::getenv(IdVariable);
  ASSERT_TRUE(role && dir && idText) << "started by TwoGamesOnOneDataDirectory's Race only";
  const int id = std::atoi(idText);
  DataManager::SetPersistentDataPath(dir);
  Engine::Resources::AddRoot((std::filesystem::path(dir) / "assets").string());
  const std::string what = role;
  if (what == "events") {
    // Game 0 also delivers: it takes a batch and lets it go by id, as the uploader does.
    Services::Analytics::AnalyticsOutbox outbox(dir);
    std::ofstream delivered(std::filesystem::path(dir) / "delivered-0.txt", std::ios::app);
    for (int r = 0; r < Rounds; ++r) {
      nlohmann::ordered_json event;
      event["id"] = std::to_string(id) + "-" + std::to_string(r);
      event["name"] = "Race";
      ASSERT_TRUE(outbox.Append(event));
      if (id == 0) {
        std::set<std::string> ids;
        for (const auto& e : outbox.Peek(3)) ids.insert(e.Id);
        for (const std::string& taken : ids) delivered << taken << "\n";
        delivered.flush();
        ASSERT_TRUE(outbox.Remove(ids));
      }
      Pause(id, r);
    }
    return;
  }
  InterlevelData* holder = InterlevelData::Instance();
  ASSERT_NE(holder, nullptr);
  for (int r = 0; r < Rounds; ++r) {
    if (what == "wins") {
      holder->RecordWonLevel(r, Score(id, r));
    } else {
      ApplicationConfig& config = *holder->ApplicationConfig;
      (id == 0 ? config.SFXVolume : config.MusicVolume) = static_cast<float>(r + 1) / 100.0f;
      config.CountFinishedLevel();
      ASSERT_TRUE(config.Save());
    }
    Pause(id, r);
  }
}

} // namespace
