#pragma once
// A scene owns its objects: the root order for searches and the creation-ordered list of
// components that take part in the update phases.
#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class Component;
class GameObject;
class Transform;

class Scene {
public:
  explicit Scene(std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  const std::string& Name() const { return _name; }
  // A running scene's objects awake and receive hooks; a scene being built in the background,
  // or the template store, does not run.
  bool IsRunning() const { return _running; }
  const std::vector<Transform*>& Roots() const { return _roots; }
  std::vector<GameObject*> GetRootGameObjects() const;
  size_t ObjectCount() const { return _objects.size(); }
  // The scene file's "settings" block (navigation bake settings and the like); an empty object
  // when the file has none.
  const nlohmann::json& Settings() const;
  void SetSettings(const nlohmann::json& settings);

  // Calls `f(component)` for every live component in creation order. Components added during the
  // walk are not visited; ones that belong before the end of the list (an older object moved in
  // from another scene) wait aside until the outermost walk ends, so no index shifts under it.
  template <class F> void ForEachComponent(F&& f) {
    WalkGuard guard(this);
    const size_t count = _components.size();
    for (size_t i = 0; i < count; ++i)
      if (Component* c = _components[i].Target) f(c);
  }

  // The same walk for one update hook (a bit of `Component::FrameHook`). Which hooks a component
  // leaves empty depends on its class alone, so the walk learns them per class (from the instances
  // it calls) and passes over the others of the class without touching them: pooled objects that
  // never ran a frame included. Each hook keeps its own creation-ordered list without the classes
  // known to leave it empty (dropped when the scene compacts), so a walk costs the components that
  // may have work, not every component of the scene.
  template <class F> void ForEachComponentWithHook(uint8_t hook, F&& f) {
    WalkGuard guard(this);
    std::vector<Entry>& list = _hooks[HookSlot(hook)].Entries;
    const size_t count = list.size();
    const uint8_t* empty = ClassEmptyHooks();
    for (size_t i = 0; i < count; ++i) {
      if (empty[list[i].Class] & hook) continue;
      Component* c = list[i].Target;
      if (!c) continue;
      f(c);
      // The entry died (its component with it) if the hook destroyed the component.
      if (list[i].Target == c) NoteEmptyHooks(list[i]);
      empty = ClassEmptyHooks();
    }
  }

  // Engine internals.
  void SetRunning(bool running) { _running = running; }
  GameObject* Adopt(std::unique_ptr<GameObject> object);
  std::unique_ptr<GameObject> Release(GameObject* object);
  void AddRoot(Transform* root) { _roots.push_back(root); }
  void RemoveRoot(Transform* root);
  std::vector<Transform*>& MutableRoots() { return _roots; }
  void RegisterComponent(Component* component);
  void UnregisterComponent(Component* component);
  void Compact();
  // Moves an object and all its descendants (ownership and update entries) to another scene.
  static void MoveSubtree(GameObject* object, Scene* target);
  // Objects in creation order of adoption; used when a scene is torn down.
  std::vector<GameObject*> AllObjects() const;

private:
  struct Entry {
    uint64_t Order;
    Component* Target;
    uint16_t Class = 0; // the component's class, for the hooks it leaves empty
  };
  struct WalkGuard {
    Scene* Owner;
    explicit WalkGuard(Scene* owner) : Owner(owner) { ++Owner->_walking; }
    ~WalkGuard() {
      if (--Owner->_walking == 0 && Owner->HasPending()) Owner->MergePending();
    }
  };
  // The entries of one update hook: those of `_components` whose class is not known to leave the
  // hook empty, in the same order, with the same rules for entries added during a walk.
  struct HookList {
    std::vector<Entry> Entries;
    std::vector<Entry> Pending;
    size_t DeadEntries = 0;
  };
  static constexpr size_t HookCount = 3;
  static constexpr size_t HookSlot(uint8_t hook) { return hook == 1 ? 0 : hook == 2 ? 1 : 2; }
  static constexpr uint8_t HookBit(size_t slot) { return static_cast<uint8_t>(1u << slot); }
  static void Add(std::vector<Entry>& list, std::vector<Entry>& pending, const Entry& entry, bool walking);
  static bool Remove(std::vector<Entry>& list, std::vector<Entry>& pending, const Component* component);
  static void InsertInOrder(std::vector<Entry>& list, const Entry& entry);
  static void NoteEmptyHooks(const Entry& entry);
  // Counts what the class table has learned, so a scene knows when its hook lists can shrink.
  static uint64_t EmptyHooksLearned();
  static uint16_t ClassOf(const Component* component);
  // The empty-hook bits learned for each class so far.
  static const uint8_t* ClassEmptyHooks();
  bool HasPending() const {
    return !_pending.empty() || !_hooks[0].Pending.empty() || !_hooks[1].Pending.empty() ||
           !_hooks[2].Pending.empty();
  }
  void MergePending();

  std::string _name;
  bool _running = false;
  std::vector<std::unique_ptr<GameObject>> _objects;
  std::vector<Transform*> _roots;
  std::vector<Entry> _components;
  std::vector<Entry> _pending; // registered mid-walk out of order; merged when the walk ends
  int _walking = 0;            // ForEachComponent calls on the stack
  size_t _deadEntries = 0;
  HookList _hooks[HookCount];
  uint64_t _hooksPrunedAt = 0; // EmptyHooksLearned() when the hook lists were last pruned
  std::unique_ptr<nlohmann::json> _settings;
};

} // namespace Engine
