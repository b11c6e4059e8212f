#pragma once
// The analytics platform the game reports to, on the desktop: events go to the outbox in the
// data directory at once, and, when a collector address is configured, an uploader sends them on.
// Start-up checks its dependencies off the main thread and creates its app only when they are
// there; events that come earlier wait for it, and are dropped if the check fails.
#include "game/platform/AnalyticsParameter.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Services::Analytics {

class AnalyticsOutbox;
class AnalyticsUploader;

enum class DependencyStatus {
  Available,
  UnavailableDisabled,
  UnavailableInvalid,
  UnavailableMissing,
  UnavailablePermission,
  UnavailableUpdating,
  UnavailableOther,
};

const char* DependencyStatusName(DependencyStatus status);

class AnalyticsPlatform {
public:
  // The settings file in the data directory: {"CollectorUrl": "http://...", "OutboxCap": 1000}.
  static constexpr const char* SettingsFileName = "AnalyticsSettings.json";

  struct Settings {
    std::string CollectorUrl; // empty: events stay in the outbox
    size_t OutboxCap = 1000;
    double FirstRetrySeconds = 2.0;
    double MaxRetrySeconds = 300.0;
  };

  // The settings file's values (defaults for what it lacks or when it is absent or unreadable).
  static Settings ReadSettings(const std::string& dataDirectory);
  static void Configure(Settings settings);
  static const Settings& CurrentSettings();

  static void SetLogLevelDebug();
  static bool IsDebugLogging();

  // Checks the dependencies on a thread of its own; `continuation` gets the status on the main
  // thread (at the start of a frame), whenever the check is done.
  static void CheckDependenciesAsync(std::function<void(DependencyStatus)> continuation);
  // The check's answer in tests and with --analytics-check-fail, given after `delaySeconds` (a
  // slow platform); none: really check.
  static void ForceDependencyStatus(std::optional<DependencyStatus> status, double delaySeconds = 0.0);
  // What the check finds now, on the calling thread.
  static DependencyStatus CheckDependencies();

  // Opens the outbox and, with a collector address, starts the uploader.
  static bool CreateDefaultApp();
  static bool IsAppCreated();

  // Records an event: name, parameters, time and the scene it happened in. Before the app exists
  // the event waits in memory (up to 100) for it; once the check has failed it is dropped.
  static void LogEvent(const std::string& name, const AnalyticsParameters& parameters);

  static AnalyticsOutbox* Outbox();
  static AnalyticsUploader* Uploader();

  // The end of a run: lets a pending dependency check answer (its continuation runs here, on the
  // main thread), then gives the uploader up to `seconds` to deliver what is waiting; returns at
  // once without a collector, and early when the collector fails.
  static void Flush(double seconds);

  // Stops the uploader and forgets the app (application end, engine reset).
  static void Shutdown();
};

} // namespace Services::Analytics
