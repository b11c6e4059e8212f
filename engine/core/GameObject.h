#pragma once
// A scene object: a name, tag, layer, active flag and an ordered list of components, the first of
// which is always its Transform.
#include "engine/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class Transform;
class Scene;

class GameObject final : public Object {
public:
  // Creates an active object at the root of the given scene (the active scene when null).
  static GameObject* Create(const std::string& name, Scene* scene = nullptr);

  std::string Name;
  std::string Tag = "Untagged";
  int Layer = 0;

  Transform* GetTransform() const { return _transform; }
  Scene* GetScene() const { return _scene; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy && _transform; }
  void SetActive(bool active);
  bool CompareTag(const std::string& tag) const { return Tag == tag; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <class T>
  T* GetComponent() const;
  template <class T>
  void GetComponents(std::vector<T*>& out) const;
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;

  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  bool IsBeingDestroyed() const { return _destroyPending; }
  bool IsTemplate() const;

  // Recomputes the cached active-in-hierarchy flag of this object and its descendants; called by
  // everything that changes an active flag or a parent.
  void RefreshHierarchyActivity();

  // Hierarchy shortcuts that keep the templates below free of Transform.
  size_t ChildCount() const;
  GameObject* Child(size_t index) const;
  GameObject* ParentObject() const;

  ~GameObject() override;

private:
  // Remembers the last few GetComponent answers (misses too): interface code asks the same
  // objects for the same types every frame, and each uncached ask is a dynamic_cast over every
  // component. Whatever changes the component list or marks a component for destruction clears it.
  struct Lookup {
    const void* Key = nullptr;
    void* Found = nullptr;
  };
  static constexpr size_t LookupSlots = 8;
  template <class T>
  static inline const char LookupKey = 0;
  void ForgetLookups() const {
    for (Lookup& l : _lookups) l.Key = nullptr;
  }

  friend class Lifecycle;
  friend class Scene;
  friend class Transform;
  friend class SceneReader;
  friend class Cloner;

  explicit GameObject(std::string name);
  // Visits this object and its descendants depth-first, in sibling order.
  template <class F>
  void Walk(F&& visit, bool includeInactive) const;

  std::vector<std::unique_ptr<Component>> _components;
  Transform* _transform = nullptr;
  Scene* _scene = nullptr;
  size_t _sceneSlot = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = true;
  bool _destroyPending = false;
  mutable Lookup _lookups[LookupSlots];
  mutable unsigned char _nextLookup = 0;
};

} // namespace Engine

#include "engine/core/Component.h"

template <class T>
T* Engine::GameObject::GetComponent() const {
  const void* key = &LookupKey<T>;
  for (const Lookup& l : _lookups)
    if (l.Key == key) return static_cast<T*>(l.Found);
  T* found = nullptr;
  for (const auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) {
      found = t;
      break;
    }
  Lookup& slot = _lookups[_nextLookup];
  _nextLookup = static_cast<unsigned char>((_nextLookup + 1) % LookupSlots);
  slot.Key = key;
  slot.Found = found;
  return found;
}

template <class T>
void Engine::GameObject::GetComponents(std::vector<T*>& out) const {
  for (const auto& c : _components)
    if (auto* t = dynamic_cast<T*>(c.get()); t && !c->IsBeingDestroyed()) out.push_back(t);
}

template <class F>
void Engine::GameObject::Walk(F&& visit, bool includeInactive) const {
  if (!includeInactive && !ActiveInHierarchy()) return;
  visit(this);
  for (size_t i = 0; i < ChildCount(); ++i) Child(i)->Walk(visit, includeInactive);
}

template <class T>
T* Engine::GameObject::GetComponentInChildren(bool includeInactive) const {
  T* found = nullptr;
  Walk(
      [&](const GameObject* go) {
        if (!found) found = go->GetComponent<T>();
      },
      includeInactive);
  return found;
}

template <class T>
std::vector<T*> Engine::GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  Walk([&](const GameObject* go) { go->GetComponents(out); }, includeInactive);
  return out;
}

template <class T>
T* Engine::GameObject::GetComponentInParent(bool includeInactive) const {
  for (const GameObject* go = this; go; go = go->ParentObject()) {
    if (!includeInactive && !go->ActiveInHierarchy()) continue;
    if (T* found = go->GetComponent<T>()) return found;
  }
  return nullptr;
}
