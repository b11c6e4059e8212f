#pragma once
// Copies of object trees (templates or live objects), with references inside the copy pointing at
// the copy, and searches of the loaded scenes.
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

#include <string>
#include <vector>

namespace Engine {

class RefRemap;

class Cloner {
public:
  // Copies `original` and its descendants into `scene` (under `parent` when given) without waking
  // anything; the caller wakes the copy. The copy's root is left inactive while it is built; its
  // intended active flag is returned in `rootActive`.
  static GameObject* CloneTree(const GameObject* original, Scene& scene, Transform* parent, bool& rootActive);

private:
  static GameObject* CopyObject(const GameObject* original, Scene& scene, Transform* parent, RefRemap& remap,
                                std::vector<std::pair<const Component*, Component*>>& pairs);
};

GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

template <class T>
T* Instantiate(const T* component, Transform* parent = nullptr) {
  if (!component) return nullptr;
  GameObject* copy = Instantiate(component->GetGameObject(), parent);
  return copy ? copy->template GetComponent<T>() : nullptr;
}

inline void DontDestroyOnLoad(GameObject* object) { SceneManager::DontDestroyOnLoad(object); }

namespace Detail {
template <class F>
void WalkObjects(GameObject* go, bool includeInactive, F& visit) {
  if (go->IsBeingDestroyed()) return;
  if (!includeInactive && !go->ActiveSelf()) return;
  visit(go);
  Transform* t = go->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) WalkObjects(t->GetChild(i)->GetGameObject(), includeInactive, visit);
}

// Visits the objects of the running scenes in hierarchy order; stops when `visit` returns true.
template <class F>
void ForEachObject(bool includeInactive, F&& visit) {
  bool stop = false;
  auto guard = [&](GameObject* go) {
    if (!stop) stop = visit(go);
  };
  for (Scene* scene : SceneManager::RunningScenes())
    for (Transform* root : scene->Roots()) {
      WalkObjects(root->GetGameObject(), includeInactive, guard);
      if (stop) return;
    }
}
} // namespace Detail

template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  T* found = nullptr;
  Detail::ForEachObject(includeInactive, [&](GameObject* go) {
    for (const auto& c : go->Components()) {
      auto* t = dynamic_cast<T*>(c.get());
      if (t && !c->IsBeingDestroyed()) {
        found = t;
        return true;
      }
    }
    return false;
  });
  return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  Detail::ForEachObject(includeInactive, [&](GameObject* go) {
    for (const auto& c : go->Components()) {
      auto* t = dynamic_cast<T*>(c.get());
      if (t && !c->IsBeingDestroyed()) out.push_back(t);
    }
    return false;
  });
  return out;
}

GameObject* FindWithTag(const std::string& tag);
std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);
// The first active object of that name in the running scenes.
GameObject* FindObjectByName(const std::string& name);

} // namespace Engine
