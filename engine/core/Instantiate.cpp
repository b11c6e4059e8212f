/*
 * Copies a tree of game objects in two passes and searches the running scenes by tag or name.
 * CopyObject walks the original depth first, making objects and components and noting each
 * original with its copy. CloneTree then rewrites the copies' fields through those notes, which
 * has to wait for the whole tree because a field may point at an object made later. Both
 * Instantiate overloads attach the finished copy to its parent and activate it last, so component
 * hooks run on a complete tree.
 */
#include "engine/core/Instantiate.h"

#include "engine/assets/TypeRegistry.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"

namespace Engine {

GameObject* Cloner::CopyObject(const GameObject* original, Scene& scene, Transform* parent, RefRemap& remap,
                               std::vector<std::pair<const Component*, Component*>>& pairs) {
  GameObject* copy = GameObject::Create(original->Name, &scene);
  Transform* t = copy->GetTransform();
  scene.RemoveRoot(t);
  // Both sides of the link are written by hand, so _parent and the parent's _children must stay in
  // step. Appending in the original's order keeps the sibling order.
  if (parent) {
    t->_parent = parent;
    parent->_children.push_back(t);
  } else {
    // The root of a copy is held inactive while it is built, so nothing wakes before references
    // are fixed.
    copy->_activeSelf = false;
    scene.AddRoot(t);
  }
  if (parent) copy->_activeSelf = original->_activeSelf;
  copy->RefreshHierarchyActivity();
  copy->Tag = original->Tag;
  copy->Layer = original->Layer;
  const Transform* ot = original->GetTransform();
  t->_localPosition = ot->LocalPosition();
  t->_localRotation = ot->LocalRotation();
  t->_localScale = ot->LocalScale();
  t->ForgetMatrices();
  remap.Add(original, copy);
  remap.Add(ot, t);
  for (const auto& c : original->Components()) {
    // The copy already has its transform, whose values were set above, so the original's is not
    // cloned as a component.
    if (c.get() == ot || c->IsBeingDestroyed()) continue;
    const Component& component = *c;
    const TypeInfo* info = TypeRegistry::Find(typeid(component));
    if (!info || !info->CloneComponent) {
      Log::Error("Instantiate: a component of \"{}\" cannot be copied (its type is not registered)",
                 original->Name);
      continue;
    }
    Component* cc = copy->AddComponent(info->CloneComponent(*c));
    remap.Add(c.get(), cc);
    pairs.emplace_back(c.get(), cc);
  }
  for (size_t i = 0; i < ot->ChildCount(); ++i)
    CopyObject(ot->GetChild(i)->GetGameObject(), scene, t, remap, pairs);
  return copy;
}

GameObject* Cloner::CloneTree(const GameObject* original, Scene& scene, Transform* parent, bool& rootActive) {
  RefRemap remap;
  std::vector<std::pair<const Component*, Component*>> pairs;
  // Built without a parent even when one is given: the root then takes the inactive branch in
  // CopyObject, and a parent lying inside the original does not gain the copy while its children
  // are still being walked.
  GameObject* root = CopyObject(original, scene, nullptr, remap, pairs);
  rootActive = original->_activeSelf;
  // Not a structured binding: clang 14 cannot capture one in the lambda below.
  for (auto& pair : pairs) {
    Component* to = pair.second;
    const TypeInfo* info = TypeRegistry::Find(typeid(*to));
    // Used without a null check because a pair is recorded only after its type was found; this
    // relies on the clone having the original's dynamic type.
    info->ForEachField([&](const FieldInfo& field) {
      if (field.Remap) field.Remap(to, remap);
    });
  }
  if (parent) root->GetTransform()->SetParent(parent, false);
  root->GetTransform()->Changed();
  return root;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is none");
    return nullptr;
  }
  Scene* scene = parent ? parent->GetGameObject()->GetScene() : SceneManager::ActiveScene();
  bool active = true;
  GameObject* copy = Cloner::CloneTree(original, *scene, nullptr, active);
  if (parent) {
    copy->GetTransform()->SetParent(parent, worldPositionStays);
  }
  if (active) copy->SetActive(true);
  return copy;
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  if (!original) {
    Log::Error("Instantiate: the object to copy is none");
    return nullptr;
  }
  Scene* scene = parent ? parent->GetGameObject()->GetScene() : SceneManager::ActiveScene();
  bool active = true;
  GameObject* copy = Cloner::CloneTree(original, *scene, nullptr, active);
  if (parent) copy->GetTransform()->SetParent(parent, false);
  // After parenting, so the pose is applied in the final hierarchy, and before activation, so
  // hooks that run on waking find the object in place.
  copy->GetTransform()->SetPositionAndRotation(position, rotation);
  if (active) copy->SetActive(true);
  return copy;
}

GameObject* FindWithTag(const std::string& tag) {
  GameObject* found = nullptr;
  Detail::ForEachObject(false, [&](GameObject* go) {
    if (go->Tag == tag) found = go;
    // True ends the search, so the first match is kept. An inactive object hides its whole
    // subtree, active children included.
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag) {
  std::vector<GameObject*> out;
  Detail::ForEachObject(false, [&](GameObject* go) {
    if (go->Tag == tag) out.push_back(go);
    return false;
  });
  return out;
}

GameObject* FindObjectByName(const std::string& name) {
  GameObject* found = nullptr;
  Detail::ForEachObject(false, [&](GameObject* go) {
    if (go->Name == name) found = go;
    return found != nullptr;
  });
  return found;
}

} // namespace Engine
