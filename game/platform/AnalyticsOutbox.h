#pragma once
// The analytics events not yet delivered, one JSON object a line in a file of the data directory.
// Each event is appended at once with a single write, so a run that is killed loses nothing it
// had written; the file holds at most `cap` events (when full, the oldest tenth goes). Lines that do not read
// back as events are moved to a side file and skipped. Safe to use from the main thread and the
// uploader thread at once.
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
  static constexpr size_t DefaultCap = 1000;

  AnalyticsOutbox(std::string directory, size_t cap = DefaultCap);

  // Stores an event (an object with at least "id" and "name"); false when it cannot be written.
  bool Append(const nlohmann::ordered_json& event);
  // The oldest events, at most `max`.
  std::vector<OutboxEvent> Peek(size_t max);
  // Drops the events with these ids (the ones the collector accepted).
  bool Remove(const std::set<std::string>& ids);
  size_t Count();

  const std::string& File() const { return _file; }
  const std::string& DamagedFile() const { return _damagedFile; }
  size_t Cap() const { return _cap; }

  // A fresh event id: 32 hex digits.
  static std::string NewId();

private:
  // Reads every line, moving damaged ones aside; called with the lock held.
  std::vector<OutboxEvent> Load();
  bool Rewrite(const std::vector<OutboxEvent>& events);
  void PrepareOnce();

  std::mutex _mutex;
  std::string _directory;
  std::string _file;
  std::string _damagedFile;
  size_t _cap;
  size_t _count = 0;
  bool _prepared = false;
};

} // namespace Services::Analytics
