/*
 * Sends each line to three places: the spdlog console logger, a fixed ring of recent lines, and
 * every live LogCapture. The level filter affects the console alone. The ring and the capture list
 * each have their own mutex, and each capture guards its own lines with another.
 */
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>

#include <algorithm>
#include <array>

namespace Engine {

namespace {
// Function-local statics are built on first use, so logging works even from another file's static
// initializers.
std::mutex& CaptureMutex() {
  static std::mutex mutex;
  return mutex;
}
std::vector<LogCapture*>& Captures() {
  static std::vector<LogCapture*> captures;
  return captures;
}

// A fixed ring of the latest lines, so that a crash report can say what led up to it.
struct RecentRing {
  std::mutex Mutex;
  std::array<LogLine, Log::RecentCapacity> Lines;
  // Next is the slot to write; Count grows up to the capacity and then stays there.
  size_t Next = 0;
  size_t Count = 0;
};
RecentRing& Recent() {
  static RecentRing ring;
  return ring;
}
} // namespace

namespace {
// The log goes to standard error, so that what the program prints on standard output (the run
// summary, the settings and profile reports) stays clean for tools that read it.
spdlog::logger& Logger() {
  // The static initializer runs once even with several threads; spdlog throws if a logger name is
  // registered twice.
  static std::shared_ptr<spdlog::logger> logger = [] {
    auto l = spdlog::stderr_color_mt("quiver");
    spdlog::set_default_logger(l);
    return l;
  }();
  return *logger;
}
} // namespace

void Log::Write(LogLevel level, const std::string& text) {
  // Called for its effect: it installs the default logger that the calls below write to.
  Logger();
  switch (level) {
  // The text is passed as an argument, so braces in it are not read as format fields.
  case LogLevel::Info: spdlog::info("{}", text); break;
  case LogLevel::Warning: spdlog::warn("{}", text); break;
  case LogLevel::Error: spdlog::error("{}", text); break;
  }
  {
    RecentRing& ring = Recent();
    std::lock_guard lock(ring.Mutex);
    ring.Lines[ring.Next] = {level, text};
    ring.Next = (ring.Next + 1) % ring.Lines.size();
    ring.Count = std::min(ring.Count + 1, ring.Lines.size());
  }
  std::lock_guard lock(CaptureMutex());
  for (LogCapture* capture : Captures()) capture->Append(level, text);
}

std::vector<LogLine> Log::RecentLines() {
  RecentRing& ring = Recent();
  std::lock_guard lock(ring.Mutex);
  std::vector<LogLine> out;
  out.reserve(ring.Count);
  // Finds the oldest line. With 3 lines written, (3 + 40 - 3) % 40 = 0; with a full ring and Next
  // at 5, (5 + 40 - 40) % 40 = 5. Adding the size first keeps the unsigned subtraction from
  // wrapping.
  const size_t start = (ring.Next + ring.Lines.size() - ring.Count) % ring.Lines.size();
  for (size_t i = 0; i < ring.Count; ++i) out.push_back(ring.Lines[(start + i) % ring.Lines.size()]);
  return out;
}

// An unknown name leaves the current level as it was.
bool Log::SetLevel(const std::string& name) {
  Logger();
  if (name == "info") spdlog::set_level(spdlog::level::info);
  else if (name == "warning" || name == "warn") spdlog::set_level(spdlog::level::warn);
  else if (name == "error") spdlog::set_level(spdlog::level::err);
  else if (name == "off") spdlog::set_level(spdlog::level::off);
  else return false;
  return true;
}

LogCapture::LogCapture() {
  std::lock_guard lock(CaptureMutex());
  Captures().push_back(this);
}

LogCapture::~LogCapture() {
  // Write holds this mutex while it appends, so once the capture is removed no thread can still be
  // adding to it.
  std::lock_guard lock(CaptureMutex());
  auto& list = Captures();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void LogCapture::Append(LogLevel level, const std::string& text) {
  // Write calls this with the capture list locked, so the order is list mutex first, then this
  // one; the readers below take only this one.
  std::lock_guard lock(_mutex);
  _lines.push_back({level, text});
}

std::vector<LogLine> LogCapture::Lines() const {
  // The copy is made under the lock, so the caller can walk it while other threads keep logging.
  std::lock_guard lock(_mutex);
  return _lines;
}

bool LogCapture::Contains(const std::string& text) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.Text == text; });
}

bool LogCapture::ContainsPart(const std::string& fragment) const {
  std::lock_guard lock(_mutex);
  return std::any_of(_lines.begin(), _lines.end(),
                     [&](const LogLine& l) { return l.Text.find(fragment) != std::string::npos; });
}

int LogCapture::Count(LogLevel level) const {
  std::lock_guard lock(_mutex);
  return static_cast<int>(
      std::count_if(_lines.begin(), _lines.end(), [&](const LogLine& l) { return l.Level == level; }));
}

void LogCapture::Clear() {
  std::lock_guard lock(_mutex);
  _lines.clear();
}

} // namespace Engine
