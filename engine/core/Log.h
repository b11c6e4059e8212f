#pragma once
// The game's log: information, warning and error lines on spdlog. Tests attach a capture to assert
// that an exact line was written.
#include <spdlog/spdlog.h>

#include <mutex>
#include <string>
#include <vector>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel Level;
  std::string Text;
};

class Log {
public:
  template <class... Args>
  static void Info(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Warning(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
  }
  template <class... Args>
  static void Error(fmt::format_string<Args...> format, Args&&... args) {
    Write(LogLevel::Error, fmt::format(format, std::forward<Args>(args)...));
  }
  static void Write(LogLevel level, const std::string& text);

  // The last lines written (at most RecentCapacity), oldest first, whatever the level filter.
  // Crash reports carry them.
  static constexpr size_t RecentCapacity = 40;
  static std::vector<LogLine> RecentLines();

  // "info", "warning" (or "warn"), "error", "off". Returns false for an unknown name.
  static bool SetLevel(const std::string& name);
};

// Records every line written while it exists (on any thread). Used by tests.
class LogCapture {
public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  bool Contains(const std::string& text) const;             // an exact line
  bool ContainsPart(const std::string& fragment) const;     // a line containing the fragment
  int Count(LogLevel level) const;
  void Clear();

  void Append(LogLevel level, const std::string& text);

private:
  mutable std::mutex _mutex;
  std::vector<LogLine> _lines;
};

} // namespace Engine
