// The uploader against a collector on 127.0.0.1 that the test runs: delivery in batches, events
// kept through refusals, garbage and silence with growing pauses, and nothing lost across runs. The
// uploader's two forms face the same collector: from a thread of its own (the desktop's), and
// asynchronous with its answers taken on the main thread (the browser's, here on the desktop's
// asynchronous requests), which the waits below pump as frames would.
#include "PlatformTestSupport.h"
#include "TestCollector.h"

#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/platform/AnalyticsUploader.h"

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <fstream>

namespace PlatformTest {
namespace {

using Services::Analytics::AnalyticsOutbox;
using Services::Analytics::AnalyticsUploader;
using Mode = TestCollector::Mode;

nlohmann::ordered_json Event(int index) {
  nlohmann::ordered_json e;
  e["id"] = AnalyticsOutbox::NewId();
  e["name"] = "Test";
  e["parameters"] = {{"index", index}};
  return e;
}

class AnalyticsUploadTest : public PlatformFixture {
protected:
  AnalyticsUploader::Options Options(double firstRetry = 0.05) const {
    AnalyticsUploader::Options options;
    options.Url = Collector.Url();
    options.BatchSize = 4;
    options.FirstRetrySeconds = firstRetry;
    options.MaxRetrySeconds = 0.4;
    options.TimeoutSeconds = 0.5;
    options.Threaded = Threaded();
    return options;
  }
  virtual bool Threaded() const { return true; }

  // Waits as a frame loop would: what was posted to the main thread runs between the looks.
  template <class Predicate> static bool WaitFor(Predicate predicate, double seconds = 10.0) {
    return TestCollector::WaitFor(
        [&] {
          Engine::MainThread::RunPosted();
          return predicate();
        },
        seconds);
  }
  static void PumpFor(double seconds) {
    WaitFor([] { return false; }, seconds);
  }

  std::vector<int> AcceptedIndices() const {
    std::vector<int> out;
    for (const auto& e : Collector.AcceptedEvents()) out.push_back(e["parameters"]["index"].get<int>());
    return out;
  }

  TestCollector Collector;
};

class UploaderForms : public AnalyticsUploadTest, public ::testing::WithParamInterface<bool> {
protected:
  bool Threaded() const override { return GetParam(); }
  void TearDown() override {
    // No answer of an asynchronous request outlives its test.
    WaitFor([] { return Engine::HttpClient::InFlight() == 0; });
    AnalyticsUploadTest::TearDown();
  }
};
INSTANTIATE_TEST_SUITE_P(Forms, UploaderForms, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "Thread" : "Async";
                         });

TEST_P(UploaderForms, EverythingWaitingIsDeliveredInBatchesAndLeavesTheOutbox) {
  AnalyticsOutbox outbox(DataDir.string());
  for (int i = 0; i < 10; ++i) outbox.Append(Event(i));
  AnalyticsUploader uploader(outbox, Options());
  ASSERT_TRUE(WaitFor([&] { return outbox.Count() == 0; }));
  EXPECT_EQ(AcceptedIndices(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(Collector.Requests(), 3); // 4 + 4 + 2
  EXPECT_EQ(uploader.Delivered(), 10);
  // A new event later is sent when the uploader is woken.
  outbox.Append(Event(10));
  uploader.Wake();
  ASSERT_TRUE(WaitFor([&] { return outbox.Count() == 0; }));
  EXPECT_EQ(AcceptedIndices().back(), 10);
}

// Each way a collector can fail keeps the events and retries with growing pauses.
TEST_P(UploaderForms, FailuresKeepTheEventsAndBackOff) {
  for (Mode failure : {Mode::Refuse, Mode::Garbage, Mode::Silent}) {
    const int mode = static_cast<int>(failure);
    AnalyticsOutbox outbox(DataDir.string());
    outbox.Append(Event(0));
    outbox.Append(Event(1));
    Collector.SetMode(failure);
    const int before = Collector.Requests();
    {
      AnalyticsUploader uploader(outbox, Options());
      PumpFor(1.2);
      EXPECT_EQ(outbox.Count(), 2u) << mode;
      EXPECT_EQ(uploader.Delivered(), 0) << mode;
      // Pauses of 0.05, 0.1, 0.2, 0.4, 0.4 ... s (plus the time each try takes) allow a handful
      // of tries in 1.2 s, never a storm.
      EXPECT_GE(uploader.Attempts(), 2) << mode;
      EXPECT_LE(uploader.Attempts(), 7) << mode;
      EXPECT_GT(uploader.CurrentRetrySeconds(), 0.05) << mode;
      // The collector comes back: the next try delivers.
      Collector.SetMode(Mode::Accept);
      EXPECT_TRUE(WaitFor([&] { return outbox.Count() == 0; }, 5.0)) << mode;
    }
    EXPECT_GT(Collector.Requests(), before) << mode;
  }
  // One warning per failure streak, not one per try.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 3);
}

TEST_P(UploaderForms, ARunWithoutACollectorLosesNothing) {
  {
    // First run: no address; the events stay on disk.
    AnalyticsOutbox outbox(DataDir.string());
    for (int i = 0; i < 3; ++i) outbox.Append(Event(i));
  }
  {
    // Second run: the collector is down; still nothing is lost.
    Collector.SetMode(Mode::Refuse);
    AnalyticsOutbox outbox(DataDir.string());
    AnalyticsUploader uploader(outbox, Options());
    ASSERT_TRUE(WaitFor([&] { return uploader.Attempts() >= 1; }));
  }
  // Third run: it is up, and gets all three.
  Collector.SetMode(Mode::Accept);
  AnalyticsOutbox outbox(DataDir.string());
  AnalyticsUploader uploader(outbox, Options());
  ASSERT_TRUE(WaitFor([&] { return outbox.Count() == 0; }));
  EXPECT_EQ(AcceptedIndices(), (std::vector<int>{0, 1, 2}));
}

TEST_P(UploaderForms, StoppingDuringAHangingRequestDoesNotWaitForItsTimeOut) {
  Collector.SetMode(Mode::Silent);
  AnalyticsOutbox outbox(DataDir.string());
  outbox.Append(Event(0));
  auto options = Options();
  options.TimeoutSeconds = 30.0;
  auto uploader = std::make_unique<AnalyticsUploader>(outbox, options);
  ASSERT_TRUE(WaitFor([&] { return Collector.Requests() >= 1; }));
  const auto start = std::chrono::steady_clock::now();
  uploader.reset();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  EXPECT_EQ(outbox.Count(), 1u);
}

TEST_F(AnalyticsUploadTest, ThePlatformRecordsEventsWithNameTimeLevelAndParameters) {
  using Services::Analytics::AnalyticsPlatform;
  AnalyticsPlatform::Settings settings;
  settings.CollectorUrl = Collector.Url();
  AnalyticsPlatform::Configure(settings);
  LoadSceneFromJson("Level7", R"({"objects": []})");
  // An event before the app exists waits for it.
  AnalyticsPlatform::LogEvent("Early", {{"a", 1}});
  EXPECT_EQ(Collector.Requests(), 0);
  ASSERT_TRUE(AnalyticsPlatform::CreateDefaultApp());
  AnalyticsPlatform::LogEvent("Custom", {{"count", 3}, {"ratio", 0.5}, {"label", std::string("x")}});
  ASSERT_TRUE(WaitFor([&] { return Collector.AcceptedEvents().size() == 2; }));
  EXPECT_EQ(Collector.AcceptedEvents()[0]["name"], "Early");
  const nlohmann::json e = Collector.AcceptedEvents()[1];
  EXPECT_EQ(e["name"], "Custom");
  EXPECT_EQ(e["level"], "Level7");
  EXPECT_EQ(e["time"].get<std::string>().size(), std::string("2026-12-24T14:00:00.000Z").size());
  EXPECT_EQ(e["parameters"]["count"], 3);
  EXPECT_EQ(e["parameters"]["ratio"], 0.5);
  EXPECT_EQ(e["parameters"]["label"], "x");
  EXPECT_EQ(e["id"].get<std::string>().size(), 32u);
  AnalyticsPlatform::Shutdown();
}

TEST_F(AnalyticsUploadTest, SettingsComeFromTheDataDirectory) {
  using Services::Analytics::AnalyticsPlatform;
  EXPECT_EQ(AnalyticsPlatform::ReadSettings(DataDir.string()).CollectorUrl, "");
  std::ofstream(DataDir / AnalyticsPlatform::SettingsFileName)
      << R"({"CollectorUrl": "https://collector.test/events", "OutboxCap": 25})";
  auto settings = AnalyticsPlatform::ReadSettings(DataDir.string());
  EXPECT_EQ(settings.CollectorUrl, "https://collector.test/events");
  EXPECT_EQ(settings.OutboxCap, 25u);
  std::ofstream(DataDir / AnalyticsPlatform::SettingsFileName) << "{broken";
  settings = AnalyticsPlatform::ReadSettings(DataDir.string());
  EXPECT_EQ(settings.CollectorUrl, "");
  EXPECT_EQ(settings.OutboxCap, 1000u);
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
}

} // namespace
} // namespace PlatformTest

namespace PlatformTest {
namespace {

class CollectorRefusalTest : public AnalyticsUploadTest {};

// One event the collector refuses for good (a 400) no longer holds back its batch: the batch is
// split until that event is found, it is set aside once, and every other event is delivered.
TEST_P(UploaderForms, ARefusedEventIsFoundSetAsideAndTheRestDelivered) {
  Collector.RefuseEventsNamed("Poison");
  AnalyticsOutbox outbox(DataDir.string());
  std::string poisonId;
  for (int i = 0; i < 10; ++i) {
    auto e = Event(i);
    if (i == 6) {
      e["name"] = "Poison";
      poisonId = e["id"];
    }
    outbox.Append(e);
  }
  auto options = Options();
  options.BatchSize = 10;
  AnalyticsUploader uploader(outbox, options);
  ASSERT_TRUE(WaitFor([&] { return outbox.Count() == 0; }, 60.0));
  std::vector<int> accepted = AcceptedIndices();
  std::sort(accepted.begin(), accepted.end());
  EXPECT_EQ(accepted, (std::vector<int>{0, 1, 2, 3, 4, 5, 7, 8, 9}));
  EXPECT_EQ(uploader.Rejected(), 1);
  EXPECT_EQ(uploader.Delivered(), 9);
  std::ifstream rejected(outbox.RejectedFile());
  std::string line;
  ASSERT_TRUE(std::getline(rejected, line));
  EXPECT_EQ(nlohmann::json::parse(line)["id"], poisonId);
  EXPECT_FALSE(std::getline(rejected, line)) << "set aside once";
  EXPECT_EQ(Log.Count(Engine::LogLevel::Warning), 1);
  EXPECT_TRUE(Log.ContainsPart(poisonId));
  // A search by halves, not one request per event nor a retry for ever.
  EXPECT_LE(Collector.Requests(), 12);
}

// A collector slower than the time limit is not sent the same batch again after a short pause:
// the next try waits at least three time limits.
TEST_P(UploaderForms, ACollectorSlowerThanTheTimeLimitGetsTheBatchAgainOnlyAfterALongPause) {
  Collector.SetMode(Mode::Silent);
  AnalyticsOutbox outbox(DataDir.string());
  outbox.Append(Event(0));
  auto options = Options();
  options.TimeoutSeconds = 0.3;
  options.MaxRetrySeconds = 300.0;
  AnalyticsUploader uploader(outbox, options);
  // The pause is set once the failed try has been counted: wait for it to change.
  ASSERT_TRUE(WaitFor(
      [&] { return uploader.Failures() >= 1 && uploader.CurrentRetrySeconds() != options.FirstRetrySeconds; },
      60.0));
  EXPECT_GE(uploader.CurrentRetrySeconds(), 3 * options.TimeoutSeconds);
  EXPECT_EQ(uploader.Attempts(), 1);
  EXPECT_EQ(outbox.Count(), 1u);
}

// Events are capped when they are written: a 20 MB parameter cannot reach the outbox.
TEST_F(CollectorRefusalTest, AHugeEventIsCappedWhenWritten) {
  AnalyticsOutbox outbox(DataDir.string());
  auto e = Event(0);
  e["parameters"]["log"] = std::string(20 * 1024 * 1024, 'x');
  e["parameters"]["count"] = 3;
  ASSERT_TRUE(outbox.Append(e));
  auto stored = outbox.Peek(10);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_LE(stored[0].Json.size(), AnalyticsOutbox::MaxEventBytes);
  auto json = nlohmann::json::parse(stored[0].Json);
  EXPECT_EQ(json["id"], e["id"]);
  EXPECT_EQ(json["parameters"]["count"], 3);
  EXPECT_TRUE(Log.ContainsPart("larger than 65536 bytes"));
}

} // namespace
} // namespace PlatformTest
