#pragma once
// Crash reporting, once the analytics platform is ready: every report a crashed run left in the
// data directory is logged and queued as a "CrashReport" event, then moved out of the way. The
// handler that writes the reports is installed by the program at its very start.
#include "game/core/Singleton.h"

#include <string>

namespace Services::Analytics {

class CrashReportingManager : public Game::Core::Singleton<CrashReportingManager> {
public:
  static constexpr const char* QualifiedName = "Services.Analytics.CrashReportingManager";
  static constexpr const char* CrashReportEvent = "CrashReport";
  // The longest report text an event carries (the end, with the stack, is cut first).
  static constexpr size_t MaxReportText = 16000;

  void Init();
  bool IsInitialised() const { return _initialised; }
  int ReportsQueued() const { return _queued; }

  // The folder the handler writes to, in the data directory.
  static std::string ReportDirectory();

private:
  bool _initialised = false;
  int _queued = 0;
};

} // namespace Services::Analytics
