// The RangeSandbox sample played headless for 30 seconds of fixed 0.02 s frames: the seeded plan
// swipes onto targets and walkers, taps the shoot button at full draw, hits, scores, and one
// killing head shot from afar is followed by the camera.
#include "support/EngineTest.h"

#include "game/combat/PlayerModel.h"
#include "game/services/CharacterInfo.h"

#include "engine/core/Application.h"
#include "engine/core/Paths.h"
#include "engine/core/RunStats.h"
#include "engine/core/Time.h"
#include "engine/math/Random.h"

#include <unistd.h>

#include <filesystem>
#include <map>
#include <string>

namespace Tests {
namespace {

class RangeSandboxTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    _dataDir = std::filesystem::temp_directory_path() / ("quiver_range_" + std::to_string(::getpid()));
    std::filesystem::create_directories(_dataDir);
    Engine::Paths::SetPersistentDataPath(_dataDir.string());
    Models::PlayerModel::SetCharacterSource([] { return std::shared_ptr<Utils::Data::CharacterInfo>(); });
  }
  void TearDown() override {
    EngineTest::TearDown();
    Models::PlayerModel::SetCharacterSource(nullptr);
    std::filesystem::remove_all(_dataDir);
  }

  static std::map<std::string, int64_t> Play(uint32_t seed) {
    Engine::RunStats::Clear();
    Engine::Random::InitState(seed);
    EXPECT_NE(LoadScene("RangeSandbox"), nullptr);
    StepFrames(1500, 0.02);
    return Engine::RunStats::Counters();
  }

private:
  std::filesystem::path _dataDir;
};

TEST_F(RangeSandboxTest, ThePlanShootsHitsScoresAndTheCameraFollowsAHeadShot) {
  const auto counters = Play(3);
  for (const char* name : {"shots", "hits", "score", "headshots", "follow_camera"}) {
    ASSERT_TRUE(counters.count(name)) << name;
    EXPECT_GT(counters.at(name), 0) << name;
  }
  EXPECT_LE(counters.at("hits"), counters.at("shots"));
  // Every follow has ended and handed the game its own pace back.
  EXPECT_FLOAT_EQ(Engine::Time::TimeScale(), 1.0f);
  for (const auto& line : Log.Lines()) {
    if (line.Level == Engine::LogLevel::Error) {
      EXPECT_EQ(line.Text.rfind("Could not load ", 0), 0u) << line.Text;
    }
  }
}

TEST_F(RangeSandboxTest, TheSameSeedPlaysTheSameRange) {
  const auto first = Play(5);
  Engine::Application::Reset();
  const auto second = Play(5);
  for (const char* name : {"shots", "hits", "score", "headshots", "follow_camera"})
    EXPECT_EQ(first.at(name), second.at(name)) << name;
}

} // namespace
} // namespace Tests
