/*
 * Keeps analytics events in a file, one JSON object per line, until they are delivered or
 * rejected. Append adds a line, Peek copies the oldest events without removing them, and Remove or
 * SetAside later takes them out by id. These calls and Count hold the mutex, run PrepareOnce, then
 * take the directory lock and read the file anew, since another process may have changed it. The
 * file is therefore the truth, and the count in memory just its latest reading.
 */
#include "game/platform/AnalyticsOutbox.h"

#include "engine/core/Log.h"
#include "game/services/DataDirectoryLock.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

namespace Services::Analytics {

namespace {

// Writes all of `text` with as few calls as the kernel allows (one, for a regular file).
bool WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  // A write may take just part of the text, so the loop goes on from the first unwritten byte. An
  // interrupted call is repeated; a result of zero counts as failure, or the loop might never end.
  while (done < text.size()) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<size_t>(n);
  }
  return true;
}

bool AppendToFile(const std::string& file, const std::string& text) {
  // O_APPEND puts each write at the file's current end, even when another process has made it
  // longer since the open.
  const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  const bool ok = WriteAll(fd, text);
  // The close is tested first so that it also runs after a failed write; the other order would
  // leak the descriptor.
  return ::close(fd) == 0 && ok;
}

// Accepts an object with a non-empty string id and a string name. The line is kept as read, so a
// rewrite does not reformat it.
bool ReadEvent(const std::string& line, OutboxEvent& out) {
  nlohmann::json j = nlohmann::json::parse(line, nullptr, false);
  if (j.is_discarded() || !j.is_object()) return false;
  auto id = j.find("id");
  auto name = j.find("name");
  if (id == j.end() || !id->is_string() || id->get<std::string>().empty()) return false;
  if (name == j.end() || !name->is_string()) return false;
  out.Id = id->get<std::string>();
  out.Json = line;
  return true;
}

} // namespace

AnalyticsOutbox::AnalyticsOutbox(std::string directory, size_t cap)
    : _directory(std::move(directory)), _cap(std::max<size_t>(cap, 1)) {
  _file = (std::filesystem::path(_directory) / FileName).string();
  _damagedFile = (std::filesystem::path(_directory) / DamagedFileName).string();
  _rejectedFile = (std::filesystem::path(_directory) / RejectedFileName).string();
}

// Tries the whole event, then one with its long texts cut, then a bare one; an empty result means
// that even the bare one is too large.
std::string AnalyticsOutbox::CappedLine(const nlohmann::ordered_json& event) {
  auto dump = [](const nlohmann::ordered_json& e) {
    // Without indentation the dump stays on one line, as line breaks inside texts are escaped.
    // Invalid UTF-8 is replaced, where the default handler would throw.
    return e.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  };
  std::string line = dump(event);
  if (line.size() <= MaxEventBytes) return line;
  const size_t original = line.size();
  nlohmann::ordered_json capped = event;
  auto parameters = capped.find("parameters");
  if (parameters != capped.end() && parameters->is_object() && !parameters->empty()) {
    // Long texts (a crash report's log and stack) are cut first, each to an equal share.
    const size_t share = MaxEventBytes / (2 * parameters->size());
    for (auto& value : *parameters) {
      if (!value.is_string()) continue;
      std::string text = value.get<std::string>();
      if (text.size() <= share) continue;
      // The cut moves back while it would split a UTF-8 character. With a share of 10 and a
      // two-byte character at bytes 9 and 10, it moves to 9 and the character is left out whole.
      size_t cut = share;
      while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut; // whole characters
      value = text.substr(0, cut) + "... (cut, " + std::to_string(text.size()) + " bytes)";
    }
    line = dump(capped);
    if (line.size() <= MaxEventBytes) return line;
  }
  // The id and name must survive, since ReadEvent refuses a line without them. The size before any
  // cutting is kept under "truncated".
  nlohmann::ordered_json small;
  for (const char* key : {"id", "name", "time", "level"})
    if (auto found = event.find(key); found != event.end()) small[key] = *found;
  small["parameters"] = nlohmann::ordered_json::object();
  small["truncated"] = original;
  line = dump(small);
  return line.size() <= MaxEventBytes ? line : std::string();
}

std::string AnalyticsOutbox::NewId() {
  static std::mutex mutex;
  static std::mt19937_64 generator{std::random_device{}()};
  std::lock_guard lock(mutex);
  // Two numbers of 16 hexadecimal digits each, and the closing zero.
  char text[33];
  std::snprintf(text, sizeof text, "%016llx%016llx", static_cast<unsigned long long>(generator()),
                static_cast<unsigned long long>(generator()));
  return text;
}

// Call with the mutex held: nothing else guards the prepared flag.
void AnalyticsOutbox::PrepareOnce() {
  if (_prepared) return;
  Utils::Data::DataDirectoryLock lock(_directory);
  _prepared = true;
  std::error_code ignored;
  std::filesystem::create_directories(_directory, ignored);
  // A run killed in the middle of a write may have left a line without its end; close it off
  // so that the next event starts a line of its own (the fragment is set aside on the next read).
  std::ifstream in(_file, std::ios::binary | std::ios::ate);
  if (in && in.tellg() > 0) {
    in.seekg(-1, std::ios::end);
    char last = 0;
    in.get(last);
    if (last != '\n') AppendToFile(_file, "\n");
  }
  _count = Load().size();
}

// Reading can also write: when lines are refused, the outbox is rewritten without them. Callers
// therefore hold the directory lock. A missing file gives an empty list.
std::vector<OutboxEvent> AnalyticsOutbox::Load() {
  std::vector<OutboxEvent> events;
  std::ifstream in(_file, std::ios::binary);
  if (!in) return events;
  std::string line, damaged;
  int damagedCount = 0;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    OutboxEvent event;
    if (ReadEvent(line, event))
      events.push_back(std::move(event));
    else {
      damaged += line + "\n";
      ++damagedCount;
    }
  }
  in.close();
  if (damagedCount > 0) {
    Engine::Log::Error("Analytics outbox: {} damaged line(s) set aside in {}", damagedCount, _damagedFile);
    AppendToFile(_damagedFile, damaged);
    Rewrite(events);
  }
  return events;
}

// Replaces the file as a whole: the text goes to a temporary file in the same directory, is
// flushed to disk and then renamed over the old one. A failure before the rename leaves the old
// outbox as it was.
bool AnalyticsOutbox::Rewrite(const std::vector<OutboxEvent>& events) {
  // A name of its own: a rewriter never shares its temporary file with another.
  std::string temp = _file + ".tmp-XXXXXX";
  const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    Engine::Log::Error("Analytics outbox: cannot write {}: {}", temp, std::strerror(errno));
    return false;
  }
  std::string text;
  for (const OutboxEvent& e : events) text += e.Json + "\n";
  bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
  ok = ::close(fd) == 0 && ok;
  if (ok) ok = ::rename(temp.c_str(), _file.c_str()) == 0;
  if (!ok) {
    Engine::Log::Error("Analytics outbox: cannot replace {}: {}", _file, std::strerror(errno));
    ::unlink(temp.c_str());
    return false;
  }
  _count = events.size();
  return true;
}

// The event needs a non-empty string id and a string name, or the next read will treat its line as
// damaged. False means that it was not stored.
bool AnalyticsOutbox::Append(const nlohmann::ordered_json& event) {
  const std::string line = CappedLine(event);
  if (line.size() < event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace).size())
    Engine::Log::Warning("Analytics event \"{}\" is larger than {} bytes: stored cut to {} bytes",
                         event.value("name", std::string()), MaxEventBytes, line.size());
  if (line.empty()) return false;
  std::lock_guard lock(_mutex);
  PrepareOnce();
  Utils::Data::DataDirectoryLock directoryLock(_directory);
  // Another game may have appended or delivered meanwhile.
  _count = Load().size();
  if (_count >= _cap) {
    // Full: the oldest events make room, so that the newest are kept. A tenth of the cap goes at
    // once, so that a long time offline rewrites the file once per that many events, not on each.
    std::vector<OutboxEvent> events = Load();
    // With a cap of 1000 this keeps 900, so a full outbox loses 100. With a cap of 5 a tenth
    // rounds down to zero, and the first term still frees one place by keeping 4.
    const size_t keep = std::min(_cap - 1, _cap - _cap / 10);
    const size_t drop = events.size() > keep ? events.size() - keep : 0;
    events.erase(events.begin(), events.begin() + static_cast<std::ptrdiff_t>(std::min(drop, events.size())));
    Engine::Log::Warning("Analytics outbox is full ({} events): the oldest {} dropped", _cap, drop);
    Rewrite(events);
  }
  if (!AppendToFile(_file, line + "\n")) {
    Engine::Log::Error("Analytics outbox: cannot append to {}: {}", _file, std::strerror(errno));
    return false;
  }
  ++_count;
  return true;
}

// The events stay in the file, so a second call returns the same ones until Remove or SetAside
// takes them out.
std::vector<OutboxEvent> AnalyticsOutbox::Peek(size_t max) {
  std::lock_guard lock(_mutex);
  PrepareOnce();
  Utils::Data::DataDirectoryLock directoryLock(_directory);
  std::vector<OutboxEvent> events = Load();
  _count = events.size();
  if (events.size() > max) events.resize(max);
  return events;
}

bool AnalyticsOutbox::Remove(const std::set<std::string>& ids) {
  std::lock_guard lock(_mutex);
  PrepareOnce();
  // Read again under the lock: whatever was appended since the batch was taken stays.
  Utils::Data::DataDirectoryLock directoryLock(_directory);
  std::vector<OutboxEvent> events = Load();
  const size_t before = events.size();
  std::erase_if(events, [&](const OutboxEvent& e) { return ids.count(e.Id) > 0; });
  // Ids no longer in the file count as removed, so repeating a call succeeds without a rewrite.
  if (events.size() == before) return true;
  return Rewrite(events);
}

bool AnalyticsOutbox::SetAside(const std::set<std::string>& ids) {
  std::lock_guard lock(_mutex);
  PrepareOnce();
  Utils::Data::DataDirectoryLock directoryLock(_directory);
  std::vector<OutboxEvent> events = Load();
  std::string rejected;
  // The condition also collects the lines it takes out, in file order, for the rejected file.
  std::erase_if(events, [&](const OutboxEvent& e) {
    if (ids.count(e.Id) == 0) return false;
    rejected += e.Json + "\n";
    return true;
  });
  if (rejected.empty()) return true;
  if (!AppendToFile(_rejectedFile, rejected))
    Engine::Log::Error("Analytics outbox: cannot append to {}: {}", _rejectedFile, std::strerror(errno));
  return Rewrite(events);
}

size_t AnalyticsOutbox::Count() {
  std::lock_guard lock(_mutex);
  PrepareOnce();
  Utils::Data::DataDirectoryLock directoryLock(_directory);
  // Counted from the file, because another process may have added or removed events since the last
  // call.
  _count = Load().size();
  return _count;
}

} // namespace Services::Analytics
