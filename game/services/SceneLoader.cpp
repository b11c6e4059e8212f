/*
 * Changes level in two stages. LoadSceneBySceneIndex turns an index into a scene name, leaves it
 * in the interlevel data and opens the loading scene; LoadScene is a separate call that brings a
 * named scene in as a held background load. Update polls that single operation and reports through
 * the class-wide callback lists until the scene is ready, and ActivateScene lifts the hold. The
 * index lookups search the table that Awake loads.
 */
#include "game/services/SceneLoader.h"

#include "game/core/MessageBus.h"
#include "game/services/InterlevelData.h"
#include "game/services/JsonDataProvider.h"
#include "game/services/ServicesLog.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace Utils {

namespace {
// The callback lists outlive a scene; an engine reset (tests) starts them empty.
const bool s_resetRegistered = [] {
  Engine::Application::RegisterResetHook([] {
    SceneLoader::OnSceneLoadStart.RemoveAllListeners();
    SceneLoader::OnLoadingProgressChanged.RemoveAllListeners();
    SceneLoader::OnSceneLoaded.RemoveAllListeners();
  });
  return true;
}();
} // namespace

void SceneLoader::Awake() {
  (void)s_resetRegistered;
  Data::InternalJsonDataProvider resources;
  // When the resource gives no list, SceneInfos keeps what it held, and the checks below run on
  // that.
  if (auto list = resources.Load<SceneInfoList>("SceneInfos", false)) SceneInfos = list->SceneInfos;
  for (size_t i = 0; i < SceneInfos.size(); ++i) {
    const SceneInfo& info = SceneInfos[i];
    if (!Engine::SceneManager::SceneExists(info.SceneName))
      LogError("SceneInfos entry " + std::to_string(i) + " names the scene \"" + info.SceneName +
               "\", which does not exist");
    // GetNextSceneIndex compares an index with the table size, so entry 3 must carry index 3. A
    // mismatch is only logged and the entry stays in use.
    if (info.SceneIndex != static_cast<int>(i))
      LogError("SceneInfos entry " + std::to_string(i) + " has the level index " +
               std::to_string(info.SceneIndex));
  }
}

int SceneLoader::GetCurrentSceneIndex() const {
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  if (active == nullptr) return -1;
  for (const SceneInfo& info : SceneInfos)
    if (info.SceneName == active->Name()) return info.SceneIndex;
  return -1;
}

int SceneLoader::GetSceneIndex(const std::string& sceneName) const {
  for (const SceneInfo& info : SceneInfos)
    if (info.SceneName == sceneName) return info.SceneIndex;
  LogError("The scene \"" + sceneName + "\" is not a level scene");
  return -1;
}

int SceneLoader::GetNextSceneIndex(const std::string& sceneName) const {
  const int index = GetSceneIndex(sceneName);
  if (index < 0) return -1;
  // With five levels, index 3 gives 4 and index 4 gives -1.
  return index < static_cast<int>(SceneInfos.size()) - 1 ? index + 1 : -1;
}

void SceneLoader::LoadSceneBySceneIndex(int sceneIndex) {
  for (const SceneInfo& info : SceneInfos) {
    if (info.SceneIndex != sceneIndex) continue;
    if (auto* holder = Data::InterlevelData::Current()) holder->NextScene = info.SceneName;
    Engine::SceneManager::LoadScene(LoadingSceneName);
    return;
  }
  LogError("There is no level scene with the index " + std::to_string(sceneIndex));
}

void SceneLoader::LoadScene(const std::string& scene) {
  OnSceneLoadStart.Invoke(scene);
  Game::Core::MessageBus::Clear();
  _operation = Engine::SceneManager::LoadSceneAsync(scene);
  _operation->AllowSceneActivation = false;
  _polling = true;
  _startFrame = Engine::Time::FrameCount();
}

void SceneLoader::Update() {
  if (!_polling || !_operation) return;
  // The frame that started the load only starts it; progress is read from the next one on.
  if (Engine::Time::FrameCount() <= _startFrame) return;
  // A load already done here ends the polling without OnSceneLoaded; LastLoadFailed tells whether
  // it failed.
  if (_operation->IsDone()) {
    _polling = false;
    return;
  }
  const float progress = _operation->Progress();
  OnLoadingProgressChanged.Invoke(progress);
  if (progress > ReadyProgress) {
    // Cleared before the callbacks run, so that a listener that starts another load keeps its own
    // polling going.
    _polling = false;
    OnSceneLoaded.Invoke(_operation->SceneName());
  }
}

void SceneLoader::ActivateScene() {
  // _operation is kept when the polling stops, so this still works after OnSceneLoaded; before the
  // first load it does nothing.
  if (_operation) _operation->AllowSceneActivation = true;
}

bool SceneLoader::LastLoadFailed() const { return _operation && _operation->Failed(); }

} // namespace Utils

QUIVER_TYPE(Utils::SceneLoader, "Utils.SceneLoader") { type.Base<Engine::Behaviour>(); }
