/*
 * Checks the active scene's file while the scene runs on, and asks the SceneManager to load it
 * again only if the check finds no fault in the scene itself. The static initialiser at the end
 * ties this to F5 in the frame's input phase.
 */
#include "game/campaign/LevelReload.h"

#include "game/campaign/LevelValidator.h"

#include "engine/assets/Resources.h"
#include "engine/assets/SceneReader.h"
#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/input/Input.h"
#include "engine/input/KeyCode.h"

namespace Game::Campaign {

bool LevelReload::Reload() {
  Engine::Scene* scene = Engine::SceneManager::ActiveScene();
  if (!scene) return false;
  const std::string name = scene->Name();
  const std::string relative = "scenes/" + name + ".json";
  const std::string file = Engine::Resources::FindFile(relative);
  if (file.empty()) {
    Engine::Log::Warning("Reload: the scene \"{}\" has no file to reload", name);
    return false;
  }
  std::string error;
  std::shared_ptr<nlohmann::json> doc = Engine::SceneReader::ParseFile(file, error);
  if (!doc) {
    Engine::Log::Error("Reload of \"{}\" refused, the level keeps running: {}", name, error);
    return false;
  }
  LevelValidator validator;
  // Must come before ValidateScene, which looks the scene's path up in the list of campaign levels
  // filled here.
  validator.ValidateTables();
  // Table, string and pool faults do not block a reload: with 2 of them and 3 in the scene, only
  // entries 2 to 4 are logged.
  const size_t tableFaults = validator.Faults().size();
  validator.ValidateScene(relative, *doc);
  if (validator.Faults().size() > tableFaults) {
    for (size_t i = tableFaults; i < validator.Faults().size(); ++i)
      Engine::Log::Error("Reload of \"{}\" refused: {}", name, validator.Faults()[i]);
    return false;
  }
  Engine::Log::Info("Reloading \"{}\" from {}", name, file);
  return Engine::SceneManager::LoadScene(name);
}

namespace {
// Once the frame's keys are known (the input phase reads them at order 0).
const bool s_registered = [] {
  Engine::Application::RegisterSystem(Engine::FramePhase::Input, 30, [] {
    if (Engine::Input::GetKeyDown(Engine::KeyCode::F5)) LevelReload::Reload();
  });
  return true;
}();
} // namespace

} // namespace Game::Campaign
