// Crash reports (written by the handler, found and queued by the next start) and the local push
// messaging and social platform stand-ins.
#include "PlatformTestSupport.h"

#include "game/platform/AnalyticsOutbox.h"
#include "game/platform/AnalyticsPlatform.h"
#include "game/platform/CrashReportingManager.h"
#include "game/platform/MessagingManager.h"
#include "game/platform/SocialPlatform.h"

#include "engine/core/CrashHandler.h"

#include <csignal>
#include <sys/wait.h>

namespace PlatformTest {
namespace {

using Services::Analytics::CrashReportingManager;

// Reports() is the directory both sides share: the tests install the handler on it, and
// CrashReportingManager looks there for reports when it is initialised.
class CrashReportTest : public PlatformFixture {
protected:
  std::string Reports() const { return CrashReportingManager::ReportDirectory(); }
};

TEST_F(CrashReportTest, AReportHoldsVersionReasonSceneAndTheLastLogLines) {
  Engine::CrashHandler::Install(Reports());
  // Scene and log line are set before WriteReport, because the report can hold only what is known
  // when it is written.
  Engine::CrashHandler::SetContext("scene", "Level3");
  Engine::Log::Warning("the line before the crash");
  const std::string file = Engine::CrashHandler::WriteReport("signal 11 test");
  Engine::CrashHandler::Uninstall();
  ASSERT_FALSE(file.empty());
  const std::string text = ReadFile(file);
  EXPECT_NE(text.find("version: " + Engine::Application::Version()), std::string::npos);
  EXPECT_NE(text.find("reason: signal 11 test"), std::string::npos);
  EXPECT_NE(text.find("scene: Level3"), std::string::npos);
  EXPECT_NE(text.find("[warning] the line before the crash"), std::string::npos);
  EXPECT_NE(text.find("--- stack ---"), std::string::npos);
  EXPECT_NE(text.find("WriteReport"), std::string::npos) << "the stack names the functions";
}

TEST_F(CrashReportTest, AFatalSignalLeavesAReportBehind) {
  const std::string directory = Reports();
  // The signal kills the process that raises it, so a forked child does the crashing and the
  // parent stays alive to look at the result.
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    Engine::CrashHandler::Install(directory);
    Engine::CrashHandler::SetContext("scene", "Crashing");
    // If raise() ever returned, the _exit after it would end the child at once, so that it never
    // runs the parent's checks. The parent would then see a normal exit and fail on WIFSIGNALED.
    std::raise(SIGSEGV);
    ::_exit(0);
  }
  // Waiting for the child to die comes before reading the directory, since until then the report
  // could be absent or half written.
  int status = 0;
  ::waitpid(child, &status, 0);
  // This holds only if the signal itself ended the child. A handler that wrote its report and then
  // exited normally would fail here, and WTERMSIG has a meaning only when this is true.
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGSEGV) << "the process still dies of its signal";
  const auto reports = Engine::CrashHandler::PendingReports(directory);
  ASSERT_EQ(reports.size(), 1u);
  const std::string text = ReadFile(reports[0]);
  EXPECT_NE(text.find("SIGSEGV"), std::string::npos);
  EXPECT_NE(text.find("scene: Crashing"), std::string::npos);
}

TEST_F(CrashReportTest, TheNextStartLogsTheCrashAndQueuesTheReport) {
  Engine::CrashHandler::Install(Reports());
  Engine::CrashHandler::SetContext("scene", "Level1");
  ASSERT_FALSE(Engine::CrashHandler::WriteReport("uncaught exception: boom").empty());
  Engine::CrashHandler::Uninstall();

  // The analytics app has to exist before Init. Without it Init queues nothing, as
  // WithoutAnalyticsTheReportWaitsOnDisk shows.
  ASSERT_TRUE(Services::Analytics::AnalyticsPlatform::CreateDefaultApp());
  auto* manager = CrashReportingManager::Instance();
  manager->Init();
  EXPECT_EQ(manager->ReportsQueued(), 1);
  EXPECT_TRUE(Log.ContainsPart("The last run crashed (uncaught exception: boom)"));
  const auto events = Services::Analytics::AnalyticsPlatform::Outbox()->Peek(10);
  ASSERT_EQ(events.size(), 1u);
  const auto event = nlohmann::json::parse(events[0].Json);
  EXPECT_EQ(event["name"], "CrashReport");
  // Reason and scene arrive as parameters of their own, next to the full report text.
  EXPECT_EQ(event["parameters"]["reason"], "uncaught exception: boom");
  EXPECT_EQ(event["parameters"]["scene"], "Level1");
  EXPECT_NE(event["parameters"]["report"].get<std::string>().find("--- stack ---"), std::string::npos);
  // The report is not queued a second time by a later start.
  EXPECT_TRUE(Engine::CrashHandler::PendingReports(Reports()).empty());
}

TEST_F(CrashReportTest, WithoutAnalyticsTheReportWaitsOnDisk) {
  Engine::CrashHandler::Install(Reports());
  ASSERT_FALSE(Engine::CrashHandler::WriteReport("signal 6 test").empty());
  Engine::CrashHandler::Uninstall();
  // No analytics app was created, so Init has nowhere to queue the report. It leaves the file in
  // place, still listed as pending, instead of losing it.
  CrashReportingManager::Instance()->Init();
  EXPECT_EQ(CrashReportingManager::Instance()->ReportsQueued(), 0);
  EXPECT_EQ(Engine::CrashHandler::PendingReports(Reports()).size(), 1u);
}

class MessagingTest : public PlatformFixture {};

TEST_F(MessagingTest, InitRegistersHandlersThatOnlyLog) {
  using Services::Messaging::LocalMessagingService;
  // This must be false first, or the check after Init could pass on handlers left by an earlier
  // test.
  EXPECT_FALSE(LocalMessagingService::HasHandlers());
  Services::Messaging::MessagingManager::Instance()->Init();
  ASSERT_TRUE(LocalMessagingService::HasHandlers());
  // The token has a value that would be easy to find in the log, so the last check can prove that
  // only its arrival is logged. For a message the sender is logged.
  LocalMessagingService::DeliverToken("secret-token-1234");
  LocalMessagingService::DeliverMessage("news-sender");
  EXPECT_TRUE(Log.Contains("Received Registration Token"));
  EXPECT_TRUE(Log.Contains("Received a new message from: news-sender"));
  EXPECT_FALSE(Log.ContainsPart("secret-token-1234")) << "the token's value never reaches the log";
}

TEST_F(MessagingTest, SocialPlatformReportsActivationOnceInitialised) {
  using Services::Social::SocialPlatform;
  EXPECT_FALSE(SocialPlatform::IsInitialised());
  // Activation is asked for inside the callback, and no frame is stepped before the count is read,
  // so the callback has to run before Init returns.
  SocialPlatform::Init([] { SocialPlatform::ActivateApp(); });
  EXPECT_TRUE(SocialPlatform::IsInitialised());
  EXPECT_EQ(SocialPlatform::Activations(), 1);
}

} // namespace
} // namespace PlatformTest
