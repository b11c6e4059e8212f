#pragma once
// Writes a crash report when the program dies of a fatal signal (segmentation fault, abort,
// illegal instruction, bus error, floating-point trap) or an uncaught exception: the stack trace
// (backward-cpp), the version, the context the game set (the scene) and the last log lines. The
// report lands in a folder of the data directory, where the next start finds it. It is written
// from the handler with ordinary library calls, as backward-cpp's own handler does: a crash that
// wrecked the heap may lose its stack part, but what was written before stays (the report is
// renamed into place even when writing it faults).
#include <string>
#include <vector>

namespace Engine {

class CrashHandler {
public:
  static constexpr const char* FolderName = "CrashReports";

  // Installs the handlers; reports go to `directory` (created when needed).
  static void Install(const std::string& directory);
  static void Uninstall();
  static bool IsInstalled();
  static const std::string& Directory();

  // A line of context for the report ("scene" -> "Level1"); the last value of a key wins.
  static void SetContext(const std::string& key, const std::string& value);

  // Writes a report for `reason` now; returns its file, or empty when it could not be written.
  // The handlers call this; tools and tests may too.
  static std::string WriteReport(const std::string& reason);

  // Report files waiting in a directory, oldest first.
  static std::vector<std::string> PendingReports(const std::string& directory);
};

} // namespace Engine
