/*
 * Answers two kinds of question for tools: which registered classes derive from a base, and which
 * annotation an enumeration value carries. Class lookups gather names from the type registry and
 * filter them by ancestry. Annotations live in one table shared by the whole program, filled by
 * Annotate and read by FindAnnotation.
 */
#include "game/core/TypeUtils.h"

#include "game/core/QualifiedTypeName.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <map>
#include <tuple>

namespace Utils {

namespace {
struct Annotation {
  std::type_index AttributeType;
  std::any Value;
};
using AnnotationTable = std::map<std::tuple<std::type_index, long long>, std::vector<Annotation>>;
// A function-local table is built on first use, so annotations can be added during static
// initialisation in any order.
AnnotationTable& Annotations() {
  static AnnotationTable table;
  return table;
}
} // namespace

std::vector<const Engine::TypeInfo*> TypeUtils::ChildrenOf(std::type_index base, bool isComponent) {
  // Factories are keyed by the family a class is created as (component, model, event), which is
  // the class itself or one of its registered ancestors.
  std::vector<std::type_index> families{base};
  if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(base))
    for (const Engine::TypeInfo* up = info->BaseInfo(); up; up = up->BaseInfo()) families.push_back(up->Type);
  if (isComponent) families.push_back(typeid(Engine::Component));
  std::vector<std::string> names;
  for (std::type_index family : families) {
    std::vector<std::string> found = Engine::TypeRegistry::NamesFor(family);
    names.insert(names.end(), found.begin(), found.end());
  }
  std::sort(names.begin(), names.end());
  // Unique drops only neighbouring duplicates, so the sort must come first. Duplicates arise when
  // a class is listed under more than one family.
  names.erase(std::unique(names.begin(), names.end()), names.end());
  std::vector<const Engine::TypeInfo*> out;
  for (const std::string& name : names) {
    const Engine::TypeInfo* info = Engine::TypeRegistry::Find(name);
    // An ancestor's family also lists siblings of the base, so each candidate must prove that it
    // derives from the base.
    if (info && info->Type != base && info->IsA(base)) out.push_back(info);
  }
  return out;
}

void TypeUtils::Annotate(std::type_index enumType, long long value, std::type_index attributeType,
                         std::any attribute) {
  // Annotations are appended, never replaced: a second one of the same class makes FindAnnotation
  // report an error and return null.
  Annotations()[{enumType, value}].push_back({attributeType, std::move(attribute)});
}

const std::any* TypeUtils::FindAnnotation(std::type_index enumType, long long value,
                                          std::type_index attributeType) {
  auto it = Annotations().find({enumType, value});
  if (it == Annotations().end()) return nullptr;
  const std::any* found = nullptr;
  for (const Annotation& a : it->second) {
    if (a.AttributeType != attributeType) continue;
    if (found) {
      Engine::Log::Error("TypeUtils: value {} of {} carries more than one {}", value,
                         Game::Core::QualifiedTypeName(enumType),
                         Game::Core::QualifiedTypeName(attributeType));
      return nullptr;
    }
    // The pointer refers into the table's vector, so a later Annotate on the same value may
    // invalidate it.
    found = &a.Value;
  }
  return found;
}

} // namespace Utils
