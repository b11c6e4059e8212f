/*
 * Drives components through Awake, OnEnable, Start, OnDisable and OnDestroy, and frees objects
 * when their time comes. Flags on each component record which hooks have run, so a hook is not
 * repeated when calls nest. Enabling queues a component for RunStarts, and Destroy queues an
 * object for FlushDestroyed. Since hooks can change the tree or destroy things, walks that call
 * them go over snapshots of refs and test each ref before use.
 */
#include "engine/core/Lifecycle.h"

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/rx/Scheduler.h"

#include <algorithm>
#include <deque>

namespace Engine {

namespace {
// Each queue is swapped into its batch before being processed, so hooks can append to the queue
// without disturbing the loop over the batch.
std::vector<Ref<Component>> g_startQueue;
std::vector<Ref<Component>> g_startBatch;
std::vector<Ref<Object>> g_destroyQueue;
std::vector<Ref<Object>> g_destroyBatch;

bool SceneRuns(const GameObject* go) { return go->GetScene() && go->GetScene()->IsRunning(); }

// Depth-first list of an object and its descendants, taken before hooks can change the tree.
void Collect(GameObject* go, std::vector<Ref<GameObject>>& out) {
  out.emplace_back(go);
  Transform* t = go->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) Collect(t->GetChild(i)->GetGameObject(), out);
}

// Plain pointers will do here: the list is taken after the teardown hooks have run and serves only
// to release the objects.
void CollectRaw(GameObject* go, std::vector<GameObject*>& out) {
  out.push_back(go);
  Transform* t = go->GetTransform();
  for (size_t i = 0; i < t->ChildCount(); ++i) CollectRaw(t->GetChild(i)->GetGameObject(), out);
}

// Reusable lists for the snapshots below, one per nesting depth (hooks may activate other
// objects while a walk is running), so that switching objects on and off allocates nothing once
// warm.
template <class T>
class ScratchLists {
public:
  // Holds one list for a scope. Leases must end in the reverse order of Acquire, which scoping
  // ensures, because release just lowers the depth. A copy would lower it twice, hence the deleted
  // copy operations.
  class Lease {
  public:
    Lease(ScratchLists& owner, std::vector<T>& list) : _owner(owner), List(list) {}
    ~Lease() {
      // Clearing keeps the vector's capacity for the next lease at this depth.
      List.clear();
      --_owner._depth;
    }
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;

  private:
    ScratchLists& _owner;

  public:
    std::vector<T>& List;
  };

  Lease Acquire() {
    if (_depth == _lists.size()) _lists.emplace_back(); // a deque keeps earlier lists in place
    return Lease(*this, _lists[_depth++]);
  }

private:
  std::deque<std::vector<T>> _lists;
  size_t _depth = 0;
};

ScratchLists<Ref<GameObject>> g_objectLists;
ScratchLists<Ref<Component>> g_componentLists;

// Snapshot of an object's components, so hooks may add or remove components safely.
void ComponentsOf(GameObject* go, std::vector<Ref<Component>>& out) {
  for (const auto& c : go->Components()) out.emplace_back(c.get());
}
} // namespace

void Lifecycle::EnableComponent(Component* c) {
  // Set before the hook, so a nested Wake or activity change started by OnEnable does not enable
  // the component again.
  c->_enabledNotified = true;
  c->OnEnable();
  // Only tickable components get a Start. The queued flag keeps one that is switched off and on
  // before RunStarts from being listed twice.
  if (!c->_started && !c->_startQueued && c->_tickable) {
    c->_startQueued = true;
    g_startQueue.emplace_back(c);
  }
}

void Lifecycle::DisableComponent(Component* c) {
  c->_enabledNotified = false;
  c->OnDisable();
}

void Lifecycle::Wake(GameObject* root) {
  if (!root || !SceneRuns(root) || !root->ActiveInHierarchy()) return;
  auto objects = g_objectLists.Acquire();
  Collect(root, objects.List);
  for (const Ref<GameObject>& ref : objects.List) {
    GameObject* go = ref.Get();
    // Tested again for each object, since a hook run earlier in this walk may have destroyed it or
    // switched it off.
    if (!go || !go->ActiveInHierarchy()) continue;
    auto components = g_componentLists.Acquire();
    ComponentsOf(go, components.List);
    for (const Ref<Component>& cref : components.List) {
      Component* c = cref.Get();
      if (!c || c->_destroyPending) continue;
      // A disabled component on an active object still gets Awake; OnEnable waits until it is
      // enabled.
      if (!c->_awake) {
        c->_awake = true;
        c->Awake();
      }
      // The ref is tested again because Awake may have destroyed the component.
      if (cref && !c->_enabledNotified && c->IsActiveAndEnabled()) EnableComponent(c);
    }
  }
}

// The caller passes the state from before the change; if the result is the same, as when a child
// is toggled under an inactive parent, no hook runs.
void Lifecycle::ActivationChanged(GameObject* root, bool wasActive) {
  if (!SceneRuns(root)) return;
  const bool nowActive = root->ActiveInHierarchy();
  if (nowActive == wasActive) return;
  if (nowActive) {
    Wake(root);
    return;
  }
  auto objects = g_objectLists.Acquire();
  Collect(root, objects.List);
  for (const Ref<GameObject>& ref : objects.List) {
    if (!ref) continue;
    auto components = g_componentLists.Acquire();
    ComponentsOf(ref.Get(), components.List);
    // The hierarchy is already inactive here, so the notified flag tells which components are owed
    // an OnDisable.
    for (const Ref<Component>& cref : components.List)
      if (Component* c = cref.Get(); c && c->_enabledNotified) DisableComponent(c);
  }
}

void Lifecycle::ComponentEnabledChanged(Component* c) {
  GameObject* go = c->GetGameObject();
  // A component that is not awake yet is left to Wake, which calls Awake before OnEnable.
  if (!go || !SceneRuns(go) || !c->_awake || !go->ActiveInHierarchy()) return;
  if (c->IsEnabledSelf() && !c->_enabledNotified) EnableComponent(c);
  else if (!c->IsEnabledSelf() && c->_enabledNotified) DisableComponent(c);
}

void Lifecycle::ComponentAdded(Component* c) {
  GameObject* go = c->GetGameObject();
  // On an inactive object nothing runs now; Wake catches up when the object becomes active.
  if (!SceneRuns(go) || !go->ActiveInHierarchy()) return;
  c->_awake = true;
  c->Awake();
  if (!c->_enabledNotified && c->IsActiveAndEnabled()) EnableComponent(c);
}

void Lifecycle::RunStarts() {
  // Components enabled by a Start land in the other vector and get their own Start on the next
  // call.
  g_startBatch.swap(g_startQueue);
  for (const Ref<Component>& ref : g_startBatch) {
    Component* c = ref.Get();
    if (!c) continue;
    // Cleared even when Start is skipped, so a component disabled in the meantime can be queued
    // again when it is next enabled.
    c->_startQueued = false;
    if (c->_started || c->_destroyPending || !c->_enabledNotified) continue;
    c->_started = true;
    c->Start();
  }
  g_startBatch.clear();
}

void Lifecycle::Destroy(Object* object, float delay) {
  if (!object) return;
  if (delay > 0.0f) {
    Ref<Object> ref(object);
    // The timer holds a ref, so an object that dies before the delay ends is passed over.
    // Otherwise it joins the queue like an undelayed request.
    Scheduler::Main().Timer(delay, [ref] {
      if (ref) Lifecycle::Destroy(ref.Get());
    });
    return;
  }
  if (auto* go = dynamic_cast<GameObject*>(object)) {
    // A repeated request is dropped here, so the object is queued once.
    if (go->_destroyPending) return;
    go->_destroyPending = true;
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (c->_destroyPending) return;
    if (dynamic_cast<Transform*>(c)) {
      Log::Error("Destroying the transform of \"{}\" is not allowed; destroy the object instead",
                 c->GetGameObject() ? c->GetGameObject()->Name : std::string("?"));
      return;
    }
    c->_destroyPending = true;
    if (c->GetGameObject()) c->GetGameObject()->ForgetLookups();
  }
  g_destroyQueue.emplace_back(object);
}

// Bypasses the queue and runs the teardown before returning. Null does nothing, and a transform is
// ignored without a log line.
void Lifecycle::DestroyImmediate(Object* object) {
  if (auto* go = dynamic_cast<GameObject*>(object)) DestroyGameObjectNow(go);
  else if (auto* c = dynamic_cast<Component*>(object)) {
    if (!dynamic_cast<Transform*>(c)) DestroyComponentNow(c);
  }
}

bool Lifecycle::HasPendingDestroy() { return !g_destroyQueue.empty(); }

void Lifecycle::FlushDestroyed() {
  // Repeats until the queue stays empty, so objects that OnDisable or OnDestroy pass to Destroy go
  // in the same flush.
  while (!g_destroyQueue.empty()) {
    g_destroyBatch.swap(g_destroyQueue);
    for (const Ref<Object>& ref : g_destroyBatch) {
      Object* o = ref.Get();
      // Empty when an earlier entry already took it down, such as a child queued along with its
      // parent.
      if (!o) continue;
      if (auto* go = dynamic_cast<GameObject*>(o)) DestroyGameObjectNow(go);
      else if (auto* c = dynamic_cast<Component*>(o)) DestroyComponentNow(c);
    }
    g_destroyBatch.clear();
  }
}

void Lifecycle::DestroyGameObjectNow(GameObject* root) {
  auto objects = g_objectLists.Acquire();
  Collect(root, objects.List);
  // The whole subtree gets OnDisable before any OnDestroy runs, so a child's OnDisable can still
  // use a parent that has not had its OnDestroy.
  for (const Ref<GameObject>& ref : objects.List) {
    if (!ref) continue;
    auto components = g_componentLists.Acquire();
    ComponentsOf(ref.Get(), components.List);
    for (const Ref<Component>& cref : components.List)
      if (Component* c = cref.Get(); c && c->_enabledNotified) DisableComponent(c);
  }
  for (const Ref<GameObject>& ref : objects.List) {
    if (!ref) continue;
    auto components = g_componentLists.Acquire();
    ComponentsOf(ref.Get(), components.List);
    for (const Ref<Component>& cref : components.List) {
      Component* c = cref.Get();
      // Components that never woke get no OnDestroy.
      if (c && c->_awake) {
        c->_awake = false;
        c->OnDestroy();
      }
    }
  }
  if (!root->GetTransform()) return;
  root->GetTransform()->DetachFromParent();
  // Collected afresh because the hooks may have added or moved children. For A with child B and
  // grandchild C the list is A, B, C, and the release order C, B, A.
  std::vector<GameObject*> doomed;
  CollectRaw(root, doomed);
  // Children go before their parents.
  for (auto it = doomed.rbegin(); it != doomed.rend(); ++it) {
    GameObject* go = *it;
    Scene* scene = go->GetScene();
    // Must come before the release, or the scene would keep pointers to freed components.
    for (const auto& c : go->Components())
      if (c->_tickable && scene) scene->UnregisterComponent(c.get());
    // Ownership moves into this local, so the object is deleted at the end of each turn of the
    // loop.
    std::unique_ptr<GameObject> owned = scene ? scene->Release(go) : nullptr;
    if (!owned) Log::Error("Object \"{}\" has no owning scene while being destroyed", go->Name);
  }
}

void Lifecycle::DestroyComponentNow(Component* c) {
  GameObject* go = c->GetGameObject();
  if (!go) return;
  if (c->_enabledNotified) DisableComponent(c);
  if (c->_awake) {
    c->_awake = false;
    c->OnDestroy();
  }
  // Hooks and unregistering need a live component, so the erase comes last and `c` is not used
  // after it.
  if (c->_tickable && go->GetScene()) go->GetScene()->UnregisterComponent(c);
  auto& list = go->_components;
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  go->ForgetLookups();
  if (it != list.end()) list.erase(it);
  go->ForgetLookups();
}

void Lifecycle::DestroySceneObjects(Scene* scene) {
  // Works on a separate list, since each teardown removes a root from the scene.
  std::vector<GameObject*> roots = scene->GetRootGameObjects();
  for (GameObject* root : roots) DestroyGameObjectNow(root);
}

void Lifecycle::Reset() {
  // Pending entries are dropped without running any hook.
  g_startQueue.clear();
  g_destroyQueue.clear();
}

} // namespace Engine
