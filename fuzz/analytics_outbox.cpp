// The analytics outbox file: arbitrary bytes as what an earlier run left on disk. Whatever the
// file holds, reading never fails hard, every event read back is a JSON object with an id and a
// name, a new event can still be stored and read back, and delivered events leave for good.

#include "FuzzSupport.h"

#include "game/platform/AnalyticsOutbox.h"

#include "engine/core/Paths.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Fuzz::SetUpOnce();
  // The data directory is memory-backed (FuzzSupport); only the outbox's own files are renewed.
  static const std::filesystem::path directory = [] {
    std::filesystem::path made = std::filesystem::path(Engine::Paths::PersistentDataPath()) / "outbox";
    std::filesystem::create_directories(made);
    return made;
  }();
  for (const auto& entry : std::filesystem::directory_iterator(directory))
    std::filesystem::remove(entry.path());
  {
    std::ofstream out(directory / Services::Analytics::AnalyticsOutbox::FileName, std::ios::binary);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  }

  Services::Analytics::AnalyticsOutbox outbox(directory.string(), 50);
  const auto before = outbox.Peek(1000);
  for (const auto& event : before) {
    const auto j = nlohmann::json::parse(event.Json, nullptr, false);
    if (j.is_discarded() || !j.is_object() || !j.contains("id") || !j.contains("name"))
      Fuzz::Fail("the outbox handed out a line that is not an event");
  }

  nlohmann::ordered_json added;
  added["id"] = "fuzz-added-event";
  added["name"] = "Fuzz";
  if (!outbox.Append(added)) Fuzz::Fail("an event could not be stored after reading the file");
  const auto after = outbox.Peek(1000);
  if (after.empty() || after.back().Id != "fuzz-added-event") Fuzz::Fail("the new event is not the newest");
  if (after.size() > 50) Fuzz::Fail("the outbox holds more than its cap");

  outbox.Remove({"fuzz-added-event"});
  for (const auto& event : outbox.Peek(1000))
    if (event.Id == "fuzz-added-event") Fuzz::Fail("a delivered event came back");
  return 0;
}
