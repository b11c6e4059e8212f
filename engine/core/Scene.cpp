#include "engine/core/Scene.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <typeindex>
#include <unordered_map>

namespace Engine {

Scene::Scene(std::string name)
    : _name(std::move(name)), _settings(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

Scene::~Scene() = default;

const nlohmann::json& Scene::Settings() const { return *_settings; }
void Scene::SetSettings(const nlohmann::json& settings) { *_settings = settings; }

std::vector<GameObject*> Scene::GetRootGameObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_roots.size());
  for (Transform* t : _roots) out.push_back(t->GetGameObject());
  return out;
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
  GameObject* raw = object.get();
  raw->_scene = this;
  raw->_sceneSlot = _objects.size();
  _objects.push_back(std::move(object));
  return raw;
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
  size_t slot = object->_sceneSlot;
  if (slot >= _objects.size() || _objects[slot].get() != object) return nullptr;
  std::unique_ptr<GameObject> owned = std::move(_objects[slot]);
  if (slot + 1 != _objects.size()) {
    _objects[slot] = std::move(_objects.back());
    _objects[slot]->_sceneSlot = slot;
  }
  _objects.pop_back();
  object->_scene = nullptr;
  return owned;
}

void Scene::RemoveRoot(Transform* root) {
  _roots.erase(std::remove(_roots.begin(), _roots.end(), root), _roots.end());
}

void Scene::RegisterComponent(Component* component) {
  Entry entry{component->_creationOrder, component, ClassOf(component)};
  if (_components.empty() || _components.back().Order < entry.Order) {
    // Past the end of any walk in progress, so it is safe at any time.
    _components.push_back(entry);
    return;
  }
  if (_walking > 0) {
    _pending.push_back(entry);
    return;
  }
  InsertInOrder(entry);
}

void Scene::InsertInOrder(const Entry& entry) {
  auto at = std::lower_bound(_components.begin(), _components.end(), entry.Order,
                             [](const Entry& e, uint64_t order) { return e.Order < order; });
  _components.insert(at, entry);
}

namespace {
struct ClassTable {
  std::unordered_map<std::type_index, uint16_t> Index;
  std::vector<uint8_t> EmptyHooks;
  ClassTable() {
    Index.reserve(512);
    EmptyHooks.reserve(512);
  }
};
ClassTable& Classes() {
  static ClassTable table;
  return table;
}
} // namespace

uint16_t Scene::ClassOf(const Component* component) {
  ClassTable& table = Classes();
  auto [at, added] = table.Index.try_emplace(std::type_index(typeid(*component)),
                                             static_cast<uint16_t>(table.EmptyHooks.size()));
  if (added) table.EmptyHooks.push_back(0);
  table.EmptyHooks[at->second] |= component->_emptyHooks;
  return at->second;
}

const uint8_t* Scene::ClassEmptyHooks() { return Classes().EmptyHooks.data(); }

void Scene::NoteEmptyHooks(const Entry& entry) {
  Classes().EmptyHooks[entry.Class] |= entry.Target->_emptyHooks;
}

void Scene::MergePending() {
  std::vector<Entry> pending = std::move(_pending);
  _pending.clear();
  for (const Entry& entry : pending) InsertInOrder(entry);
}

void Scene::UnregisterComponent(Component* component) {
  auto at = std::lower_bound(_components.begin(), _components.end(), component->_creationOrder,
                             [](const Entry& e, uint64_t order) { return e.Order < order; });
  if (at != _components.end() && at->Target == component) {
    at->Target = nullptr;
    ++_deadEntries;
    return;
  }
  std::erase_if(_pending, [component](const Entry& e) { return e.Target == component; });
}

void Scene::Compact() {
  if (_walking == 0 && !_pending.empty()) MergePending();
  if (_deadEntries == 0) return;
  _components.erase(std::remove_if(_components.begin(), _components.end(),
                                   [](const Entry& e) { return e.Target == nullptr; }),
                    _components.end());
  _deadEntries = 0;
}

void Scene::MoveSubtree(GameObject* object, Scene* target) {
  Scene* source = object->GetScene();
  if (source == target) return;
  if (source) {
    std::unique_ptr<GameObject> owned = source->Release(object);
    for (const auto& c : object->Components())
      if (c->_tickable) source->UnregisterComponent(c.get());
    target->Adopt(std::move(owned));
  } else {
    object->_scene = target;
  }
  for (const auto& c : object->Components())
    if (c->_tickable) target->RegisterComponent(c.get());
  Transform* t = object->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) MoveSubtree(t->GetChild(i)->GetGameObject(), target);
}

std::vector<GameObject*> Scene::AllObjects() const {
  std::vector<GameObject*> out;
  out.reserve(_objects.size());
  for (const auto& o : _objects) out.push_back(o.get());
  return out;
}

} // namespace Engine
