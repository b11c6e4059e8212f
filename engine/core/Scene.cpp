/*
 * Keeps a scene's objects in an owning list and their update entries in lists sorted by creation
 * order, one for all components and one per update hook. Because the lists stay sorted, entries
 * are found by binary search. While a walk is on the stack, removal blanks an entry and an
 * out-of-order insertion waits aside, so the walk's indices hold; Compact later drops the blanks.
 * What is learned about hooks a class leaves empty sits in one table shared by all scenes.
 */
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

// Defined here because the header only forward-declares GameObject and the JSON type, and
// destroying the owning pointers needs both complete.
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

// Fills the gap with the last object instead of shifting the rest: releasing slot 1 of 4 moves the
// object in slot 3 to slot 1 and rewrites its _sceneSlot. An object that is not at its recorded
// slot here gives null and changes nothing.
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

// With orders 3, 5, 9 in the list, order 12 is appended at once, while order 7 goes between 5 and
// 9, or into pending if a walk is running.
void Scene::Add(std::vector<Entry>& list, std::vector<Entry>& pending, const Entry& entry, bool walking) {
  if (list.empty() || list.back().Order < entry.Order) {
    // Past the end of any walk in progress, so it is safe at any time.
    list.push_back(entry);
    return;
  }
  if (walking) {
    pending.push_back(entry);
    return;
  }
  InsertInOrder(list, entry);
}

void Scene::RegisterComponent(Component* component) {
  Entry entry{component->_creationOrder, component, ClassOf(component)};
  const bool walking = _walking > 0;
  Add(_components, _pending, entry, walking);
  // Read after ClassOf, which may add a class and so move the table's storage. A value of 5 (slots
  // 0 and 2 empty) enters the component in slot 1's list alone.
  const uint8_t empty = ClassEmptyHooks()[entry.Class];
  for (size_t slot = 0; slot < HookCount; ++slot)
    if (!(empty & HookBit(slot))) Add(_hooks[slot].Entries, _hooks[slot].Pending, entry, walking);
}

void Scene::InsertInOrder(std::vector<Entry>& list, const Entry& entry) {
  auto at = std::lower_bound(list.begin(), list.end(), entry.Order,
                             [](const Entry& e, uint64_t order) { return e.Order < order; });
  list.insert(at, entry);
}

namespace {
struct ClassTable {
  std::unordered_map<std::type_index, uint16_t> Index;
  std::vector<uint8_t> EmptyHooks;
  uint64_t Learned = 0; // bumped whenever a class is found to leave another hook empty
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

// Gives a class the next free index the first time it is seen and the same one afterwards; entries
// store it to look up EmptyHooks. Bits are only added, so one instance's finding holds for the
// whole class.
uint16_t Scene::ClassOf(const Component* component) {
  ClassTable& table = Classes();
  auto [at, added] = table.Index.try_emplace(std::type_index(typeid(*component)),
                                             static_cast<uint16_t>(table.EmptyHooks.size()));
  if (added) table.EmptyHooks.push_back(0);
  uint8_t& empty = table.EmptyHooks[at->second];
  if ((empty | component->_emptyHooks) != empty) {
    empty |= component->_emptyHooks;
    ++table.Learned;
  }
  return at->second;
}

uint64_t Scene::EmptyHooksLearned() { return Classes().Learned; }

const uint8_t* Scene::ClassEmptyHooks() { return Classes().EmptyHooks.data(); }

void Scene::NoteEmptyHooks(const Entry& entry) {
  ClassTable& table = Classes();
  uint8_t& empty = table.EmptyHooks[entry.Class];
  if ((empty | entry.Target->_emptyHooks) == empty) return;
  empty |= entry.Target->_emptyHooks;
  ++table.Learned;
}

void Scene::MergePending() {
  // In place: the pending lists keep their storage, so merging allocates nothing once warm.
  for (const Entry& entry : _pending) InsertInOrder(_components, entry);
  _pending.clear();
  for (HookList& hook : _hooks) {
    for (const Entry& entry : hook.Pending) InsertInOrder(hook.Entries, entry);
    hook.Pending.clear();
  }
}

// Returns true when an entry was blanked, which the caller must count so that Compact knows to
// erase it. The blank keeps its Order, so binary search still works. Pending entries can be erased
// outright, as no walk iterates over them.
bool Scene::Remove(std::vector<Entry>& list, std::vector<Entry>& pending, const Component* component) {
  auto at = std::lower_bound(list.begin(), list.end(), component->_creationOrder,
                             [](const Entry& e, uint64_t order) { return e.Order < order; });
  if (at != list.end() && at->Target == component) {
    at->Target = nullptr;
    return true;
  }
  std::erase_if(pending, [component](const Entry& e) { return e.Target == component; });
  return false;
}

void Scene::UnregisterComponent(Component* component) {
  if (Remove(_components, _pending, component)) ++_deadEntries;
  for (HookList& hook : _hooks)
    if (Remove(hook.Entries, hook.Pending, component)) ++hook.DeadEntries;
}

// Must run with no walk in progress, since erasing shifts the indices a walk relies on.
void Scene::Compact() {
  if (_walking == 0 && HasPending()) MergePending();
  if (_deadEntries != 0) {
    _components.erase(std::remove_if(_components.begin(), _components.end(),
                                     [](const Entry& e) { return e.Target == nullptr; }),
                      _components.end());
    _deadEntries = 0;
  }
  // The counter covers all scenes, so a class learned in another scene also makes this one prune
  // its hook lists, even with no dead entries.
  const bool learned = _hooksPrunedAt != EmptyHooksLearned();
  const uint8_t* empty = ClassEmptyHooks();
  for (size_t slot = 0; slot < HookCount; ++slot) {
    HookList& hook = _hooks[slot];
    if (hook.DeadEntries == 0 && !learned) continue;
    const uint8_t bit = HookBit(slot);
    hook.Entries.erase(
        std::remove_if(hook.Entries.begin(), hook.Entries.end(),
                       [&](const Entry& e) { return e.Target == nullptr || (empty[e.Class] & bit); }),
        hook.Entries.end());
    hook.DeadEntries = 0;
  }
  _hooksPrunedAt = EmptyHooksLearned();
}

// Leaves the root lists alone; the caller updates them. Entries keep their creation order, so they
// may land in the middle of the target's lists.
void Scene::MoveSubtree(GameObject* object, Scene* target) {
  Scene* source = object->GetScene();
  if (source == target) return;
  if (source) {
    std::unique_ptr<GameObject> owned = source->Release(object);
    // The object is still alive here because `owned` holds it between the two scenes.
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
