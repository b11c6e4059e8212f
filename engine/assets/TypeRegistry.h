#pragma once
// Maps qualified dotted type names ("Engine.Rigidbody", "Models.HumanModel") to factories and to
// the designer fields that scene, template and data files may set.
#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace Engine {

class Component;
class Object;
class ReadContext;

// Maps objects of a copied tree to their copies, for fixing references inside the copy.
class RefRemap {
public:
  void Add(const Object* original, Object* copy) { _map[original] = copy; }
  Object* Find(const Object* original) const {
    auto it = _map.find(original);
    return it == _map.end() ? nullptr : it->second;
  }

private:
  std::unordered_map<const Object*, Object*> _map;
};

struct FieldInfo {
  std::string Name;
  std::function<void(void* instance, const nlohmann::json& value, ReadContext& context)> Read;
  // Present for fields that hold references to objects or components.
  std::function<void(void* instance, const RefRemap& remap)> Remap;
};

struct TypeInfo {
  std::string Name;
  std::type_index Type = typeid(void);
  std::type_index Base = typeid(void);
  std::vector<FieldInfo> Fields;
  // Factories keyed by the base class they create for (Component, a model base, an event base).
  std::unordered_map<std::type_index, std::function<void*()>> Factories;
  std::function<std::unique_ptr<Component>(const Component&)> CloneComponent;

  // Own fields first, then the base chain's.
  const FieldInfo* FindField(const std::string& name) const;
  void ForEachField(const std::function<void(const FieldInfo&)>& visit) const;
  const TypeInfo* BaseInfo() const;
  bool IsA(std::type_index base) const;
};

class TypeRegistry {
public:
  static TypeInfo& Add(const std::string& name, std::type_index type);
  static const TypeInfo* Find(const std::string& name);
  static const TypeInfo* Find(std::type_index type);
  template <class T>
  static const TypeInfo* Find() { return Find(typeid(T)); }
  // Names of every type that has a factory for the base, for diagnostics and tools.
  static std::vector<std::string> NamesFor(std::type_index base);

  // Creates an instance of the named type as Base; none for an unknown name or a type that was
  // not registered as a kind of Base.
  template <class Base>
  static std::unique_ptr<Base> Create(const std::string& name) {
    const TypeInfo* info = Find(name);
    if (!info) return nullptr;
    auto it = info->Factories.find(typeid(Base));
    if (it == info->Factories.end()) return nullptr;
    return std::unique_ptr<Base>(static_cast<Base*>(it->second()));
  }
};

} // namespace Engine
