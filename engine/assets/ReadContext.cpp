/*
 * Gathers the faults of one file and links its objects by id. Error lines take their place from
 * ObjectName and FieldName as they stand at the call, so readers set those first. References wait
 * in a queue until ResolveReferences, so an object may point at one further down the file.
 */
#include "engine/assets/ReadContext.h"

#include "engine/core/Log.h"
#include "engine/core/RunStats.h"

namespace Engine {

void ReadContext::Error(const std::string& message) {
  ++Errors;
  // A scene file's own faults are counted for the run's summary: a level that does not read
  // cleanly fails its headless run.
  if (CountErrors) RunStats::Add(ErrorCounterName);
  std::string where = File;
  if (!ObjectName.empty()) where += ": object \"" + ObjectName + "\"";
  if (!FieldName.empty()) where += (ObjectName.empty() ? ": field \"" : ", field \"") + FieldName + "\"";
  Log::Error("{}: {}", where, message);
}

void ReadContext::RegisterId(const std::string& id, Object* target) {
  if (id.empty()) return;
  // emplace keeps the first owner of an id, so references go to that one.
  if (!_ids.emplace(id, target).second) Error("duplicate id \"" + id + "\"");
}

void ReadContext::AddReference(const std::string& id, std::function<bool(Object*)> assign) {
  _pending.push_back({id, ObjectName, FieldName, std::move(assign)});
}

void ReadContext::ResolveReferences() {
  for (Pending& p : _pending) {
    // Brings back the names from when the reference was recorded, so an error names the referring
    // field.
    ScopedName object(ObjectName, p.ObjectName);
    ScopedName field(FieldName, p.FieldName);
    auto it = _ids.find(p.Id);
    if (it == _ids.end())
      Error("dangling reference to \"" + p.Id + "\"");
    else if (!p.Assign(it->second))
      Error("reference \"" + p.Id + "\" points at an object of the wrong kind");
  }
  _pending.clear();
}

} // namespace Engine
