/*
 * Builds dotted class names, preferring the registered name and otherwise demangling the C++ one.
 */
#include "game/core/QualifiedTypeName.h"

#include "engine/assets/TypeRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeindex>

namespace Game::Core {

std::string QualifiedTypeName(const std::type_info& type) { return QualifiedTypeName(std::type_index(type)); }

std::string QualifiedTypeName(std::type_index type) {
  if (const Engine::TypeInfo* info = Engine::TypeRegistry::Find(type)) return info->Name;
  int status = 0;
  // The demangler allocates its result with malloc, hence std::free as the deleter. When
  // demangling fails, the raw compiler name is used instead.
  std::unique_ptr<char, void (*)(void*)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string name = status == 0 && demangled ? demangled.get() : type.name();
  // Each search resumes at the replaced spot, so "A::B::C" becomes "A.B" plus "::C", then "A.B.C".
  for (size_t at = name.find("::"); at != std::string::npos; at = name.find("::", at))
    name.replace(at, 2, ".");
  return name;
}

std::string ShortTypeName(const std::string& qualifiedName) {
  const size_t dot = qualifiedName.rfind('.');
  return dot == std::string::npos ? qualifiedName : qualifiedName.substr(dot + 1);
}

} // namespace Game::Core
