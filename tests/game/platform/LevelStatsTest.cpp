// Level statistics: counting shots, hits and head shots per arrow type from the bus, the twelve
// "LevelStats" parameters, and the scenario's door to the sender.
#include "PlatformTestSupport.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/platform/AnalyticsAdapter.h"
#include "game/platform/AnalyticsManager.h"
#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/platform/LevelStatsHelper.h"
#include "game/scenario/ScenarioHooks.h"

namespace PlatformTest {
namespace {

using Services::Analytics::AnalyticsAdapter;
using Services::Analytics::LevelStats;
using Services::Analytics::LevelStatsHelper;

// Tests read the counts straight after publishing, with no frame in between, so delivery on the
// bus has to be immediate. The helper must exist first: an arrow shot before it is made is not
// counted.
void Shoot(const std::string& type) {
  Game::Core::ArrowUsedEvent e;
  e.ArrowType = type;
  Game::Core::MessageBus::Publish(e);
}

// The two flags are independent here, so a test can publish a head shot that is not a hit and
// check that it is ignored.
void Hit(const std::string& type, bool isHit, bool isHeadshot) {
  Game::Core::ArrowHitEvent e;
  e.ArrowType = type;
  e.IsHit = isHit;
  e.IsHeadshot = isHeadshot;
  Game::Core::MessageBus::Publish(e);
}

// The sent parameters by name, in the order sent.
std::vector<std::pair<std::string, nlohmann::json>> Sent(const nlohmann::ordered_json& event) {
  std::vector<std::pair<std::string, nlohmann::json>> out;
  // An explicit iterator, because the key is needed as well as the value. The vector keeps the
  // order, so comparing it checks the order as well as the contents.
  for (auto it = event["parameters"].begin(); it != event["parameters"].end(); ++it)
    out.emplace_back(it.key(), *it);
  return out;
}

class LevelStatsTest : public PlatformFixture {
protected:
  void SetUp() override {
    PlatformFixture::SetUp();
    // With the app in place, SendStats() writes to the outbox at once. Tests of the time before
    // that call Shutdown() first.
    ASSERT_TRUE(Services::Analytics::AnalyticsPlatform::CreateDefaultApp());
  }

  // The events in the outbox, as stored.
  std::vector<nlohmann::ordered_json> Outbox() const {
    // Parsed as ordered_json on purpose: plain json sorts its keys, and the check on the sending
    // order would then compare alphabetical lists. Peek() removes nothing, so this can be called
    // repeatedly.
    std::vector<nlohmann::ordered_json> out;
    for (const auto& e : Services::Analytics::AnalyticsPlatform::Outbox()->Peek(100))
      out.push_back(nlohmann::ordered_json::parse(e.Json));
    return out;
  }
};

TEST_F(LevelStatsTest, ALevelSendsItsTwelveParametersInOrder) {
  LevelStatsHelper helper;
  // The bus spells this type "StandartArrow" while the sent parameters say "StandardArrow", so
  // parameter names cannot be made by joining a prefix to the type.
  for (int i = 0; i < 3; ++i) Shoot("StandartArrow");
  Shoot("FireArrow");
  Shoot("FireArrow");
  Hit("StandartArrow", true, false);
  // A head shot counts as a hit as well: the two hits give hitsStandardArrow 2 and
  // headshotStandardArrow 1.
  Hit("StandartArrow", true, true);
  // 1250.5 has an exact float value, so it still equals the double in the expected list.
  helper.SendStats(4, 1250.5f, true);

  const auto events = Outbox();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["name"], "LevelStats");
  using P = std::pair<std::string, nlohmann::json>;
  // Arrow types that were never used are sent as 0, not left out. Success must be the number 1,
  // since a JSON true does not compare equal to it.
  const std::vector<P> expected{
      {"levelNumber", 4},           {"score", 1250.5},         {"isSuccesful", 1},
      {"usedStandardArrow", 3},     {"usedHeavyArrow", 0},     {"usedFireArrow", 2},
      {"hitsStandardArrow", 2},     {"hitsHeavyArrow", 0},     {"hitsFireArrow", 0},
      {"headshotStandardArrow", 1}, {"headshotHeavyArrow", 0}, {"headshotFireArrow", 0},
  };
  EXPECT_EQ(Sent(events[0]), expected);
}

TEST_F(LevelStatsTest, MissesRemovalsAndEnemyArrowsCountNothing) {
  LevelStatsHelper helper;
  Hit("HeavyArrow", false, true);
  Hit("HeavyArrow", false, false);
  // at() throws for a missing key, so the entry has to be there with 0 even though nothing has hit
  // yet.
  EXPECT_EQ(helper.Stats().Hits.at("HeavyArrow"), 0);
  EXPECT_EQ(helper.Stats().Headshots.at("HeavyArrow"), 0);
  Hit("HeavyArrow", true, true);
  EXPECT_EQ(helper.Stats().Hits.at("HeavyArrow"), 1);
  EXPECT_EQ(helper.Stats().Headshots.at("HeavyArrow"), 1);
}

TEST_F(LevelStatsTest, OtherArrowTypesAreCountedButNotSent) {
  LevelStatsHelper helper;
  Shoot("TrainingArrow");
  Shoot("TrainingArrow");
  Hit("TrainingArrow", true, true);
  EXPECT_EQ(helper.Stats().UsedArrows.at("TrainingArrow"), 2);
  EXPECT_EQ(helper.Stats().Headshots.at("TrainingArrow"), 1);
  // Level 0, score 0 and a failed level: any other value in the event could only come from the
  // training arrows.
  helper.SendStats(0, 0.0f, false);
  const auto sent = Sent(Outbox().at(0));
  EXPECT_EQ(sent.size(), 12u);
  // Level and score are skipped as they are not counts; the success flag stays in the loop and
  // must be 0 for a failed level.
  for (const auto& [name, value] : sent)
    if (name != "levelNumber" && name != "score") {
      EXPECT_EQ(value, 0) << name;
    }
}

TEST_F(LevelStatsTest, AddStatCreatesOrAdds) {
  std::map<std::string, int> counts;
  // A missing key starts from nothing, so the first call stores 2 and the second makes it 2 + 3 =
  // 5.
  LevelStatsHelper::AddStat(counts, "FireArrow", 2);
  LevelStatsHelper::AddStat(counts, "FireArrow", 3);
  LevelStatsHelper::AddStat(counts, "HeavyArrow", 1);
  EXPECT_EQ(counts, (std::map<std::string, int>{{"FireArrow", 5}, {"HeavyArrow", 1}}));
}

TEST_F(LevelStatsTest, ALevelEndingTwiceSendsTheTotalsOfBothAttempts) {
  LevelStatsHelper helper;
  Shoot("HeavyArrow");
  helper.SendStats(2, 10.0f, false);
  Shoot("HeavyArrow");
  Shoot("HeavyArrow");
  // Sending does not reset the counts: one arrow before the first send and two after it make 3
  // here, while the first event keeps its 1.
  helper.SendStats(2, 30.0f, true);
  const auto events = Outbox();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["parameters"]["isSuccesful"], 0);
  EXPECT_EQ(events[0]["parameters"]["usedHeavyArrow"], 1);
  EXPECT_EQ(events[1]["parameters"]["isSuccesful"], 1);
  EXPECT_EQ(events[1]["parameters"]["usedHeavyArrow"], 3);
}

TEST_F(LevelStatsTest, AClearedBusStopsTheCounting) {
  LevelStatsHelper helper;
  Shoot("StandartArrow");
  // Clearing drops the helper's subscription, so the second shot reaches nobody and the count
  // stays at 1 instead of 2.
  Game::Core::MessageBus::Clear();
  Shoot("StandartArrow");
  EXPECT_EQ(helper.Stats().UsedArrows.at("StandartArrow"), 1);
}

TEST_F(LevelStatsTest, TheScenarioMakesAHelperThroughItsHook) {
  auto sender = Game::Scenario::ScenarioHooks::CreateStatsSender();
  // The hook returns the sender by its interface; the cast shows that the real helper is behind it
  // and not some other sender.
  ASSERT_NE(dynamic_cast<LevelStatsHelper*>(sender.get()), nullptr);
  Shoot("FireArrow");
  sender->SendStats(1, 5.0f, true);
  EXPECT_EQ(Outbox().at(0)["parameters"]["usedFireArrow"], 1);
}

TEST_F(LevelStatsTest, StatisticsSentBeforeThePlatformIsReadyWaitForIt) {
  using Services::Analytics::AnalyticsPlatform;
  // Takes down the app that SetUp() made, so the platform is neither ready nor known to have
  // failed. In that state an event is held, and no file is written.
  AnalyticsPlatform::Shutdown();
  LevelStatsHelper helper;
  Shoot("HeavyArrow");
  helper.SendStats(0, 1.0f, true);
  EXPECT_FALSE(std::filesystem::exists(DataDir / Services::Analytics::AnalyticsOutbox::FileName));
  // Creating the app moves the held event to the outbox, with the counts it had when it was sent.
  ASSERT_TRUE(AnalyticsPlatform::CreateDefaultApp());
  const auto events = Outbox();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["parameters"]["usedHeavyArrow"], 1);
}

TEST_F(LevelStatsTest, AFailedDependencyCheckMeansNoStatistics) {
  using Services::Analytics::AnalyticsPlatform;
  using Services::Analytics::DependencyStatus;
  AnalyticsPlatform::Shutdown();
  LevelStatsHelper helper;
  helper.SendStats(0, 1.0f, true); // waits for the platform
  AnalyticsPlatform::ForceDependencyStatus(DependencyStatus::UnavailableOther);
  // Starts at a value the forced check cannot give, so any change shows that the answer has come.
  // The callback writes to this local by reference, so the wait must finish before the test
  // returns.
  DependencyStatus answer = DependencyStatus::Available;
  AnalyticsPlatform::CheckDependenciesAsync([&](DependencyStatus status) { answer = status; });
  StepFramesUntil([&] { return answer != DependencyStatus::Available; });
  ASSERT_EQ(answer, DependencyStatus::UnavailableOther);
  EXPECT_TRUE(Log.ContainsPart("1 early event(s) dropped"));
  // After the failure an event is no longer held as the first one was, but dropped at once, so
  // neither of the two reaches the disk.
  helper.SendStats(0, 2.0f, false);
  EXPECT_TRUE(Log.ContainsPart("\"LevelStats\" is not recorded"));
  EXPECT_FALSE(std::filesystem::exists(DataDir / Services::Analytics::AnalyticsOutbox::FileName));
}

} // namespace
} // namespace PlatformTest
