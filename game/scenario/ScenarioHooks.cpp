/*
 * Supplies the scenario runner with a statistics sender and the current level index through two
 * replaceable hooks. Each hook is a function-local static returned by reference, so assigning
 * through the accessor installs it for the whole process. With no factory set there is no sender;
 * with no index source set, the active scene's name is looked up in the scene list, and -1 means
 * it has no listed index.
 */
#include "game/scenario/ScenarioHooks.h"

#include "game/services/TextResources.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

namespace Game::Scenario {

ScenarioHooks::StatsSenderFactory& ScenarioHooks::StatsFactory() {
  static StatsSenderFactory factory;
  return factory;
}

ScenarioHooks::LevelIndexSource& ScenarioHooks::IndexSource() {
  static LevelIndexSource source;
  return source;
}

std::unique_ptr<ILevelStatsSender> ScenarioHooks::CreateStatsSender() {
  return StatsFactory() ? StatsFactory()() : nullptr;
}

namespace {

int IndexFromSceneList(const std::string& sceneName) {
  std::string text;
  try {
    text = Utils::Data::TextResources::Read("SceneInfos", ".json");
  } catch (const std::exception&) {
    return -1; // no scene list shipped: nothing is a listed level
  }
  // With exceptions switched off, malformed text yields a discarded value, which is not an object
  // and so ends in the error below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  const auto list = doc.is_object() ? doc.find("SceneInfos") : doc.end();
  if (!doc.is_object() || list == doc.end() || !list->is_array()) {
    Engine::Log::Error("The scene list \"SceneInfos\" has no list \"SceneInfos\"");
    return -1;
  }
  for (const nlohmann::json& info : *list) {
    if (!info.is_object()) continue;
    auto name = info.find("SceneName");
    auto index = info.find("SceneIndex");
    // An entry with the right name but a missing or non-integer index is passed over, and the
    // search goes on.
    if (name != info.end() && name->is_string() && *name == sceneName && index != info.end() &&
        index->is_number_integer())
      return index->get<int>();
  }
  return -1;
}

} // namespace

int ScenarioHooks::CurrentLevelIndex() {
  if (IndexSource()) return IndexSource()();
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  return active ? IndexFromSceneList(active->Name()) : -1;
}

} // namespace Game::Scenario
