// The analytics outbox on disk: events kept in order, the cap, damaged and torn lines set aside,
// removal of delivered events, and no loss when the process is killed while appending.
#include "PlatformTestSupport.h"

#include "game/platform/AnalyticsOutbox.h"

#include <csignal>
#include <sys/wait.h>

namespace PlatformTest {
namespace {

using Services::Analytics::AnalyticsOutbox;

nlohmann::ordered_json Event(int index) {
  nlohmann::ordered_json e;
  e["id"] = "event-" + std::to_string(index);
  e["name"] = "Test";
  e["parameters"] = {{"index", index}};
  return e;
}

std::vector<int> Indices(const std::vector<Services::Analytics::OutboxEvent>& events) {
  std::vector<int> out;
  for (const auto& e : events) out.push_back(nlohmann::json::parse(e.Json)["parameters"]["index"].get<int>());
  return out;
}

class AnalyticsOutboxTest : public PlatformFixture {};

TEST_F(AnalyticsOutboxTest, EventsComeBackInTheOrderTheyWereStored) {
  AnalyticsOutbox outbox(DataDir.string());
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(outbox.Append(Event(i)));
  EXPECT_EQ(outbox.Count(), 5u);
  EXPECT_EQ(Indices(outbox.Peek(3)), (std::vector<int>{0, 1, 2}));
  // Another outbox on the same folder (the next run) reads the same events.
  AnalyticsOutbox next(DataDir.string());
  EXPECT_EQ(Indices(next.Peek(100)), (std::vector<int>{0, 1, 2, 3, 4}));
  EXPECT_EQ(next.Peek(1)[0].Id, "event-0");
}

TEST_F(AnalyticsOutboxTest, DeliveredEventsAreRemovedAndTheRestKept) {
  AnalyticsOutbox outbox(DataDir.string());
  for (int i = 0; i < 4; ++i) outbox.Append(Event(i));
  ASSERT_TRUE(outbox.Remove({"event-1", "event-3", "no-such-event"}));
  EXPECT_EQ(Indices(outbox.Peek(10)), (std::vector<int>{0, 2}));
  EXPECT_EQ(outbox.Count(), 2u);
  EXPECT_FALSE(std::filesystem::exists(outbox.File() + ".tmp"));
}

TEST_F(AnalyticsOutboxTest, AFullOutboxDropsTheOldestFirst) {
  AnalyticsOutbox outbox(DataDir.string(), 3);
  for (int i = 0; i < 5; ++i) ASSERT_TRUE(outbox.Append(Event(i)));
  EXPECT_EQ(Indices(outbox.Peek(10)), (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 2);
}

TEST_F(AnalyticsOutboxTest, AFullOutboxMakesRoomATenthAtATime) {
  AnalyticsOutbox outbox(DataDir.string(), 20);
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(outbox.Append(Event(i)));
  const std::vector<int> kept = Indices(outbox.Peek(100));
  ASSERT_FALSE(kept.empty());
  EXPECT_LE(kept.size(), 20u);
  EXPECT_GE(kept.size(), 18u);
  // The newest, in order, with nothing missing among them.
  EXPECT_EQ(kept.back(), 59);
  for (size_t i = 1; i < kept.size(); ++i) EXPECT_EQ(kept[i], kept[i - 1] + 1);
  // Room is made once per two events dropped, not on every append once full.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 20);
}

TEST_F(AnalyticsOutboxTest, DamagedLinesAreSetAsideAndSkipped) {
  AnalyticsOutbox first(DataDir.string());
  first.Append(Event(0));
  const std::string file = first.File();
  {
    std::ofstream out(file, std::ios::app);
    out << "{not json\n"
        << "[1, 2, 3]\n"
        << R"({"name": "NoId"})"
        << "\n";
  }
  first.Append(Event(1));

  AnalyticsOutbox outbox(DataDir.string());
  EXPECT_EQ(Indices(outbox.Peek(10)), (std::vector<int>{0, 1}));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  const std::string aside = ReadFile(outbox.DamagedFile());
  EXPECT_NE(aside.find("{not json"), std::string::npos);
  EXPECT_NE(aside.find("NoId"), std::string::npos);
  // The outbox itself no longer holds them, so they are reported once.
  EXPECT_EQ(ReadFile(file).find("not json"), std::string::npos);
  outbox.Peek(10);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(AnalyticsOutboxTest, ALineCutShortByAKilledRunDoesNotSpoilTheNextEvent) {
  {
    AnalyticsOutbox outbox(DataDir.string());
    outbox.Append(Event(0));
  }
  std::ofstream(DataDir / AnalyticsOutbox::FileName, std::ios::app) << R"({"id":"event-1","name":"Te)";
  AnalyticsOutbox outbox(DataDir.string());
  ASSERT_TRUE(outbox.Append(Event(2)));
  EXPECT_EQ(Indices(outbox.Peek(10)), (std::vector<int>{0, 2}));
}

TEST_F(AnalyticsOutboxTest, AnUnwritableFolderFailsTheAppendWithAnError) {
  AnalyticsOutbox outbox((DataDir / "missing" / "deeper").string());
  std::filesystem::create_directories(DataDir / "missing");
  // A file where the folder should be.
  std::ofstream(DataDir / "missing" / "deeper") << "x";
  EXPECT_FALSE(outbox.Append(Event(0)));
  EXPECT_GE(Log.Count(Engine::LogLevel::Error), 1);
}

TEST_F(AnalyticsOutboxTest, KillingTheProcessWhileAppendingLosesNothingWritten) {
  int pipeFds[2];
  ASSERT_EQ(::pipe(pipeFds), 0);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    ::close(pipeFds[0]);
    AnalyticsOutbox outbox(DataDir.string(), 100000);
    for (int i = 0;; ++i) {
      if (!outbox.Append(Event(i))) ::_exit(3);
      // Told only after the append returned: everything acknowledged must survive the kill.
      if (::write(pipeFds[1], &i, sizeof i) != sizeof i) ::_exit(4);
    }
  }
  ::close(pipeFds[1]);
  int acknowledged = -1, value = 0;
  while (acknowledged < 300 && ::read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
  ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  while (::read(pipeFds[0], &value, sizeof value) == sizeof value) acknowledged = value;
  ::close(pipeFds[0]);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(acknowledged, 300);

  AnalyticsOutbox outbox(DataDir.string(), 100000);
  const std::vector<int> indices = Indices(outbox.Peek(1000000));
  ASSERT_GE(indices.size(), static_cast<size_t>(acknowledged + 1));
  for (int i = 0; i <= acknowledged; ++i) ASSERT_EQ(indices[i], i);
}

} // namespace
} // namespace PlatformTest
