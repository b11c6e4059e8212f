/*
 * Dresses a scene as a finished level. Waking appends the active scene's name and LevelIndex to
 * the scene loader's list; starting fills a scenario with the reflected fields and then asks for
 * the end-game panel.
 */
#include "game/samples/EndGamePreview.h"

#include "game/scenario/Scenario.h"
#include "game/services/SceneLoader.h"
#include "game/ui/PanelManager.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace Sandbox {

void EndGamePreview::Awake() {
  // Every object wakes before any starts: the end-game panel looks its next level up when it starts.
  auto* loader = Utils::SceneLoader::Instance();
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  if (loader != nullptr && active != nullptr) loader->SceneInfos.push_back({active->Name(), LevelIndex});
}

void EndGamePreview::Start() {
  auto* scenario = Engine::FindObjectOfType<Game::Scenario::Scenario>();
  // A scenario already in the scene is reused and its values overwritten; one is added to this
  // object only when the search finds none.
  if (scenario == nullptr) scenario = GetGameObject()->AddComponent<Game::Scenario::Scenario>();
  scenario->Score.Value(Score);
  scenario->ScenarioState = Won ? Game::Scenario::ScenarioState::Successful : Game::Scenario::ScenarioState::Failed;
  scenario->EnableRewardedAds = EnableRewardedAds;
  // The panel comes last, after the score and outcome are set.
  if (auto* panels = UI::PanelManager::Find()) panels->ShowEndGamePanel();
}

} // namespace Sandbox

QUIVER_TYPE(Sandbox::EndGamePreview, "Sandbox.EndGamePreview") {
  type.Base<Engine::Behaviour>();
  type.Field("Won", &Sandbox::EndGamePreview::Won);
  type.Field("Score", &Sandbox::EndGamePreview::Score);
  type.Field("EnableRewardedAds", &Sandbox::EndGamePreview::EnableRewardedAds);
  type.Field("LevelIndex", &Sandbox::EndGamePreview::LevelIndex);
}
