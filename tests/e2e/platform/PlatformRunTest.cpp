// The quiver program itself, run headless in a temporary data directory: a level's statistics
// reach a collector on 127.0.0.1 (at once, or on the next run that has its address), and a
// forced crash is reported by the next start.
#include "game/platform/TestCollector.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

namespace PlatformTest {
namespace {

// Each test starts the built program as a child process through Run and judges it by its exit code
// or signal, its output and its analytics events. Events turn up in two places: the outbox file in
// the data directory, and the collector that lives in the test's own process. The data directory
// is made once per test, so consecutive runs share it and a later run finds what an earlier one
// left. Run blocks until the child has ended, so a collector must exist, with its mode set, before
// Run is called.
struct RunResult {
  int ExitCode = -1;
  int Signal = 0;
  std::string Output; // standard output and standard error
};

class PlatformRunTest : public ::testing::Test {
protected:
  void SetUp() override {
    char pattern[] = "/tmp/quiver-run-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    Dir = pattern;
    // On Linux this link names the running test binary, so the program is looked for beside it,
    // whatever the working directory is.
    Program = (std::filesystem::read_symlink("/proc/self/exe").parent_path() / "quiver").string();
    ASSERT_TRUE(std::filesystem::exists(Program)) << Program;
  }
  void TearDown() override {
    // With an error code remove_all reports a failed removal there instead of throwing out of the
    // teardown.
    std::error_code ignored;
    std::filesystem::remove_all(Dir, ignored);
  }

  RunResult Run(std::vector<std::string> args) {
    args.insert(args.begin(),
                {Program, "--headless", "--data-dir", (Dir / "data").string(), "--fixed-dt", "0.02"});
    const std::string log = (Dir / "run.log").string();
    RunResult result;
    const pid_t child = ::fork();
    if (child == 0) {
      // Mode "w" empties the log, so a second run in the same test reads only its own output.
      std::FILE* out = std::freopen(log.c_str(), "w", stdout);
      // Standard error becomes a duplicate of the redirected standard output, so both share one
      // file offset and do not overwrite each other. The child leaves with _exit, which skips the
      // exit handlers and buffered output it inherited from the test process.
      if (!out || ::dup2(::fileno(stdout), 2) < 0) ::_exit(125);
      std::vector<char*> argv;
      for (auto& a : args) argv.push_back(a.data());
      // execv needs a null pointer at the end. The pointers before it point into args, which must
      // not change until the call.
      argv.push_back(nullptr);
      ::execv(Program.c_str(), argv.data());
      ::_exit(126);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // Just one of the two fields is filled: a normal exit leaves Signal at 0, a death by signal
    // leaves ExitCode at -1.
    if (WIFEXITED(status)) result.ExitCode = WEXITSTATUS(status);
    if (WIFSIGNALED(status)) result.Signal = WTERMSIG(status);
    std::ifstream in(log);
    result.Output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return result;
  }

  std::vector<nlohmann::json> Outbox() const {
    std::vector<nlohmann::json> events;
    // A file that does not exist gives an empty list, so an empty outbox means either that
    // everything was sent or that nothing was ever written.
    std::ifstream in(Dir / "data" / "AnalyticsOutbox.jsonl");
    std::string line;
    while (std::getline(in, line))
      if (!line.empty()) events.push_back(nlohmann::json::parse(line));
    return events;
  }

  static void ExpectTwelveParameters(const nlohmann::json& event) {
    // ASSERT returns from this helper only; the calling test goes on after it.
    ASSERT_EQ(event["name"], "LevelStats");
    const auto& p = event["parameters"];
    EXPECT_EQ(p.size(), 12u);
    EXPECT_EQ(p["isSuccesful"], 1);
    EXPECT_EQ(p["usedStandardArrow"], 3);
    EXPECT_EQ(p["usedFireArrow"], 2);
    EXPECT_EQ(p["usedHeavyArrow"], 0);
    EXPECT_EQ(p["hitsStandardArrow"], 2);
    EXPECT_EQ(p["headshotStandardArrow"], 1);
    EXPECT_EQ(p["hitsFireArrow"], 0);
  }

  std::filesystem::path Dir;
  std::string Program;
};

TEST_F(PlatformRunTest, WithoutASceneTheGameBootsIntoTheMainMenu) {
  const RunResult run = Run({"--frames", "120"});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("Opened scene \"Boot\""), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("boot_completed=1"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("scene=MainMenu"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("Analytics platform is initialised"), std::string::npos) << run.Output;
}

TEST_F(PlatformRunTest, ALevelThatEndsDeliversItsStatisticsToTheCollector) {
  TestCollector collector;
  const RunResult run =
      Run({"--scene", "AnalyticsSandbox", "--frames", "250", "--analytics-url", collector.Url()});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("scenario=Successful"), std::string::npos) << run.Output;
  EXPECT_NE(run.Output.find("analytics_delivered=1"), std::string::npos) << run.Output;
  const auto events = collector.AcceptedEvents();
  ASSERT_EQ(events.size(), 1u) << run.Output;
  ExpectTwelveParameters(events[0]);
  EXPECT_EQ(events[0]["level"], "AnalyticsSandbox");
  // A delivered event must also leave the outbox, or the next run would send it again.
  EXPECT_TRUE(Outbox().empty());
}

TEST_F(PlatformRunTest, WithoutAnAddressTheEventWaitsForTheNextRunThatHasOne) {
  const RunResult offline = Run({"--scene", "AnalyticsSandbox", "--frames", "250"});
  ASSERT_EQ(offline.ExitCode, 0) << offline.Output;
  auto waiting = Outbox();
  ASSERT_EQ(waiting.size(), 1u) << offline.Output;
  ExpectTwelveParameters(waiting[0]);

  TestCollector collector;
  // This run plays another scene, and the id compared below shows that the one accepted event is
  // the stored one and not a new one.
  const RunResult online = Run({"--scene", "Sandbox", "--frames", "30", "--analytics-url", collector.Url()});
  ASSERT_EQ(online.ExitCode, 0) << online.Output;
  const auto events = collector.AcceptedEvents();
  ASSERT_EQ(events.size(), 1u) << online.Output;
  EXPECT_EQ(events[0]["id"], waiting[0]["id"]);
  EXPECT_TRUE(Outbox().empty());
}

TEST_F(PlatformRunTest, ARefusingCollectorKeepsTheEventForLater) {
  TestCollector collector;
  collector.SetMode(TestCollector::Mode::Refuse);
  const RunResult run =
      Run({"--scene", "AnalyticsSandbox", "--frames", "250", "--analytics-url", collector.Url()});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  // Without this check the test would also pass if the program had never tried to send.
  EXPECT_GE(collector.Requests(), 1);
  EXPECT_EQ(Outbox().size(), 1u);
}

TEST_F(PlatformRunTest, AForcedCrashIsReportedByTheNextStart) {
  for (const char* kind : {"signal", "exception"}) {
    const RunResult crash = Run({"--scene", "Sandbox", "--frames", "30", "--crash-test", kind});
    // Both kinds must end the process by a signal; an uncaught exception gets there through
    // std::terminate and abort.
    EXPECT_NE(crash.Signal, 0) << kind << crash.Output;
    const RunResult next = Run({"--scene", "Sandbox", "--frames", "30"});
    ASSERT_EQ(next.ExitCode, 0) << next.Output;
    EXPECT_NE(next.Output.find("The last run crashed"), std::string::npos) << kind << next.Output;
  }
  // No run here has an address, so both reports pile up in the outbox in the order of the loop:
  // signal first, exception second.
  const auto events = Outbox();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0]["name"], "CrashReport");
  EXPECT_NE(events[0]["parameters"]["reason"].get<std::string>().find("SIGSEGV"), std::string::npos);
  EXPECT_EQ(events[0]["parameters"]["scene"], "Sandbox");
  EXPECT_NE(events[1]["parameters"]["reason"].get<std::string>().find("uncaught exception: crash test"),
            std::string::npos);
}

TEST_F(PlatformRunTest, AFailingDependencyCheckStillPlaysTheLevelWithoutStatistics) {
  TestCollector collector;
  const RunResult run = Run({"--scene", "AnalyticsSandbox", "--frames", "250", "--analytics-check-fail",
                             "--analytics-url", collector.Url()});
  ASSERT_EQ(run.ExitCode, 0) << run.Output;
  EXPECT_NE(run.Output.find("scenario=Successful"), std::string::npos);
  EXPECT_NE(run.Output.find("Could not resolve all analytics dependencies"), std::string::npos);
  // The address was given, yet the event is neither sent nor kept for later.
  EXPECT_EQ(collector.Requests(), 0);
  EXPECT_TRUE(Outbox().empty());
}

} // namespace
} // namespace PlatformTest
