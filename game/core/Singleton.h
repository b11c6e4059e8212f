#pragma once
// Base of the game's managers: a scene component of which one instance is wanted. `Instance`
// finds the one in the loaded scenes or creates "(singleton) <qualified name>" that survives scene
// changes. Once the application quits, `Instance` gives none.
//
//   class PoolManager : public Game::Core::Singleton<PoolManager> { ... };
//
// T's qualified dotted name is its type-registry name, or `T::QualifiedName` when it declares one.
#include "game/core/QualifiedTypeName.h"

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"

#include <concepts>
#include <mutex>
#include <string>
#include <vector>

namespace Game::Core {

template <class T>
class Singleton : public Engine::Behaviour {
public:
  // Thread-safe; none after the application started quitting.
  static T* Instance();

  // T's dotted name, as the log lines and the created object show it.
  static std::string SingletonName() {
    if constexpr (requires {
                    { T::QualifiedName } -> std::convertible_to<const char*>;
                  })
      return std::string(T::QualifiedName);
    else
      return QualifiedTypeName(typeid(T));
  }

protected:
  // Called on the living instance when the application quits; overrides call the base.
  virtual void OnApplicationQuit() { _applicationIsQuitting = true; }

private:
  static std::recursive_mutex& Lock() {
    static std::recursive_mutex lock;
    return lock;
  }
  static void ArmHooks();
  static void ResetStatics() {
    _instance.Reset();
    _applicationIsQuitting = false;
    _quitHandlerArmed = false;
  }

  static inline Engine::Ref<T> _instance;
  static inline bool _applicationIsQuitting = false;
  static inline bool _quitHandlerArmed = false;
};

template <class T>
void Singleton<T>::ArmHooks() {
  static const bool resetRegistered = [] {
    Engine::Application::RegisterResetHook(&Singleton<T>::ResetStatics);
    return true;
  }();
  (void)resetRegistered;
  // The engine forgets quitting handlers once it has run them, so arm again after a restart.
  if (_quitHandlerArmed) return;
  _quitHandlerArmed = true;
  Engine::Application::OnQuitting([] {
    if (T* living = _instance.Get()) static_cast<Singleton<T>*>(living)->OnApplicationQuit();
  });
}

template <class T>
T* Singleton<T>::Instance() {
  // The engine's own shutdown counts too, so nothing is created while scenes are torn down.
  if (_applicationIsQuitting || Engine::Application::IsQuitting()) {
    Engine::Log::Warning(
        "[Singleton] Instance '{}' already destroyed on application quit. Won't create again - "
        "returning null.",
        SingletonName());
    return nullptr;
  }
  std::lock_guard guard(Lock());
  if (T* existing = _instance.Get()) return existing;

  ArmHooks();
  std::vector<T*> found = Engine::FindObjectsOfType<T>();
  _instance = found.empty() ? nullptr : found.front();
  if (found.size() > 1) {
    Engine::Log::Error(
        "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
        "Reopening the scene might fix it.");
    return _instance.Get();
  }
  if (found.empty()) {
    // Named before the component wakes, so its Awake already sees the final name.
    Engine::GameObject* holder = Engine::GameObject::Create("(singleton) " + SingletonName());
    _instance = holder->AddComponent<T>();
    Engine::DontDestroyOnLoad(holder);
    Engine::Log::Info("[Singleton] An instance of {} is needed in the scene, so '{}' was created with "
                      "DontDestroyOnLoad.",
                      SingletonName(), holder->Name);
  } else {
    Engine::Log::Info("[Singleton] Using instance already created: {}", found.front()->GetGameObject()->Name);
  }
  return _instance.Get();
}

} // namespace Game::Core
