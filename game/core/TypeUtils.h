#pragma once
// Type questions for the designers' tools: the registered classes derived from a class, their
// qualified names, and annotations attached to enumeration values. The game's own run-time flow
// does not use them.
#include "engine/assets/TypeRegistry.h"
#include "engine/core/Component.h"

#include <any>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace Utils {

class TypeUtils {
public:
  // Every registered class that derives from T (T itself excluded), in name order. Classes are
  // known to the registry through their factories, so abstract in-between classes are left out.
  template <class T>
  static std::vector<const Engine::TypeInfo*> GetChildrenTypes() {
    return ChildrenOf(typeid(T), std::is_base_of_v<Engine::Component, T>);
  }

  // The qualified names of the classes of GetChildrenTypes, in the same order.
  template <class T>
  static std::vector<std::string> GetTypesAsString() {
    std::vector<std::string> names;
    for (const Engine::TypeInfo* info : GetChildrenTypes<T>()) names.push_back(info->Name);
    return names;
  }

  // Attaches an annotation of class A to an enumeration value.
  template <class A, class E>
  static void AddAttribute(E value, A attribute) {
    static_assert(std::is_enum_v<E>);
    Annotate(typeid(E), static_cast<long long>(value), typeid(A), std::any(std::move(attribute)));
  }

  // The one annotation of class A on the value; none when there is none, and none with an error
  // line when there are several.
  template <class A, class E>
  static const A* GetAttribute(E value) {
    static_assert(std::is_enum_v<E>);
    const std::any* found = FindAnnotation(typeid(E), static_cast<long long>(value), typeid(A));
    return found ? std::any_cast<A>(found) : nullptr;
  }

private:
  static std::vector<const Engine::TypeInfo*> ChildrenOf(std::type_index base, bool isComponent);
  static void Annotate(std::type_index enumType, long long value, std::type_index attributeType,
                       std::any attribute);
  static const std::any* FindAnnotation(std::type_index enumType, long long value,
                                        std::type_index attributeType);
};

} // namespace Utils
