/*
 * Sets up and takes down the combat test level. SetUp points the resource loader at the test
 * assets and hooks the player and label code to test-owned sources, LoadLevel then builds a small
 * scene from JSON, and Seconds moves it forward. State that outlives a test, such as the roots,
 * the cache, the message bus and the hooks, is reset in TearDown.
 */
#include "CombatTestKit.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/services/CharacterInfo.h"
#include "game/views/DestructibleView.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"

#include <cmath>

namespace Tests {

void RecordingBow::SetArrow(const std::shared_ptr<Items::Arrow>& arrow) {
  Arrows.push_back(arrow ? arrow->Name : "");
}

// One static slot shared by the tests; the returned reference lets a test assign it, and SetUp
// empties it again.
std::shared_ptr<Utils::Data::CharacterInfo>& CombatTest::Character() {
  static std::shared_ptr<Utils::Data::CharacterInfo> character;
  return character;
}

void CombatTest::SetUp() {
  EngineTest::SetUp();
  _savedRoots = Engine::Resources::Roots();
  Engine::Resources::SetRoots({std::string(QUIVER_TEST_ASSETS_DIR) + "/Combat"});
  Engine::Resources::ClearCache();
  Engine::Layers::Reload();
  Game::Core::MessageBus::Clear();
  Character().reset();
  // Read at call time, so a character set after SetUp still reaches players made later.
  Models::PlayerModel::SetCharacterSource([] { return Character(); });
  Views::HudHooks::SetLabelParent([] {
    auto* labels = Engine::FindObjectByName("Labels");
    return labels ? labels->GetTransform() : nullptr;
  });
  Views::HudHooks::SetIndicatorParent([] {
    auto* labels = Engine::FindObjectByName("Labels");
    return labels ? labels->GetTransform() : nullptr;
  });
}

void CombatTest::TearDown() {
  EngineTest::TearDown();
  Views::HudHooks::SetLabelParent(nullptr);
  Views::HudHooks::SetIndicatorParent(nullptr);
  Models::PlayerModel::SetCharacterSource(nullptr);
  Game::Core::MessageBus::Clear();
  Engine::Resources::SetRoots(_savedRoots);
  Engine::Resources::ClearCache();
}

void CombatTest::LoadLevel(const std::string& objects) {
  const std::string core =
      R"({"name": "Models", "id": "models"}, {"name": "Labels"},
         {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]})";
  // The separator is added only when there are objects, since a trailing comma would be invalid
  // JSON.
  const std::string rest = objects.empty() ? "" : ", " + objects;
  LoadSceneFromJson("CombatLevel", R"({"objects": [)" + core + rest + "]}");
  StepFrames(1);
}

RecordingLabel* CombatTest::LabelOf(const Models::DestructibleModel& model) {
  auto* view = model.DestructibleView();
  return view ? dynamic_cast<RecordingLabel*>(view->UnitLabel()) : nullptr;
}

// Rounds to the nearest 0.02 s step, so 0.26 s is 13 steps even if the division lands just under
// 13.
void CombatTest::Seconds(double seconds) { StepPhysics(static_cast<int>(std::lround(seconds / 0.02))); }

} // namespace Tests

QUIVER_TYPE(Tests::RecordingLabel, "Tests.RecordingLabel") { type.Base<Views::IUnitLabel>(); }
QUIVER_TYPE(Tests::RecordingIndicator, "Tests.RecordingIndicator") { type.Base<Views::ITargetIndicator>(); }
QUIVER_TYPE(Tests::RecordingBow, "Tests.RecordingBow") { type.Base<Views::IBow>(); }
