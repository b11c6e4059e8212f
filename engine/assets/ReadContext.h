#pragma once
// What a reader of scene, template and data files knows while it reads: where it is (file, object,
// field) for error lines, the ids that references point at, and the references still to resolve.
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class Object;

class ReadContext {
public:
  explicit ReadContext(std::string file) : File(std::move(file)) {}

  std::string File;
  std::string ObjectName;
  std::string FieldName;
  int Errors = 0;
  // References by id are only possible inside scene and template files.
  bool AllowReferences = false;

  // One error line naming the file, the object and the field.
  void Error(const std::string& message);
  // The summary counter of the errors of scene files read with CountErrors set.
  static constexpr const char* ErrorCounterName = "scene_file_errors";
  bool CountErrors = false;

  void RegisterId(const std::string& id, Object* target);
  // Records a reference to resolve once every object of the file exists. `assign` returns false
  // when the target is of the wrong kind.
  void AddReference(const std::string& id, std::function<bool(Object*)> assign);
  void ResolveReferences();

private:
  struct Pending {
    std::string Id;
    std::string ObjectName;
    std::string FieldName;
    std::function<bool(Object*)> Assign;
  };
  std::unordered_map<std::string, Object*> _ids;
  std::vector<Pending> _pending;
};

// Keeps the current object or field name for error lines, restoring the previous one on exit.
class ScopedName {
public:
  ScopedName(std::string& slot, std::string value) : _slot(slot), _saved(slot) { _slot = std::move(value); }
  ~ScopedName() { _slot = _saved; }
  ScopedName(const ScopedName&) = delete;
  ScopedName& operator=(const ScopedName&) = delete;

private:
  std::string& _slot;
  std::string _saved;
};

} // namespace Engine
