#pragma once
// Loads scenes by name (assets/scenes/<Name>.json, or a builder registered in code), keeps the
// active scene, the scene that survives scene changes and the store of loaded templates, and
// announces every change of the active scene.
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class GameObject;
class Scene;

// A background scene load. Progress runs from 0 to 0.9 while activation is held, and to 1 once
// the scene is active.
class AsyncOperation {
public:
  float Progress() const { return _progress; }
  bool IsDone() const { return _done; }
  bool AllowSceneActivation = true;
  const std::string& SceneName() const { return _sceneName; }
  bool Failed() const { return _failed; }

private:
  friend class SceneManager;
  std::string _sceneName;
  float _progress = 0.0f;
  bool _done = false;
  bool _failed = false;
};

class SceneManager {
public:
  using SceneBuilder = std::function<void(Scene&)>;
  using ActiveSceneChangedHandler = std::function<void(const std::string& previous, Scene* next)>;
  using ActivationHook = void (*)(Scene*);

  static Scene* ActiveScene();
  static Scene* PersistentScene();
  static Scene* TemplateStore();
  // The running scenes in update order: the active scene, then the persistent one.
  static const std::vector<Scene*>& RunningScenes();

  static bool SceneExists(const std::string& name);
  // Replaces the active scene. Outside a frame it happens at once; during a frame, at its end.
  // Returns false (and logs an error naming it) for an unknown scene or a scene file that cannot
  // be parsed (the error gives line and column); the current scene then stays.
  static bool LoadScene(const std::string& name);
  // Parses the file on a worker and builds the scene at a later frame's end; the operation ends
  // Failed() when the scene is unknown or its file cannot be parsed.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
  // Replaces the active scene with an empty one of that name.
  static Scene* LoadEmptyScene(const std::string& name);

  static void RegisterSceneBuilder(const std::string& name, SceneBuilder builder);
  // Called for every new scene after its objects exist and before they awake (navigation bakes).
  static void RegisterActivationHook(ActivationHook hook);

  // Handlers run after the old scene's objects are gone and before the new ones awake.
  static int AddActiveSceneChangedHandler(ActiveSceneChangedHandler handler);
  static void RemoveActiveSceneChangedHandler(int id);

  // While a scene is being activated (its objects waking): queues `work` to run once every object
  // of it has woken, still inside the load, and returns true. Outside an activation it does
  // nothing and returns false. Used for load work that needs the whole scene awake (warming pools).
  static bool AfterSceneAwake(std::function<void()> work);

  static void DontDestroyOnLoad(GameObject* object);

  // Repeatable runs (a fixed frame delta) wait for a background load's file at the end of the
  // frame after it started, so the scene is ready after the same number of frames every time.
  static void SetWaitForBackgroundReads(bool wait);

  // Engine internals.
  static void ProcessPending();
  static void UnloadAll();
  static void Reset();
  static bool InFrame();
  static void SetInFrame(bool inFrame);
};

} // namespace Engine
