#pragma once

// Knows the level scenes in play order, converts between their names and level indices, and
// loads a scene in the background: it reports progress every frame, announces the scene ready
// once it only waits for activation, and holds it back until ActivateScene(). A persistent
// singleton. Lookups that match no level scene return -1 and log an error.

#include "game/core/Singleton.h"
#include "game/services/SceneInfo.h"

#include "engine/ui/UiEvent.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Engine {
class AsyncOperation;
}

namespace Utils {

class SceneLoader : public Game::Core::Singleton<SceneLoader> {
public:
  static constexpr const char* QualifiedName = "Utils.SceneLoader";
  static constexpr const char* LoadingSceneName = "LoadingScene";
  static constexpr const char* MenuSceneName = "MainMenu";
  // A held load reports 0.9 once it only waits for activation; above this it counts as ready.
  static constexpr float ReadyProgress = 0.89f;

  std::vector<SceneInfo> SceneInfos;

  // Class-wide: a subscriber that lives in a scene removes itself before the scene ends.
  static inline Engine::UiEvent<const std::string&> OnSceneLoadStart;
  static inline Engine::UiEvent<float> OnLoadingProgressChanged;
  static inline Engine::UiEvent<const std::string&> OnSceneLoaded;

  // Takes the list of the resource "SceneInfos" when there is one; entries that name no scene
  // are reported once.
  void Awake() override;
  void Update() override;

  // Level index of the active scene; -1 in a scene that is not a level.
  int GetCurrentSceneIndex() const;
  // Level index of the first entry of that name; -1 (and an error) when none matches.
  int GetSceneIndex(const std::string& sceneName) const;
  // The following level's index; -1 for the last level or a name that is no level.
  int GetNextSceneIndex(const std::string& sceneName) const;
  // Stores the level's scene as the next scene and switches at once to the loading scene; an
  // index that matches no entry logs an error and changes nothing.
  void LoadSceneBySceneIndex(int sceneIndex);

  // Starts the held background load of `scene` (see the class comment). Empties the level bus.
  void LoadScene(const std::string& scene);
  // Lets the pending load replace the current scene as soon as it can.
  void ActivateScene();

  // Whether the last background load failed (its scene could not be found or read).
  bool LastLoadFailed() const;
  bool IsLoading() const { return _polling; }

private:
  std::shared_ptr<Engine::AsyncOperation> _operation;
  bool _polling = false;
  std::int64_t _startFrame = 0;
};

} // namespace Utils
