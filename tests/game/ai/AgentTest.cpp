// Action selection: the agent's priority order, its active flag, building actions from names, and
// the AI manager's two passes.
#include "AITestKinds.h"

#include "game/ai/AIManager.h"
#include "game/ai/HumanAgent.h"
#include "game/core/ViewBase.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/navigation/NavMesh.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavigationStatic.h"
#include "engine/physics/BoxCollider.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::AI::AgentBase;
using Game::AI::HumanAgent;

// Runs agents on scripted actions without loading a level. The journal is a static shared by all
// scripted actions, so it is emptied before each test; otherwise the exact sequences compared
// below would start with entries from an earlier one.
class AgentTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    ActionJournal().clear();
  }

  // A unit with a fresh, active agent whose actions are scripted ones answering as given.
  std::shared_ptr<AgentUnit> MakeUnit(const std::string& name, const std::vector<bool>& answers) {
    auto unit = std::make_shared<AgentUnit>();
    auto agent = std::make_unique<HumanAgent>();
    // One scripted action per answer, all built from the same name. Labels carry the index, so
    // unit "a" with three answers journals as a0, a1 and a2.
    std::vector<std::string> names(answers.size(), "Tests.AI.ScriptedAction");
    agent->Init(unit.get(), names);
    // The actions are set up through the agent while this function still owns it; after the move
    // into the unit, the local pointer is empty.
    for (size_t i = 0; i < answers.size(); ++i) {
      auto* action = Scripted(*agent, i);
      action->Label = name + std::to_string(i);
      action->Answer = answers[i];
    }
    unit->SetAgent(std::move(agent));
    return unit;
  }

  // The cast is unchecked, so the index must name an action that really is a scripted one. An
  // index past the end throws from at().
  static ScriptedAction* Scripted(const AgentBase& agent, size_t index) {
    return static_cast<ScriptedAction*>(agent.Actions().at(index).get());
  }
};

// With answers no, yes, yes the search stops at index 1. The journal proves the order and the
// early stop, and the third action's count of zero confirms that it was not consulted even though
// it would have agreed.
TEST_F(AgentTest, TheFirstWillingActionIsSelectedAndLaterOnesAreNotAsked) {
  auto unit = MakeUnit("a", {false, true, true});
  AgentBase& agent = AgentOf(*unit);
  agent.Perceive();
  EXPECT_EQ(agent.SelectedAction(), Scripted(agent, 1));
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "a1?"}));
  agent.Action();
  EXPECT_EQ(agent.SelectedAction(), nullptr);
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "a1?", "a1!"}));
  EXPECT_EQ(Scripted(agent, 2)->Evaluations, 0);

  // Acting again without perceiving runs nothing: the selection was cleared.
  agent.Action();
  EXPECT_EQ(ActionJournal().size(), 3u);
}

TEST_F(AgentTest, NothingRunsWhenNoActionIsWillingOrTheListIsEmpty) {
  // The empty list and the list of refusals must end alike, with no selection. Acting on a null
  // selection has to be harmless in both.
  for (const std::vector<bool>& answers : {std::vector<bool>{}, std::vector<bool>{false, false}}) {
    ActionJournal().clear();
    auto unit = MakeUnit("u", answers);
    AgentBase& agent = AgentOf(*unit);
    EXPECT_TRUE(agent.IsActive());
    agent.Perceive();
    EXPECT_EQ(agent.SelectedAction(), nullptr);
    agent.Action();
    // No "!" entry may appear, so the journal holds 0 entries for the empty list and 2 for the two
    // refusals.
    EXPECT_EQ(ActionJournal().size(), answers.size()) << "only the evaluations";
    for (size_t i = 0; i < answers.size(); ++i) EXPECT_EQ(Scripted(agent, i)->Runs, 0);
  }
}

// Perceive on an inactive agent returns before it looks at the actions. The earlier choice
// therefore survives, and the evaluation count stays at the 1 from the first pass.
TEST_F(AgentTest, AnInactiveAgentNeitherEvaluatesNorTouchesItsSelection) {
  auto unit = MakeUnit("a", {true});
  AgentBase& agent = AgentOf(*unit);
  agent.Perceive();
  ASSERT_NE(agent.SelectedAction(), nullptr);
  agent.SetIsActive(false);
  agent.Perceive();
  EXPECT_EQ(agent.SelectedAction(), Scripted(agent, 0)) << "kept, not cleared";
  EXPECT_EQ(Scripted(agent, 0)->Evaluations, 1);
}

TEST_F(AgentTest, EveryAssignmentOfTheActiveFlagIsAnnounced) {
  auto unit = MakeUnit("a", {});
  AgentBase& agent = AgentOf(*unit);
  std::vector<bool> seen;
  // Subscribed after Init, so the activation done there is not in the list. The handler refers to
  // the local vector and is disposed of before that goes away.
  Engine::Disposable d = agent.OnActiveChanged.Subscribe([&seen](const bool& v) { seen.push_back(v); });
  agent.SetIsActive(false);
  agent.SetIsActive(false);
  agent.SetIsActive(true);
  agent.SetIsActive(true);
  // Repeated values are announced too: four assignments give four entries, so a subscriber can't
  // take a notice to mean that the flag changed.
  EXPECT_EQ(seen, (std::vector<bool>{false, false, true, true}));
  d.Dispose();
}

// The derived kind stands first on purpose: it lets the same list show both the build order and
// how a query for the base kind resolves.
TEST_F(AgentTest, ActionsAreBuiltFromTheirNamesInOrderAndDuplicatesAreSeparate) {
  auto unit = std::make_shared<AgentUnit>();
  HumanAgent agent;
  EXPECT_FALSE(agent.IsActive()) << "inactive after construction";
  agent.Init(unit.get(),
             {"Tests.AI.DerivedScriptedAction", "Tests.AI.ScriptedAction", "Tests.AI.ScriptedAction"});
  EXPECT_TRUE(agent.IsActive());
  ASSERT_EQ(agent.Actions().size(), 3u);
  EXPECT_NE(dynamic_cast<DerivedScriptedAction*>(agent.Actions()[0].get()), nullptr);
  EXPECT_EQ(dynamic_cast<DerivedScriptedAction*>(agent.Actions()[1].get()), nullptr);
  // Equal names must not share an instance, because each action keeps its own state, such as its
  // counters here.
  EXPECT_NE(agent.Actions()[1].get(), agent.Actions()[2].get());
  for (const auto& action : agent.Actions()) EXPECT_EQ(action->Model, unit.get());

  // A derived kind answers a query for its base; the first match wins.
  EXPECT_EQ(agent.TryGetAction<ScriptedAction>(), agent.Actions()[0].get());
  // Both queries return the same object: index 0 is the first match for the base kind and the sole
  // match for the derived one.
  EXPECT_EQ(agent.TryGetAction<DerivedScriptedAction>(), agent.Actions()[0].get());
}

// One bad name between two good ones disables the whole agent instead of being skipped. The unit
// needs a view on a named object here because the report is expected to quote that name.
TEST_F(AgentTest, AnUnknownNameIsReportedOnceAndLeavesTheAgentInactive) {
  Engine::GameObject* object = Engine::GameObject::Create("Red Swordsman");
  auto* view = object->AddComponent<Views::ViewBase>();
  auto unit = std::make_shared<Models::ModelBase>();
  unit->Init(view);
  HumanAgent agent;
  agent.Init(unit.get(), {"Tests.AI.ScriptedAction", "Game.AI.DanceAction", "Tests.AI.ScriptedAction"});
  EXPECT_FALSE(agent.IsActive());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1);
  EXPECT_TRUE(Log.ContainsPart("\"Red Swordsman\"")) << "names the unit";
  EXPECT_TRUE(Log.ContainsPart("\"Game.AI.DanceAction\"")) << "names the action";
  // The valid action at index 0 must not be asked either, hence the empty journal.
  agent.Perceive();
  EXPECT_EQ(agent.SelectedAction(), nullptr);
  EXPECT_TRUE(ActionJournal().empty());
  // Not even the model's hand-out from the pool switches it on.
  agent.SetIsActive(true);
  EXPECT_FALSE(agent.IsActive());

  // A registered type that is no action kind is just as unknown.
  HumanAgent other;
  // The name differs from the previous case in that the type exists; being registered is not
  // enough, it must be an action. The log still holds the first report, so the total becomes 2.
  other.Init(unit.get(), {"Game.AI.WaypointHolder"});
  EXPECT_FALSE(other.IsActive());
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 2);
}

// Covers the link from the agent's flag to navigation: the agent reaches the walker through the
// unit's view, which sits on the same object as the navigation component.
TEST_F(AgentTest, SwitchingTheAgentOffHaltsAWalkingNavigationAgent) {
  Engine::GameObject* ground = Engine::GameObject::Create("Ground");
  ground->GetTransform()->SetPosition({0.0f, -0.5f, 0.0f});
  ground->AddComponent<Engine::BoxCollider>()->Size = {30.0f, 1.0f, 30.0f};
  ground->AddComponent<Engine::NavigationStatic>();
  // The bake has to follow the ground's set-up and come before the walker is created, which must
  // find itself on the mesh.
  ASSERT_TRUE(Engine::NavMesh::Bake());

  Engine::GameObject* object = Engine::GameObject::Create("Walker");
  object->GetTransform()->SetPosition({-5.0f, 0.0f, 0.0f});
  auto* nav = object->AddComponent<Engine::NavMeshAgent>();
  auto* view = object->AddComponent<Views::ViewBase>();
  auto unit = std::make_shared<Models::ModelBase>();
  unit->Init(view);
  HumanAgent agent;
  agent.Init(unit.get(), {});
  ASSERT_TRUE(nav->IsOnNavMesh());
  // The path is 13 units long, from x = -5 to x = 8, so the unit is still under way when it is
  // switched off.
  ASSERT_TRUE(nav->SetDestination({8.0f, 0.0f, 0.0f}));
  StepFrames(30);
  // Without this the later check for zero speed would also pass for a unit that had never moved.
  ASSERT_GT(glm::length(nav->Velocity()), 0.5f);

  agent.SetIsActive(false);
  EXPECT_TRUE(nav->IsStopped());
  EXPECT_NEAR(glm::length(nav->Velocity()), 0.0f, 1e-6f);
  const Engine::Vector3 stoppedAt = object->GetTransform()->Position();
  StepFrames(30);
  // A small drift is tolerated, but walking on for 30 more frames would exceed it.
  EXPECT_LT(glm::distance(object->GetTransform()->Position(), stoppedAt), 0.05f);

  // Switching off again and switching on leave the halted agent as it is.
  agent.SetIsActive(false);
  agent.SetIsActive(true);
  EXPECT_TRUE(nav->IsStopped());
}

// Tick makes two passes over the registry. Were each unit to perceive and act in turn, the journal
// would read a0?, a0!, and the second unit would be off before it was asked.
TEST_F(AgentTest, AllUnitsPerceiveBeforeAnyActsAndAUnitSwitchedOffMeanwhileDoesNotAct) {
  auto first = MakeUnit("a", {true});
  auto second = MakeUnit("b", {true});
  auto bystander = std::make_shared<Models::ModelBase>(); // no agent: skipped
  // The first unit's action "kills" the second one.
  Scripted(AgentOf(*first), 0)->OnRun = [&second] { second->Agent()->SetIsActive(false); };
  Game::Core::GameCore::ModelList registry = {first, bystander, second};

  Game::AI::AIManager::Tick(registry);
  // There is no "b0!": the active flag is checked again in the act pass, so a selection made
  // earlier in the same tick does not run.
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "b0?", "a0!"}));
  EXPECT_EQ(AgentOf(*second).SelectedAction(), Scripted(AgentOf(*second), 0)) << "perceived, never ran";

  // Once revived it acts on what it selects next.
  second->Agent()->SetIsActive(true);
  // The first unit's hook is removed, or it would switch the second one off again.
  Scripted(AgentOf(*first), 0)->OnRun = nullptr;
  ActionJournal().clear();
  Game::AI::AIManager::Tick(registry);
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "b0?", "a0!", "b0!"}));
}

// The action appends to the list that Tick is walking, which may move the vector's storage. Tick
// has to cope with that and leave the newcomer out of the current step.
TEST_F(AgentTest, ModelsAddedDuringAStepJoinFromTheNextStep) {
  Game::Core::GameCore::ModelList registry;
  auto first = MakeUnit("a", {true});
  registry.push_back(first);
  std::shared_ptr<AgentUnit> late;
  Scripted(AgentOf(*first), 0)->OnRun = [&] {
    // The action runs again on the second tick; this guard keeps it from adding another unit.
    if (late) return;
    late = MakeUnit("late", {true});
    registry.push_back(late);
  };
  Game::AI::AIManager::Tick(registry);
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "a0!"}));
  Game::AI::AIManager::Tick(registry);
  // The journal was not cleared in between, so the first two entries are from the first tick. The
  // other four show the newcomer taking part in both passes.
  EXPECT_EQ(ActionJournal(), (std::vector<std::string>{"a0?", "a0!", "a0?", "late0?", "a0!", "late0!"}));
}

// These kinds agree whenever they are asked, so they belong at the end of a list. The scripted
// action behind them is set to agree as well, which leaves the order as the sole reason for its
// zero counts.
TEST_F(AgentTest, NothingAfterAnAlwaysWillingActionIsEverAsked) {
  for (const char* blocker : {"Game.AI.IdleAction", "Game.AI.WaveAttackAction", "Game.AI.PatrolAction"}) {
    ActionJournal().clear();
    auto unit = std::make_shared<AgentUnit>();
    auto agent = std::make_shared<HumanAgent>();
    agent->Init(unit.get(), {blocker, "Tests.AI.ScriptedAction"});
    unit->SetAgent(agent);
    auto* after = Scripted(*agent, 1);
    after->Answer = true;
    Game::Core::GameCore::ModelList registry = {unit};
    for (int i = 0; i < 10; ++i) Game::AI::AIManager::Tick(registry);
    EXPECT_EQ(after->Evaluations, 0) << blocker;
    EXPECT_EQ(after->Runs, 0) << blocker;
  }
}

} // namespace
} // namespace Tests
