/*
 * Keeps one panel per type for its scene and makes sure that showing one hides the others. Start
 * first registers the panels on its own object and below its active children, then opens the main
 * menu in the menu scene or hides everything elsewhere. ShowPanel and HideAll work only on that
 * registered set, and they switch the game UI and the blocking image in opposite directions.
 */
#include "game/ui/PanelManager.h"

#include "game/ui/PanelBase.h"

#include "game/services/SceneLoader.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace UI {

namespace {
// The scenario asks the scene list for the active level's index.
const bool s_indexSource = [] {
  // Installed during static initialisation, but the loader is looked up on each call; -1 means
  // that there is none.
  Game::Scenario::ScenarioHooks::SetLevelIndexSource([] {
    auto* loader = Utils::SceneLoader::Instance();
    return loader ? loader->GetCurrentSceneIndex() : -1;
  });
  return true;
}();

void SetActive(const Engine::Ref<Engine::GameObject>& object, bool active) {
  if (Engine::GameObject* go = object.Get()) go->SetActive(active);
}
} // namespace

PanelManager* PanelManager::Find() { return Engine::FindObjectOfType<PanelManager>(true); }

void PanelManager::Register() {
  std::vector<PanelBase*> panels;
  GetGameObject()->GetComponents(panels);
  for (size_t i = 0; i < GetGameObject()->ChildCount(); ++i) {
    Engine::GameObject* child = GetGameObject()->Child(i);
    // A panel below a child that is inactive now is not registered, so ShowPanel won't find it
    // later.
    if (!child->ActiveInHierarchy()) continue;
    std::vector<PanelBase*> found = child->GetComponentsInChildren<PanelBase>(false);
    panels.insert(panels.end(), found.begin(), found.end());
  }
  for (PanelBase* panel : panels) {
    if (!panel->Enabled()) continue;
    panel->Init(this);
    const PanelType type = panel->GetPanelType();
    // The first panel of a type keeps its place and another one is only logged. Meeting the same
    // panel again is accepted.
    if (_panelMapping.count(type) && _panelMapping[type].Get() != panel) {
      Engine::Log::Error("Two panels of the type {} in one scene: \"{}\" and \"{}\"", PanelTypeName(type),
                         _panelMapping[type]->GetGameObject()->Name, panel->GetGameObject()->Name);
      continue;
    }
    _panelMapping[type] = panel;
  }
}

void PanelManager::Start() {
  (void)s_indexSource;
  Register();
  _started = true;
  Engine::Scene* active = Engine::SceneManager::ActiveScene();
  if (active != nullptr && active->Name() == Utils::SceneLoader::MenuSceneName)
    ShowPanel(PanelType::MainMenu);
  else
    HideAll();
}

PanelBase* PanelManager::GetPanel(PanelType type) const {
  auto it = _panelMapping.find(type);
  return it == _panelMapping.end() ? nullptr : it->second.Get();
}

void PanelManager::ShowPanel(PanelType type) {
  // Hiding comes before showing because InGamePanel::Hide announces the end of the pause and Show
  // announces its start; in the other order the game would run behind an open panel.
  for (auto& [panelType, panel] : _panelMapping)
    if (panelType != type && panel) panel->Hide();
  SetActive(GameUIParent, false);
  SetActive(UnSafeFillParent, false);
  SetActive(BlockingImage, true);
  PanelBase* panel = GetPanel(type);
  if (panel == nullptr) {
    Engine::Log::Error("No panel of the type {} in this scene", PanelTypeName(type));
    return;
  }
  panel->Show();
}

void PanelManager::HideAll() {
  for (auto& [panelType, panel] : _panelMapping)
    if (panel) panel->Hide();
  // With no panels registered, the game UI and the blocking image keep the state the scene gave
  // them.
  if (_panelMapping.empty()) return;
  SetActive(GameUIParent, true);
  SetActive(UnSafeFillParent, true);
  SetActive(BlockingImage, false);
}

} // namespace UI

// The panel mapping is not a field, as Register builds it from the hierarchy.
QUIVER_TYPE(UI::PanelManager, "UI.PanelManager") {
  type.Base<Engine::Behaviour>();
  type.Field("GameUIParent", &UI::PanelManager::GameUIParent);
  type.Field("UnSafeFillParent", &UI::PanelManager::UnSafeFillParent);
  type.Field("BlockingImage", &UI::PanelManager::BlockingImage);
}
