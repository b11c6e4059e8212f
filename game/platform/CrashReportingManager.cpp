/*
 * Turns the crash reports found on disk into analytics events, once per manager. Init reads each
 * pending file, picks the header values out of its text, sends them with the report through the
 * analytics manager and then moves the file to a "sent" folder. A report that cannot be handed
 * over yet keeps its file.
 */
#include "game/platform/CrashReportingManager.h"

#include "game/platform/AnalyticsManager.h"
#include "game/platform/AnalyticsPlatform.h"

#include "engine/assets/Reflect.h"
#include "engine/core/CrashHandler.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <filesystem>
#include <fstream>
#include <sstream>

QUIVER_TYPE(Services::Analytics::CrashReportingManager, "Services.Analytics.CrashReportingManager") {
  type.Base<Engine::Behaviour>();
}

namespace Services::Analytics {

namespace {
// "key: value" from the report's header lines.
std::string HeaderValue(const std::string& text, const std::string& key) {
  // Stops at the log marker so that a log line shaped like a header cannot match. For the key
  // "scene", the line "scene: Forest" is cut after 5 + 2 characters and gives "Forest"; a missing
  // key gives an empty string.
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line) && line != "--- log ---")
    if (line.rfind(key + ": ", 0) == 0) return line.substr(key.size() + 2);
  return {};
}
} // namespace

std::string CrashReportingManager::ReportDirectory() {
  return (std::filesystem::path(Engine::Paths::PersistentDataPath()) / Engine::CrashHandler::FolderName)
      .string();
}

void CrashReportingManager::Init() {
  if (_initialised) return;
  // Set before the loop, so a second call does nothing even if reports were left on disk.
  _initialised = true;
  const std::string directory = ReportDirectory();
  for (const std::string& file : Engine::CrashHandler::PendingReports(directory)) {
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string reason = HeaderValue(text, "reason");
    Engine::Log::Warning("The last run crashed ({}); its report {} is queued for sending",
                         reason.empty() ? "no reason given" : reason,
                         std::filesystem::path(file).filename().string());
    if (text.size() > MaxReportText) text.resize(MaxReportText);
    AnalyticsParameters parameters{{"reason", reason},
                                   {"version", HeaderValue(text, "version")},
                                   {"scene", HeaderValue(text, "scene")},
                                   {"time", HeaderValue(text, "time")},
                                   {"report", text}};
    auto* analytics = AnalyticsManager::Instance();
    // Before the app exists the platform holds events only in memory, so the file is kept as the
    // lasting copy.
    if (!analytics || !analytics->Manager || !AnalyticsPlatform::IsAppCreated()) {
      Engine::Log::Warning("Crash report {} stays on disk: analytics is not ready", file);
      continue;
    }
    analytics->Manager->SendCustomEvent(CrashReportEvent, parameters);
    // Queued: the outbox has it now, so the file goes (into "sent", for whoever looks later).
    std::error_code error;
    const std::filesystem::path sent = std::filesystem::path(directory) / "sent";
    std::filesystem::create_directories(sent, error);
    std::filesystem::rename(file, sent / std::filesystem::path(file).filename(), error);
    // If the move fails the file is deleted instead; left in place, it could be queued again by
    // the next run.
    if (error) std::filesystem::remove(file, error);
    ++_queued;
  }
}

} // namespace Services::Analytics
