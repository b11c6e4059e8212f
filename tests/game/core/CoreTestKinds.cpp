/*
 * Gives the game-core tests their probes, their fixture and the type registrations that let scene
 * JSON name these kinds. A test passes its own objects as JSON text, which is joined to a models
 * parent and a game core and loaded as one scene. While that level wakes, converts its markers and
 * starts, the probes write what they observe into public fields for the test to read.
 */
#include "CoreTestKinds.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Tests {

// One journal serves the whole process and outlives each test, which is why the fixture empties it
// in SetUp.
std::vector<std::string>& ModelJournal() {
  static std::vector<std::string> journal;
  return journal;
}

void FakeScenario::Awake() {
  Game::Core::GameCore::Instance()
      ->AuthoringCompleted
      .Subscribe([this] {
        ++Completions;
        CompletionFrame = Engine::Time::FrameCount();
        // Copying the counter at the moment of the signal preserves the order of events: 1 means
        // the start came first, 0 that completion did, and -1 that no completion arrived.
        StartsBeforeCompletion = Starts;
      })
      .AddTo(_subscriptions);
}

void FakeScenario::StartScenario() {
  ++Starts;
  StartFrame = Engine::Time::FrameCount();
  ModelsAtStart = Game::Core::GameCore::Instance()->ModelRegistry().size();
}

void ConvertListener::Awake() {
  // An unlinked listener stays idle and Converted remains empty.
  if (!Marker) return;
  Marker->OnConvert
      .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) { Converted.push_back(model); })
      .AddTo(_subscriptions);
}

void GameCoreTest::SetUp() {
  EngineTest::SetUp();
  // Only the game-core test assets, so the shipped pool table never mixes in.
  _savedRoots = Engine::Resources::Roots();
  Engine::Resources::SetRoots({std::string(QUIVER_TEST_ASSETS_DIR) + "/GameCore"});
  ModelJournal().clear();
}

void GameCoreTest::TearDown() {
  EngineTest::TearDown();
  // The saved roots return only after the base teardown, which therefore still runs with the test
  // roots.
  Engine::Resources::SetRoots(_savedRoots);
}

void AwakeProbe::Awake() {
  // Without a core the field keeps its -1, which differs from the 0 of a core with no models yet.
  if (auto* core = Game::Core::GameCore::Instance())
    ModelsAtAwake = static_cast<long>(core->ModelRegistry().size());
}

Engine::Scene* GameCoreTest::LoadLevel(const std::string& name, const std::string& objects) {
  const std::string core =
      R"({"name": "Models", "id": "models"},
         {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]})";
  // The comma is added only when objects follow, because a trailing comma would make the JSON
  // array invalid.
  const std::string rest = objects.empty() ? "" : ", " + objects;
  return LoadSceneFromJson(name, R"({"objects": [)" + core + rest + "]}");
}

} // namespace Tests

QUIVER_TYPE(Tests::SoldierModel, "Tests.SoldierModel") {
  type.Base<Models::ModelBase>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Tests::EliteSoldierModel, "Tests.EliteSoldierModel") {
  type.Base<Tests::SoldierModel>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Tests::CrateModel, "Tests.CrateModel") {
  type.Base<Models::ModelBase>();
  type.Creates<Models::ModelBase>();
}
QUIVER_TYPE(Tests::SoldierView, "Tests.SoldierView") { type.Base<Views::ViewBase>(); }
QUIVER_TYPE(Tests::FakeScenario, "Tests.FakeScenario") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::AwakeProbe, "Tests.AwakeProbe") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::ConvertListener, "Tests.ConvertListener") {
  type.Base<Engine::Behaviour>();
  type.Field("Marker", &Tests::ConvertListener::Marker);
}
QUIVER_TYPE(Tests::ProbeEvent, "Tests.ProbeEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("Flag", &Tests::ProbeEvent::Flag);
  type.Field("Count", &Tests::ProbeEvent::Count);
  type.Field("Speed", &Tests::ProbeEvent::Speed);
  type.Field("Label", &Tests::ProbeEvent::Label);
}
QUIVER_TYPE(Tests::DerivedProbeEvent, "Tests.DerivedProbeEvent") {
  type.Base<Tests::ProbeEvent>();
  type.Creates<Game::Core::GameEvent>();
}
