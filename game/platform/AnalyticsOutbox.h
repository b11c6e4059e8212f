#pragma once
// The analytics events not yet delivered, one JSON object a line in a file of the data directory.
// Each event is appended at once with a single write, so a run that is killed loses nothing it
// had written; the file holds at most `cap` events (when full, the oldest tenth goes). Lines that do not read
// back as events are moved to a side file and skipped. Every change happens under the data
// directory's lock and delivered events leave by id, so two games sharing the directory (and the
// main thread and the uploader thread of one) never lose each other's events. An event is capped
// at `MaxEventBytes` when it is written.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace Services::Analytics {

struct OutboxEvent {
  std::string Id;
  std::string Json; // the event as stored, one JSON object
};

class AnalyticsOutbox {
public:
  static constexpr const char* FileName = "AnalyticsOutbox.jsonl";
  static constexpr const char* DamagedFileName = "AnalyticsOutbox.damaged";
  static constexpr const char* RejectedFileName = "AnalyticsOutbox.rejected";
  static constexpr size_t DefaultCap = 1000;
  // The largest event stored: longer text parameters are cut to fit, and an event that still does
  // not fit keeps its id, name, time and level with its parameters replaced by a note of its size.
  static constexpr size_t MaxEventBytes = 64 * 1024;

  AnalyticsOutbox(std::string directory, size_t cap = DefaultCap);

  // Stores an event (an object with at least "id" and "name"); false when it cannot be written.
  bool Append(const nlohmann::ordered_json& event);
  // The oldest events, at most `max`.
  std::vector<OutboxEvent> Peek(size_t max);
  // Drops the events with these ids (the ones the collector accepted).
  bool Remove(const std::set<std::string>& ids);
  // Moves the events with these ids to the side file of rejected events (ones the collector
  // refuses for good), out of the way of the others.
  bool SetAside(const std::set<std::string>& ids);
  size_t Count();

  const std::string& File() const { return _file; }
  const std::string& DamagedFile() const { return _damagedFile; }
  const std::string& RejectedFile() const { return _rejectedFile; }
  size_t Cap() const { return _cap; }

  // A fresh event id: 32 hex digits.
  static std::string NewId();

  // The event's line as stored: at most MaxEventBytes (see there).
  static std::string CappedLine(const nlohmann::ordered_json& event);

private:
  // Reads every line, moving damaged ones aside; called with the lock held.
  std::vector<OutboxEvent> Load();
  bool Rewrite(const std::vector<OutboxEvent>& events);
  void PrepareOnce();

  std::mutex _mutex;
  std::string _directory;
  std::string _file;
  std::string _damagedFile;
  std::string _rejectedFile;
  size_t _cap;
  size_t _count = 0;
  bool _prepared = false;
};

} // namespace Services::Analytics
