/*
 * Keeps one table of type descriptions, owned by name and also reachable by C++ type, and answers
 * field and inheritance questions by walking from a type to its base. Add opens an entry for the
 * caller to fill in. Entries are never removed, so pointers to them stay valid while the table
 * exists.
 */
#include "engine/assets/TypeRegistry.h"

#include <map>

namespace Engine {

namespace {
struct Tables {
  std::map<std::string, std::unique_ptr<TypeInfo>> ByName;
  std::unordered_map<std::type_index, TypeInfo*> ByType;
};
// Built on first use, so registration during static initialisation works in any order of
// translation units.
Tables& T() {
  static Tables tables;
  return tables;
}
} // namespace

TypeInfo& TypeRegistry::Add(const std::string& name, std::type_index type) {
  auto& tables = T();
  auto& slot = tables.ByName[name];
  // A repeated name gets the existing entry back with its fields intact.
  if (!slot) {
    slot = std::make_unique<TypeInfo>();
    slot->Name = name;
  }
  slot->Type = type;
  tables.ByType[type] = slot.get();
  return *slot;
}

const TypeInfo* TypeRegistry::Find(const std::string& name) {
  auto& byName = T().ByName;
  auto it = byName.find(name);
  return it == byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index type) {
  auto& byType = T().ByType;
  auto it = byType.find(type);
  return it == byType.end() ? nullptr : it->second;
}

std::vector<std::string> TypeRegistry::NamesFor(std::type_index base) {
  std::vector<std::string> names;
  for (const auto& [name, info] : T().ByName)
    if (info->Factories.count(base)) names.push_back(name);
  return names;
}

const TypeInfo* TypeInfo::BaseInfo() const {
  // An unregistered base also gives null and ends the walk.
  return Base == typeid(void) ? nullptr : TypeRegistry::Find(Base);
}

const FieldInfo* TypeInfo::FindField(const std::string& name) const {
  // The nearest type wins: a derived field hides a base field of the same name.
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    for (const FieldInfo& f : t->Fields)
      if (f.Name == name) return &f;
  return nullptr;
}

void TypeInfo::ForEachField(const std::function<void(const FieldInfo&)>& visit) const {
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    for (const FieldInfo& f : t->Fields) visit(f);
}

bool TypeInfo::IsA(std::type_index base) const {
  for (const TypeInfo* t = this; t; t = t->BaseInfo())
    if (t->Type == base) return true;
  return false;
}

} // namespace Engine
