/*
 * Takes a scene from its name to being active: it finds a builder or file, builds the objects in a
 * scene that is not running, then hands that scene to Activate, which tears down the old one and
 * wakes the new. A load asked for during a frame, and a background load, wait in shared state
 * until ProcessPending picks them up. The active and persistent scenes run, while the template
 * store does not. Whatever replaces the active scene must also refresh the list of running scenes.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/Background.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Lifecycle.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <nlohmann/json.hpp>

#include <chrono>
#include <future>
#include <map>

namespace Engine {

namespace {
// Moves through three stages: Parse is valid while the file is being read, Built is set once the
// objects exist, and the entry is erased on activation or failure. Taking the result makes Parse
// invalid, so a load is built once.
struct PendingLoad {
  std::shared_ptr<AsyncOperation> Operation;
  std::future<std::shared_ptr<nlohmann::json>> Parse;
  std::unique_ptr<Scene> Built;
};

struct State {
  std::unique_ptr<Scene> Active = std::make_unique<Scene>("Untitled");
  std::unique_ptr<Scene> Persistent = std::make_unique<Scene>("DontDestroyOnLoad");
  std::unique_ptr<Scene> Templates = std::make_unique<Scene>("Templates");
  std::vector<Scene*> Running;
  std::map<std::string, SceneManager::SceneBuilder> Builders;
  std::vector<SceneManager::ActivationHook> Hooks;
  std::vector<std::pair<int, SceneManager::ActiveSceneChangedHandler>> Handlers;
  int NextHandlerId = 1;
  std::string DeferredLoad;
  std::shared_ptr<nlohmann::json> DeferredDoc; // the deferred scene's file, parsed when asked for
  std::vector<PendingLoad> Loads;
  bool InFrame = false;
  bool WaitForReads = false;
  bool Activating = false;
  std::vector<std::function<void()>> AfterAwake;

  State() {
    Active->SetRunning(true);
    Persistent->SetRunning(true);
    UpdateRunning();
  }
  // Running holds raw pointers, so this has to follow each replacement of Active, or the list
  // would point at a destroyed scene.
  void UpdateRunning() { Running = {Active.get(), Persistent.get()}; }
};

State& S() {
  static State state;
  return state;
}

std::string ScenePath(const std::string& name) { return "scenes/" + name + ".json"; }

// Builds a scene that is not yet running: from its builder, or from a parsed file.
std::unique_ptr<Scene> BuildScene(const std::string& name, const nlohmann::json* doc) {
  auto scene = std::make_unique<Scene>(name);
  // A builder wins over a file of the same name. With neither a builder nor a document the scene
  // comes back empty.
  auto builder = S().Builders.find(name);
  if (builder != S().Builders.end()) {
    builder->second(*scene);
    return scene;
  }
  if (doc) SceneReader::BuildScene(*doc, Resources::FindFile(ScenePath(name)), *scene);
  return scene;
}

// Null has two meanings: the scene has a builder and needs no file, or parsing failed and the
// error was logged. Callers tell them apart by looking in Builders.
std::shared_ptr<nlohmann::json> ParseSceneFile(const std::string& name) {
  if (S().Builders.count(name)) return nullptr;
  std::string error;
  auto doc = SceneReader::ParseFile(Resources::FindFile(ScenePath(name)), error);
  if (!doc) Log::Error("{}", error);
  return doc;
}

// The order matters: old objects go first, hooks and handlers then see the new scene built but not
// yet running, and its objects wake last.
void Activate(std::unique_ptr<Scene> next) {
  State& s = S();
  // Copied, because the scene that owns the name is destroyed when Active is replaced below.
  const std::string previous = s.Active->Name();
  Lifecycle::FlushDestroyed();
  Lifecycle::DestroySceneObjects(s.Active.get());
  s.Active = std::move(next);
  s.UpdateRunning();
  Time::MarkLevelLoaded();
  for (auto hook : s.Hooks) hook(s.Active.get());
  auto handlers = s.Handlers; // a handler may remove itself
  for (auto& [id, handler] : handlers) handler(previous, s.Active.get());
  s.Active->SetRunning(true);
  s.Activating = true;
  // The roots come as a copy, so objects that add roots while waking do not disturb this loop.
  for (GameObject* root : s.Active->GetRootGameObjects()) Lifecycle::Wake(root);
  s.Activating = false;
  // Work that waited for the whole scene to be awake; it may queue no more.
  std::vector<std::function<void()>> after;
  // Activating is already false and the queue is emptied before it runs, so work that calls
  // AfterSceneAwake gets false.
  after.swap(s.AfterAwake);
  for (auto& work : after) work();
}
} // namespace

Scene* SceneManager::ActiveScene() { return S().Active.get(); }
Scene* SceneManager::PersistentScene() { return S().Persistent.get(); }
Scene* SceneManager::TemplateStore() { return S().Templates.get(); }
const std::vector<Scene*>& SceneManager::RunningScenes() { return S().Running; }
bool SceneManager::InFrame() { return S().InFrame; }
void SceneManager::SetInFrame(bool inFrame) { S().InFrame = inFrame; }

bool SceneManager::SceneExists(const std::string& name) {
  return S().Builders.count(name) > 0 || !Resources::FindFile(ScenePath(name)).empty();
}

// The file is parsed at once even during a frame, so the caller learns of a bad file from the
// return value. During a frame, true means only that the load is queued, and a later call in the
// same frame replaces it.
bool SceneManager::LoadScene(const std::string& name) {
  if (!SceneExists(name)) {
    Log::Error("Scene \"{}\" could not be loaded: there is no scene of that name", name);
    return false;
  }
  // A scene file that cannot be parsed fails the load and leaves the current scene in place.
  const bool fromFile = S().Builders.count(name) == 0;
  auto doc = ParseSceneFile(name);
  if (fromFile && !doc) return false;
  if (S().InFrame) {
    S().DeferredLoad = name;
    S().DeferredDoc = std::move(doc);
    return true;
  }
  Activate(BuildScene(name, doc.get()));
  return true;
}

// An unknown scene gives an operation that is already done and failed and is not queued.
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
  auto op = std::make_shared<AsyncOperation>();
  op->_sceneName = name;
  if (!SceneExists(name)) {
    Log::Error("Scene \"{}\" could not be loaded: there is no scene of that name", name);
    op->_failed = true;
    op->_done = true;
    return op;
  }
  PendingLoad load;
  load.Operation = op;
  // Reading and parsing the file happens on a worker; objects are built on the main thread.
  std::string path = S().Builders.count(name) ? std::string() : Resources::FindFile(ScenePath(name));
  // Captures the path by value and leaves the shared state alone, as it may run on a worker. A
  // scene with a builder has an empty path and yields null here; ProcessPending then runs the
  // builder.
  auto parse = [path]() -> std::shared_ptr<nlohmann::json> {
    if (path.empty()) return nullptr;
    std::string error;
    auto doc = SceneReader::ParseFile(path, error);
    if (!doc) Log::Error("{}", error);
    return doc;
  };
  // Without threads (the browser build) the file is read on the main thread at the next frame.
  load.Parse = Background::Start(parse);
  op->_progress = 0.1f;
  S().Loads.push_back(std::move(load));
  return op;
}

// Goes straight to Activate, so a builder or file registered under this name is not used.
Scene* SceneManager::LoadEmptyScene(const std::string& name) {
  Activate(std::make_unique<Scene>(name));
  return ActiveScene();
}

void SceneManager::RegisterSceneBuilder(const std::string& name, SceneBuilder builder) {
  S().Builders[name] = std::move(builder);
}

void SceneManager::SetWaitForBackgroundReads(bool wait) { S().WaitForReads = wait; }

void SceneManager::RegisterActivationHook(ActivationHook hook) { S().Hooks.push_back(hook); }

int SceneManager::AddActiveSceneChangedHandler(ActiveSceneChangedHandler handler) {
  int id = S().NextHandlerId++;
  S().Handlers.emplace_back(id, std::move(handler));
  return id;
}

void SceneManager::RemoveActiveSceneChangedHandler(int id) {
  auto& handlers = S().Handlers;
  std::erase_if(handlers, [id](const auto& entry) { return entry.first == id; });
}

bool SceneManager::AfterSceneAwake(std::function<void()> work) {
  State& s = S();
  if (!s.Activating || !work) return false;
  s.AfterAwake.push_back(std::move(work));
  return true;
}

// Works on the root of the object's hierarchy, so the parents and siblings come along too. The old
// scene's root entry must go before the move, while the root still points at that scene.
void SceneManager::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* root = object->GetTransform()->Root()->GetGameObject();
  Scene* persistent = PersistentScene();
  if (root->GetScene() == persistent) return;
  if (Scene* old = root->GetScene()) old->RemoveRoot(root->GetTransform());
  Scene::MoveSubtree(root, persistent);
  persistent->AddRoot(root->GetTransform());
  Lifecycle::Wake(root);
}

// Handles the deferred load first, then background loads in the order they were started.
void SceneManager::ProcessPending() {
  State& s = S();
  if (!s.DeferredLoad.empty()) {
    std::string name = std::move(s.DeferredLoad);
    // Cleared before Activate, so a load deferred while the new scene wakes is kept for the next
    // call.
    s.DeferredLoad.clear();
    auto doc = std::move(s.DeferredDoc);
    Activate(BuildScene(name, doc.get()));
  }
  for (size_t i = 0; i < s.Loads.size();) {
    PendingLoad& load = s.Loads[i];
    if (!load.Built && load.Parse.valid() && s.WaitForReads) load.Parse.wait();
    // Testing for anything but a timeout also accepts a deferred future, whose parse then runs
    // inside get() on this thread.
    if (!load.Built && load.Parse.valid() &&
        load.Parse.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
      auto doc = load.Parse.get();
      const std::string& name = load.Operation->_sceneName;
      if (!doc && S().Builders.count(name) == 0) {
        // The worker logged why the file could not be parsed; the current scene stays.
        load.Operation->_failed = true;
        load.Operation->_done = true;
        // The next load slides into index i, so i is not advanced.
        s.Loads.erase(s.Loads.begin() + static_cast<long>(i));
        continue;
      }
      load.Built = BuildScene(name, doc.get());
      load.Operation->_progress = 0.9f;
    }
    // Checked on each call, so a held scene stays built at 0.9 until activation is allowed. A load
    // whose parse has just finished can activate in the same pass.
    if (load.Built && load.Operation->AllowSceneActivation) {
      // Moved to locals because the erase ends the use of `load`, and waking objects may start
      // loads that grow the list. The operation is marked done only after the scene is awake.
      auto op = load.Operation;
      auto scene = std::move(load.Built);
      s.Loads.erase(s.Loads.begin() + static_cast<long>(i));
      Activate(std::move(scene));
      op->_progress = 1.0f;
      op->_done = true;
      continue;
    }
    ++i;
  }
}

void SceneManager::UnloadAll() {
  State& s = S();
  // Waits for running parses before their entries are dropped.
  for (auto& load : s.Loads)
    if (load.Parse.valid()) load.Parse.wait();
  s.Loads.clear();
  s.DeferredLoad.clear();
  s.DeferredDoc.reset();
  Lifecycle::DestroySceneObjects(s.Active.get());
  Lifecycle::DestroySceneObjects(s.Persistent.get());
}

// Builders and activation hooks stay registered, and handler ids keep counting up, so an old id
// cannot match a handler added later.
void SceneManager::Reset() {
  State& s = S();
  UnloadAll();
  Lifecycle::DestroySceneObjects(s.Templates.get());
  s.Active = std::make_unique<Scene>("Untitled");
  s.Active->SetRunning(true);
  s.UpdateRunning();
  s.Handlers.clear();
  s.WaitForReads = false;
  s.Activating = false;
  s.AfterAwake.clear();
}

} // namespace Engine
