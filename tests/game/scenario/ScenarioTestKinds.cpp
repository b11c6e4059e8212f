/*
 * Gives each scenario test a surrounding of its own: a temporary data directory, an emptied
 * message bus, and scenario hooks that lead to a journal and to the fixture's level index. SetUp
 * stores the resource roots it finds; UseLevelAssets may put others in front of them, and TearDown
 * restores the stored ones. Levels are assembled as JSON text, and the registrations at the end
 * let that text name the probe types.
 */
#include "ScenarioTestKinds.h"

#include "game/core/MessageBus.h"
#include "game/services/DataManager.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Layers.h"
#include "engine/core/Time.h"

#include <unistd.h>

namespace Tests {

void ProbePanels::ShowEndGamePanel() {
  ++EndGameShown;
  ShownAt = Engine::Time::GameTime();
}

// One journal for the whole process, because the scenario obtains its sender from a factory and
// the test never holds that object. SetUp empties it, so entries from an earlier test do not carry
// over.
std::vector<SentStats>& StatsJournal() {
  static std::vector<SentStats> journal;
  return journal;
}

namespace {
class JournalStatsSender : public Game::Scenario::ILevelStatsSender {
public:
  void SendStats(int levelNumber, float score, bool isSuccessful) override {
    StatsJournal().push_back({levelNumber, score, isSuccessful});
  }
};
} // namespace

void ScenarioTest::SetUp() {
  EngineTest::SetUp();
  // mkdtemp writes the final name over the X characters, so this must be a writable array and not
  // a pointer to a literal.
  char pattern[] = "/tmp/quiver-scenario-XXXXXX";
  ASSERT_NE(::mkdtemp(pattern), nullptr);
  Dir = pattern;
  Utils::Data::DataManager::SetPersistentDataPath(Dir);
  _roots = Engine::Resources::Roots();
  StatsJournal().clear();
  Game::Scenario::ScenarioHooks::SetStatsSenderFactory([] { return std::make_unique<JournalStatsSender>(); });
  // Captures the fixture, so a test can change LevelIndex at any time and the next query sees it.
  // TearDown must remove the hook before the fixture is gone.
  Game::Scenario::ScenarioHooks::SetLevelIndexSource([this] { return LevelIndex; });
  Game::Core::MessageBus::Clear();
}

void ScenarioTest::TearDown() {
  // The base fixture finishes first, while the hooks, roots and data directory are still in place.
  EngineTest::TearDown();
  Game::Core::MessageBus::Clear();
  Game::Scenario::ScenarioHooks::SetStatsSenderFactory(nullptr);
  Game::Scenario::ScenarioHooks::SetLevelIndexSource(nullptr);
  Engine::Resources::SetRoots(_roots);
  Engine::Resources::ClearCache();
  Engine::Layers::Reload();
  Utils::Data::DataManager::SetPersistentDataPath("");
  // The error_code overload reports a failed removal here instead of throwing out of TearDown.
  std::error_code ignored;
  std::filesystem::remove_all(Dir, ignored);
}

void ScenarioTest::UseLevelAssets() {
  std::vector<std::string> roots = {std::string(QUIVER_TEST_ASSETS_DIR) + "/Scenario"};
  for (const std::string& root : _roots) roots.push_back(root);
  Engine::Resources::SetRoots(roots);
  Engine::Resources::ClearCache();
  Engine::Layers::Reload();
}

Engine::Scene* ScenarioTest::LoadLevel(const std::string& scenarioFields, const std::string& objects,
                                       const std::string& name) {
  // The comma is added only when fields follow, since a trailing one would break the JSON.
  const std::string fields = scenarioFields.empty() ? "" : ", " + scenarioFields;
  const std::string level = R"({"objects": [
      {"name": "Models", "id": "models"},
      {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]},
      {"name": "Scenario", "id": "scenario", "components": [{"type": "Game.Scenario.Scenario")" +
                            fields + "}]}" + (objects.empty() ? "" : ", " + objects) + "]}";
  return LoadSceneFromJson(name, level);
}

Game::Scenario::Scenario* ScenarioTest::Runner() {
  return Engine::FindObjectOfType<Game::Scenario::Scenario>();
}

std::string ScenarioTest::List(const std::string& field, const std::vector<std::string>& ids) {
  std::string text = "\"" + field + "\": [";
  // For field "FlowElements" and ids a and b the result is "FlowElements": [{"ref": "a"}, {"ref":
  // "b"}]; no ids give an empty list.
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i ? ", " : "") + std::string(R"({"ref": ")") + ids[i] + "\"}";
  return text + "]";
}

std::string ScenarioTest::Steps(const std::vector<std::string>& ids) { return List("FlowElements", ids); }

} // namespace Tests

QUIVER_TYPE(Tests::ProbeStep, "Tests.ProbeStep") {
  type.Base<Game::Scenario::FlowElements::ScenarioFlowElement>();
  type.Field("CompleteOnPlay", &Tests::ProbeStep::CompleteOnPlay);
}
QUIVER_TYPE(Tests::ProbeCondition, "Tests.ProbeCondition") {
  type.Base<Game::Scenario::StateElements::ScenarioStateElementBase>();
  type.Field("Holds", &Tests::ProbeCondition::Holds);
  type.Field("Revivable", &Tests::ProbeCondition::Revivable);
}
QUIVER_TYPE(Tests::ProbePanels, "Tests.ProbePanels") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Tests::ProbeMap, "Tests.ProbeMap") { type.Base<Engine::Behaviour>(); }
