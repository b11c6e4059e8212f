#pragma once
// Runs the component hooks at the right moments: awakening, enabling and disabling as objects
// change state, the start queue, and the deferred destruction at the end of the frame.
#include "engine/core/Object.h"

#include <vector>

namespace Engine {

class Component;
class GameObject;
class Scene;

class Lifecycle {
public:
  // Awake and enable what became active in hierarchy under `root` (when its scene is running).
  static void Wake(GameObject* root);
  // Re-evaluates the subtree after its active-in-hierarchy state may have changed.
  static void ActivationChanged(GameObject* root, bool wasActive);
  static void ComponentEnabledChanged(Component* component);
  static void ComponentAdded(Component* component);

  // Frame step 3.
  static void RunStarts();

  static void Destroy(Object* object, float delay = 0.0f);
  static void DestroyImmediate(Object* object);
  // Frame step 12.
  static void FlushDestroyed();
  static bool HasPendingDestroy();

  // Tears down a scene's objects at once (unloading), running OnDisable and OnDestroy.
  static void DestroySceneObjects(Scene* scene);
  static void Reset();

private:
  static void EnableComponent(Component* c);
  static void DisableComponent(Component* c);
  static void DestroyGameObjectNow(GameObject* go);
  static void DestroyComponentNow(Component* c);
};

// Schedules destruction of an object or component at the end of the frame (or after a delay in
// game seconds).
inline void Destroy(Object* object, float delay = 0.0f) { Lifecycle::Destroy(object, delay); }
inline void DestroyImmediate(Object* object) { Lifecycle::DestroyImmediate(object); }

} // namespace Engine
