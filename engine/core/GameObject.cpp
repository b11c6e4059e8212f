/*
 * Builds game objects, owns their components and keeps the cached activity flags in step with the
 * hierarchy. Parent and child links live in the Transform, so hierarchy questions go through it,
 * while Lifecycle is told of each creation, added component and activation change.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Component.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

namespace Engine {

namespace {
uint64_t NextCreationOrder() {
  static uint64_t next = 0;
  return ++next;
}
} // namespace

GameObject::GameObject(std::string name) : Name(std::move(name)) {}

GameObject::~GameObject() {
  // Last added goes first, so that the Transform outlives every other component.
  while (!_components.empty()) {
    ForgetLookups();
    _components.pop_back();
  }
  ForgetLookups();
}

GameObject* GameObject::Create(const std::string& name, Scene* scene) {
  if (!scene) scene = SceneManager::ActiveScene();
  GameObject* go = scene->Adopt(std::unique_ptr<GameObject>(new GameObject(name)));
  // The Transform has to exist before AddRoot, which is handed it.
  go->AddComponent<Transform>();
  scene->AddRoot(go->_transform);
  Lifecycle::Wake(go);
  return go;
}

void GameObject::RefreshHierarchyActivity() {
  // Reads the parent's cached flag, so that must already be right; the recursion therefore sets
  // each object before its children.
  GameObject* parent = ParentObject();
  _activeInHierarchy = _activeSelf && (!parent || parent->_activeInHierarchy);
  for (size_t i = 0; i < ChildCount(); ++i) Child(i)->RefreshHierarchyActivity();
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Taken before the flags change, so Lifecycle can tell whether the effective state moved; under
  // an inactive parent it is false before and after.
  const bool wasActive = ActiveInHierarchy();
  _activeSelf = active;
  RefreshHierarchyActivity();
  Lifecycle::ActivationChanged(this, wasActive);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  raw->_gameObject = this;
  raw->_creationOrder = NextCreationOrder();
  if (auto* t = dynamic_cast<Transform*>(raw)) {
    // The refused component is destroyed with the parameter that still owns it.
    if (_transform) return nullptr; // one transform per object
    _transform = t;
    raw->_tickable = false;
  }
  _components.push_back(std::move(component));
  // A remembered miss would otherwise hide the new component from GetComponent.
  ForgetLookups();
  if (raw->_tickable && _scene) _scene->RegisterComponent(raw);
  Lifecycle::ComponentAdded(raw);
  return raw;
}

size_t GameObject::ChildCount() const { return _transform ? _transform->ChildCount() : 0; }
// Needs a Transform and an index below ChildCount, which is 0 without one.
GameObject* GameObject::Child(size_t index) const { return _transform->GetChild(index)->GetGameObject(); }
GameObject* GameObject::ParentObject() const {
  return _transform && _transform->Parent() ? _transform->Parent()->GetGameObject() : nullptr;
}

bool GameObject::IsTemplate() const { return _scene && _scene == SceneManager::TemplateStore(); }

} // namespace Engine
