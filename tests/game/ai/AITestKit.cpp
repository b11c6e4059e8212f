/*
 * Sets up and takes down the level used by the action tests, and makes the units placed in it.
 * SetUp points the engine at the test assets and resets process-wide hooks, LoadLevel then builds
 * the scene that holds the game core, and the unit makers and Tick go through that core, so they
 * need a loaded level. Time moves in two ways: Tick calls the AI passes directly, while Seconds
 * runs physics steps. The remaining helpers read results back from views, agents and the registry.
 */
#include "AITestKit.h"

#include "game/ai/AIManager.h"
#include "game/combat/ArrowModel.h"
#include "game/core/MessageBus.h"
#include "game/views/DestructibleView.h"
#include "game/views/HumanView.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMesh.h"

#include <cmath>

namespace Tests {

void AITest::SetUp() {
  EngineTest::SetUp();
  _savedRoots = Engine::Resources::Roots();
  Engine::Resources::SetRoots({std::string(QUIVER_TEST_ASSETS_DIR) + "/AI"});
  // Cleared after the roots change, so that nothing loaded under the previous roots is handed to
  // this test; TearDown does the same on the way back.
  Engine::Resources::ClearCache();
  Engine::Layers::Reload();
  Game::Core::MessageBus::Clear();
  Models::PlayerModel::SetCharacterSource([] { return std::shared_ptr<Utils::Data::CharacterInfo>(); });
  // The object is looked up on each call, not here, because the level with its "Labels" object is
  // loaded after SetUp.
  Views::HudHooks::SetIndicatorParent([] {
    auto* labels = Engine::FindObjectByName("Labels");
    return labels ? labels->GetTransform() : nullptr;
  });
}

void AITest::TearDown() {
  // The base tears down first, while the hooks are still in place; they are static and would
  // otherwise reach into the next test.
  EngineTest::TearDown();
  Views::HudHooks::SetIndicatorParent(nullptr);
  Models::PlayerModel::SetCharacterSource(nullptr);
  Game::Core::MessageBus::Clear();
  Engine::Resources::SetRoots(_savedRoots);
  Engine::Resources::ClearCache();
}

// The ground box is 1 high and centred at y = -0.5, which puts its top at y = 0. The objects text
// goes in without a leading comma, since one is added here.
void AITest::LoadLevel(const std::string& objects, bool withManager) {
  std::string json =
      R"({"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2}},
    "objects": [
      {"name": "Models", "id": "models"}, {"name": "Labels"},
      {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
      {"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
       "components": [{"type": "Engine.BoxCollider", "Size": [40, 1, 40]}, {"type": "Engine.NavigationStatic"}]})";
  if (withManager) json += R"(, {"name": "AI", "components": [{"type": "Game.AI.AIManager"}]})";
  if (!objects.empty()) json += ", " + objects;
  json += "]}";
  LoadSceneFromJson("AILevel", json);
  StepFrames(1);
}

std::shared_ptr<Models::HumanModel> AITest::Soldier(Models::Side side, const Engine::Vector3& position,
                                                    const std::vector<std::string>& actions,
                                                    const std::string& variant) {
  // The cast gives null both when nothing was created and when the model is of another kind;
  // callers then get null.
  auto model = std::dynamic_pointer_cast<Models::HumanModel>(
      Core()->CreateModel("Models.HumanModel", position, Engine::Quat::Identity(), variant));
  if (!model) return nullptr;
  model->Allocate();
  model->Side.Value(side);
  // This agent takes the place of whatever agent the model had, so the unit acts on the listed
  // names alone. It is given a plain pointer to the model that owns it.
  auto agent = std::make_shared<Game::AI::HumanAgent>();
  agent->Init(model.get(), actions);
  model->SetAgent(agent);
  return model;
}

std::shared_ptr<Models::PlayerModel> AITest::Player(const Engine::Vector3& position) {
  auto model = std::dynamic_pointer_cast<Models::PlayerModel>(
      Core()->CreateModel("Models.PlayerModel", position, Engine::Quat::Identity(), "AIPlayer"));
  if (!model) return nullptr;
  model->Allocate();
  model->Side.Value(Models::Side::Blue);
  return model;
}

std::shared_ptr<Models::DestructibleModel> AITest::Dummy(const Engine::Vector3& position) {
  auto model = std::dynamic_pointer_cast<Models::DestructibleModel>(
      Core()->CreateModel("Models.DummyTargetModel", position, Engine::Quat::Identity(), "AIDummy"));
  if (!model) return nullptr;
  model->Allocate();
  model->Side.Value(Models::Side::Neutral);
  return model;
}

Game::AI::AgentBase& AITest::AgentOf(const Models::HumanModel& model) {
  return *dynamic_cast<Game::AI::AgentBase*>(model.Agent().get());
}

void AITest::Tick(int steps) {
  for (int i = 0; i < steps; ++i) Game::AI::AIManager::Tick(Core()->ModelRegistry());
}

// One step is 0.02 s, so 1.0 gives 50 steps. Rounding keeps a quotient just below a whole number
// from losing a step.
void AITest::Seconds(double seconds) { StepPhysics(static_cast<int>(std::lround(seconds / 0.02))); }

Views::AnimStates AITest::AnimOf(const Models::HumanModel& model) {
  return model.HumanView()->CurrentAnimState();
}

// Null means either that there is no view or that its indicator is not a recorder.
IconRecorder* AITest::IconsOf(const Models::DestructibleModel& model) {
  auto* view = model.DestructibleView();
  return view ? dynamic_cast<IconRecorder*>(view->Indicator()) : nullptr;
}

std::vector<std::shared_ptr<Models::ModelBase>> AITest::FlyingArrows() {
  std::vector<std::shared_ptr<Models::ModelBase>> arrows;
  // The registry is filtered by kind and by use, so arrows resting in the pool are left out.
  for (const auto& model : Core()->ModelRegistry())
    if (dynamic_cast<Models::ArrowModel*>(model.get()) && model->IsInUse()) arrows.push_back(model);
  return arrows;
}

} // namespace Tests

QUIVER_TYPE(Tests::IconRecorder, "Tests.AI.IconRecorder") { type.Base<Views::ITargetIndicator>(); }
