#pragma once
// The dotted qualified name of a class ("Game.Pooling.PoolManager") for log lines, object names
// and derived template names: its type-registry name, else its C++ name with "::" read as ".".
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Game::Core {

std::string QualifiedTypeName(const std::type_info& type);
std::string QualifiedTypeName(std::type_index type);
// The last part of a dotted name: "Models.HumanModel" gives "HumanModel".
std::string ShortTypeName(const std::string& qualifiedName);

} // namespace Game::Core
