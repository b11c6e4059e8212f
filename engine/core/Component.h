#pragma once
// Components give game objects their behaviour. Every hook is virtual and optional; the engine
// calls them in the order of the frame (see Application).
#include "engine/core/Object.h"

#include <cstdint>
#include <vector>

namespace Engine {

class GameObject;
class Transform;
class Collider;
class Rigidbody;
struct Collision;

class Component : public Object {
public:
  Component() = default;
  // Copies keep designer values but none of the identity or lifecycle state of the original.
  Component(const Component& other);
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject* GetGameObject() const { return _gameObject; }
  Transform* GetTransform() const;

  // Enabled flag for kinds that have one (behaviours, colliders); plain components are always on.
  virtual bool IsEnabledSelf() const { return true; }
  bool IsActiveAndEnabled() const;

  // Per-frame hooks, for asking whether this component's kind leaves one empty.
  enum FrameHook : uint8_t { EmptyFixedUpdate = 1, EmptyUpdate = 2, EmptyLateUpdate = 4 };
  bool LeavesEmpty(FrameHook hook) const { return (_emptyHooks & hook) != 0; }
  bool IsAwake() const { return _awake; }
  bool HasStarted() const { return _started; }
  bool IsBeingDestroyed() const { return _destroyPending; }

  template <class T>
  T* GetComponent() const;

  // The physics scene's own kind checks (no type lookups while it links colliders to bodies).
  virtual Collider* AsCollider() { return nullptr; }
  virtual Rigidbody* AsRigidbody() { return nullptr; }

  // Hooks.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The base bodies of the three per-frame hooks note that the component's kind leaves them
  // empty, so the frame skips them from then on (an override that wants the base's body
  // must not call Component's own).
  virtual void FixedUpdate() { _emptyHooks |= EmptyFixedUpdate; }
  virtual void Update() { _emptyHooks |= EmptyUpdate; }
  virtual void LateUpdate() { _emptyHooks |= EmptyLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnTriggerEnter(Collider*) {}
  virtual void OnTriggerStay(Collider*) {}
  virtual void OnTriggerExit(Collider*) {}
  // Called on every component of an object whose parent changed.
  virtual void OnTransformParentChanged() {}

private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Scene;

  GameObject* _gameObject = nullptr;
  uint64_t _creationOrder = 0;
  bool _awake = false;
  bool _enabledNotified = false; // OnEnable ran and OnDisable has not
  bool _started = false;
  bool _startQueued = false;
  bool _destroyPending = false;
  bool _tickable = true; // takes part in the update phases
  uint8_t _emptyHooks = 0;
};

// A component that can be switched on and off.
class Behaviour : public Component {
public:
  bool IsEnabledSelf() const override { return _enabled; }
  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);

private:
  friend class SceneReader;
  bool _enabled = true;
};

} // namespace Engine

#include "engine/core/GameObject.h"

template <class T>
T* Engine::Component::GetComponent() const {
  return _gameObject ? _gameObject->GetComponent<T>() : nullptr;
}
