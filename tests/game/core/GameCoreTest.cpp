/*
 * Checks the game core through a level's whole life: finding the current core, creating and
 * resolving models, ticking them with physics, pausing, and the order of the level's start. Each
 * test loads a small level and then steps frames or physics by hand, so what the load itself does
 * can be told apart from what the first frame does. Models created by type name enter the core's
 * registry, and the lookups and physics ticks checked here depend on that registry. Models created
 * through the template overload stay out of it.
 */
#include "CoreTestKinds.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"
#include "game/core/pooling/PoolManager.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Core::GameCore;

// A missing parent and a parent without children both give 0, so a zero count alone does not show
// that the parent exists.
size_t ObjectsUnder(const char* name) {
  Engine::GameObject* parent = Engine::FindObjectByName(name);
  return parent ? parent->GetTransform()->ChildCount() : 0;
}

TEST_F(GameCoreTest, InstanceIsNoneWithoutAGameCoreAndFollowsTheLevel) {
  EXPECT_EQ(GameCore::Instance(), nullptr);
  LoadLevel("Level1", "");
  GameCore* first = GameCore::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(GameCore::Instance(), first);
  LoadLevel("Level2", "");
  GameCore* second = GameCore::Instance();
  ASSERT_NE(second, nullptr);
  // The scene's name proves that the core belongs to the new level. Comparing it with the first
  // pointer would not, since a freed address can be used again.
  EXPECT_EQ(second->GetGameObject()->GetScene()->Name(), "Level2");
}

TEST_F(GameCoreTest, TheVariantNameIsGivenOrDerivedFromTheModelClass) {
  // A trailing "Model" becomes "View", so "HumanModel" gives "HumanView" and the bare "Model"
  // gives just "View".
  EXPECT_EQ(GameCore::DefaultVariantName("HumanModel"), "HumanView");
  EXPECT_EQ(GameCore::DefaultVariantName("ArrowModel"), "ArrowView");
  EXPECT_EQ(GameCore::DefaultVariantName("Model"), "View");

  LoadLevel("Level", "");
  struct Case {
    std::string Type, Variant, ObjectName;
  };
  // With an empty variant the template comes from the class name without its namespace:
  // "Tests.SoldierModel" leads to Views/SoldierView, whose object is called "Soldier". The last
  // two rows pair different kinds with one variant and expect the same object.
  const std::vector<Case> cases = {
      {"Tests.SoldierModel", "", "Soldier"},         // Views/SoldierView
      {"Tests.CrateModel", "", "Crate"},             // Views/CrateView
      {"Tests.CrateModel", "RedCrate", "Red Crate"}, // a variant wins whatever the kind
      {"Tests.SoldierModel", "RedCrate", "Red Crate"},
  };
  for (const Case& c : cases) {
    auto model = Core()->CreateModel(c.Type, Engine::Vector3(0.0f), Engine::Quat::Identity(), c.Variant);
    ASSERT_NE(model, nullptr) << c.Type << " " << c.Variant;
    EXPECT_EQ(model->View()->GetGameObject()->Name, c.ObjectName);
    // Creation by type name appends to the registry, so the newest model is at the back after
    // every round.
    EXPECT_EQ(Core()->ModelRegistry().back(), model);
  }
  EXPECT_EQ(Core()->ModelRegistry().size(), cases.size());
}

TEST_F(GameCoreTest, CreateModelPlacesTheBoundViewUnderTheModelsParent) {
  LoadLevel("Level", "");
  const Engine::Vector3 position(1.0f, 2.0f, 3.0f);
  const Engine::Quaternion rotation = Engine::Quat::Euler(0.0f, 90.0f, 0.0f);
  auto model = Core()->CreateModel("Tests.SoldierModel", position, rotation, "");
  ASSERT_NE(model, nullptr);
  ASSERT_NE(dynamic_cast<SoldierModel*>(model.get()), nullptr);
  Engine::Transform* t = model->Transform();
  // The transform reached through the model is that of its view object, so this also shows where
  // the copied template hangs in the scene.
  EXPECT_EQ(t->Parent(), Core()->ModelsParent());
  EXPECT_NEAR(glm::distance(t->Position(), position), 0.0f, 1e-5f);
  EXPECT_NEAR(Engine::Quat::Angle(t->Rotation(), rotation), 0.0f, 1e-3f);
  auto* view = static_cast<SoldierView*>(model->View());
  EXPECT_EQ(view->Bound, model);
  // A count of one rules out a second Bind during creation, which the pointer comparison alone
  // would miss.
  EXPECT_EQ(view->Binds, 1);
}

TEST_F(GameCoreTest, TheCompileTimeKindDerivesItsTemplateAndStaysOutOfTheRegistry) {
  LoadLevel("Level", "");
  auto soldier = Core()->CreateModel<SoldierModel>(Engine::Vector3(0.0f), Engine::Quat::Identity());
  ASSERT_NE(soldier, nullptr);
  EXPECT_EQ(soldier->View()->GetGameObject()->Name, "Soldier");
  auto crate = Core()->CreateModel<CrateModel>(Engine::Vector3(0.0f), Engine::Quat::Identity(), "RedCrate");
  ASSERT_NE(crate, nullptr);
  EXPECT_EQ(crate->View()->GetGameObject()->Name, "Red Crate");
  // Two models exist by now, yet neither was registered. Code that needs a model to be resolved or
  // ticked by the core has to create it by type name instead.
  EXPECT_TRUE(Core()->ModelRegistry().empty());
}

TEST_F(GameCoreTest, EveryCreationFailureGivesNoneAndRegistersNothing) {
  LoadLevel("Level", "");
  struct Case {
    std::string Type, Variant, Error;
  };
  // The rows fail at different stages: no template, a template without a view, a name that is no
  // registered type, and a registered type that is no model. The third row names a template that
  // does exist, so only its type can be at fault.
  const std::vector<Case> cases = {
      {"Tests.CrateModel", "NoSuchTemplate", "Resources: no asset at \"Views/NoSuchTemplate\""},
      {"Tests.CrateModel", "Scenery", "GameCore: the template \"Views/Scenery\" has no view component"},
      {"Tests.NoSuchModel", "RedCrate", "GameCore: \"Tests.NoSuchModel\" is not a model kind"},
      {"Tests.SoldierView", "", "GameCore: \"Tests.SoldierView\" is not a model kind"}, // a view is no model
  };
  for (const Case& c : cases) {
    // Clearing the log for each row ties the expected message to this attempt and not to an
    // earlier one.
    Log.Clear();
    EXPECT_EQ(Core()->CreateModel(c.Type, Engine::Vector3(0.0f), Engine::Quat::Identity(), c.Variant),
              nullptr);
    EXPECT_TRUE(Log.Contains(c.Error)) << c.Error;
  }
  EXPECT_EQ(Core()->CreateModel<AbsentModel>(Engine::Vector3(0.0f), Engine::Quat::Identity()), nullptr);
  EXPECT_TRUE(Core()->ModelRegistry().empty());
  // A frame passes before the children are counted, so a copy whose removal waits for the end of
  // the frame is gone by then.
  StepFrames(1);
  // The copy of a template without a view does not stay behind.
  EXPECT_EQ(ObjectsUnder("Models"), 0u);
}

TEST_F(GameCoreTest, ResolveAndGetModelSearchTheRegistryInCreationOrder) {
  LoadLevel("Level", "");
  auto soldier =
      Core()->CreateModel("Tests.SoldierModel", Engine::Vector3(0.0f), Engine::Quat::Identity(), "");
  // The derived name would be "EliteSoldierView", so the soldier's template is named explicitly.
  auto elite = Core()->CreateModel("Tests.EliteSoldierModel", Engine::Vector3(0.0f), Engine::Quat::Identity(),
                                   "SoldierView");
  auto crate = Core()->CreateModel("Tests.CrateModel", Engine::Vector3(0.0f), Engine::Quat::Identity(), "");
  ASSERT_TRUE(soldier && elite && crate);

  EXPECT_EQ(Core()->ResolveModel(crate->View()), crate);
  EXPECT_EQ(Core()->ResolveModel<CrateModel>(crate->View()), crate);
  EXPECT_EQ(Core()->ResolveModel<SoldierModel>(crate->View()), nullptr); // bound, but no soldier
  // A typed lookup accepts derived kinds: the elite model is also a SoldierModel.
  EXPECT_EQ(Core()->ResolveModel<SoldierModel>(elite->View()), elite);
  EXPECT_EQ(Core()->ResolveModel(static_cast<const Views::ViewBase*>(nullptr)), nullptr);

  EXPECT_EQ(Core()->ResolveModel<SoldierModel>(elite->ID), elite);
  EXPECT_EQ(Core()->ResolveModel(std::string("no such id")), nullptr);
  // The id belongs to a registered model, but the requested kind does not match, and the result is
  // none instead of a wrongly typed pointer.
  EXPECT_EQ(Core()->ResolveModel<CrateModel>(soldier->ID), nullptr);

  // Both the soldier and the elite match SoldierModel, and the one created first is returned.
  // Asking for EliteSoldierModel skips the plain soldier.
  EXPECT_EQ(Core()->GetModel<SoldierModel>(), soldier);
  EXPECT_EQ(Core()->GetModel<EliteSoldierModel>(), elite);
  EXPECT_EQ(Core()->GetModel<AbsentModel>(), nullptr);

  // A view made outside the game core resolves to nothing.
  auto loose = Core()->CreateModel<SoldierModel>(Engine::Vector3(0.0f), Engine::Quat::Identity());
  // The view is bound to a model, but resolving goes through the registry, which this overload
  // does not fill.
  EXPECT_EQ(Core()->ResolveModel(loose->View()), nullptr);
}

TEST_F(GameCoreTest, EveryRegisteredModelTicksOnEachPhysicsStepInUseOrResting) {
  LoadLevel("Level", "");
  // The level's start is over before the models are made, so their step counts begin at 0 and only
  // the two steps below are counted.
  StepFrames(1);
  auto a = std::static_pointer_cast<SoldierModel>(
      Core()->CreateModel("Tests.SoldierModel", Engine::Vector3(0.0f), Engine::Quat::Identity(), ""));
  auto b = std::static_pointer_cast<SoldierModel>(
      Core()->CreateModel("Tests.SoldierModel", Engine::Vector3(0.0f), Engine::Quat::Identity(), ""));
  a->Name = "a";
  b->Name = "b";
  b->Release(); // resting in the pool still ticks
  StepPhysics(2);
  EXPECT_EQ(a->PhysicsSteps, 2);
  EXPECT_EQ(b->PhysicsSteps, 2);
  // Each step visits the models in creation order, so two steps give a, b and then a, b again
  // rather than a, a, b, b.
  EXPECT_EQ(ModelJournal(), (std::vector<std::string>{"a", "b", "a", "b"}));

  // No steps while the clock stands still.
  Engine::Time::SetTimeScale(0.0f);
  StepFrames(5);
  EXPECT_EQ(a->PhysicsSteps, 2);
}

TEST_F(GameCoreTest, PauseEventsDriveTheTimeScaleAndLeavingTheLevelRestoresIt) {
  LoadLevel("Level", "");
  using Game::Core::MessageBus;
  // Resuming a game that is not paused must leave the scale at 1.
  MessageBus::Publish(Game::Core::PauseGameEvent(false));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  MessageBus::Publish(Game::Core::PauseGameEvent(true));
  EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
  MessageBus::Publish(Game::Core::PauseGameEvent(false));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);

  // The time scale is global and survives a scene change, so the level is left while paused.
  // Unless the scale were restored on leaving, the menu would begin with time standing still.
  MessageBus::Publish(Game::Core::PauseGameEvent(true));
  LoadSceneFromJson("MainMenu", R"({"objects": []})");
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
  // The old level no longer listens.
  MessageBus::Publish(Game::Core::PauseGameEvent(true));
  EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
}

TEST_F(GameCoreTest, LevelStartPreWarmsConvertsThenStartsTheScenarioAndCompletesOneFrameLater) {
  LoadLevel("Level", R"(
      {"name": "Cache", "components": [{"type": "Game.Pooling.PoolingCacheCreator",
                                        "_infos": [{"Poolable": "Vase", "PoolableCount": 2}]}]},
      {"name": "Marker", "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": "Paladin"}]},
      {"name": "Scenario", "components": [{"type": "Tests.FakeScenario"}]})");
  auto* scenario = Engine::FindObjectOfType<FakeScenario>();
  ASSERT_NE(scenario, nullptr);

  // The first frame after the load runs the level's start: the marker is converted and the
  // scenario is started within it.
  StepFrames(1);
  const int64_t startFrame = Engine::Time::FrameCount();
  EXPECT_EQ(scenario->Starts, 1);
  EXPECT_EQ(scenario->StartFrame, startFrame);
  // Two pre-warmed vases and the marker's paladin existed when the scenario started.
  EXPECT_EQ(scenario->ModelsAtStart, 3u);
  EXPECT_EQ(scenario->Completions, 0);

  StepFrames(1);
  EXPECT_EQ(scenario->Completions, 1);
  // If the scenario starts in frame N, completion is signalled in N + 1. Listeners can therefore
  // count on the scenario having started already.
  EXPECT_EQ(scenario->CompletionFrame, startFrame + 1);
  EXPECT_EQ(scenario->StartsBeforeCompletion, 1);

  // Further frames show that both the start and the completion happen once per level.
  StepFrames(3);
  EXPECT_EQ(scenario->Completions, 1);
  EXPECT_EQ(scenario->Starts, 1);
}

TEST_F(GameCoreTest, ALevelWithoutScenarioOrPreWarmStillConvertsAndTicks) {
  LoadLevel("Level", R"(
      {"name": "Marker", "components": [{"type": "Game.Core.ModelAuthoring", "Side": "Red", "PoolableType": "Paladin"}]})");
  StepFrames(1);
  ASSERT_EQ(Core()->ModelRegistry().size(), 1u);
  auto soldier = Core()->GetModel<SoldierModel>();
  ASSERT_NE(soldier, nullptr);
  EXPECT_TRUE(soldier->IsInUse());
  EXPECT_EQ(soldier->Side.Value(), Models::Side::Red);
  // The frame stepped above may already have included physics steps, so the test compares the
  // increase and not the total.
  const int before = soldier->PhysicsSteps;
  StepPhysics(3);
  EXPECT_EQ(soldier->PhysicsSteps, before + 3);
}

// The pool is warmed inside the level's load, after every object of the level has woken (the
// interface the units' labels go in wakes like any other), so the first frame makes none of it.
TEST_F(GameCoreTest, ThePoolWarmsInsideTheLoadOnceTheWholeLevelIsAwake) {
  LoadLevel("Level", R"(
      {"name": "Cache", "components": [{"type": "Game.Pooling.PoolingCacheCreator",
                                        "_infos": [{"Poolable": "Vase", "PoolableCount": 2}]}]},
      {"name": "Probe", "components": [{"type": "Tests.AwakeProbe"}]},
      {"name": "Marker", "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": "Paladin"}]})");
  auto* probe = Engine::FindObjectOfType<AwakeProbe>();
  ASSERT_NE(probe, nullptr);
  // The cache creator is listed before the probe, yet the probe still saw no models, so warming
  // waits for the whole level and not for its own object's turn. A value of -1 would mean that no
  // core was found.
  EXPECT_EQ(probe->ModelsAtAwake, 0);
  auto* pool = Game::Pooling::PoolManager::Instance();
  ASSERT_NE(pool, nullptr);
  // No frame has been stepped yet, so both vases must come from the load itself.
  EXPECT_EQ(pool->InstanceCount(Game::Pooling::PoolableType::Vase), 2u);
  ASSERT_EQ(Core()->ModelRegistry().size(), 2u);
  for (const auto& model : Core()->ModelRegistry()) EXPECT_FALSE(model->IsInUse());

  // The level's start converts the marker and warms nothing again.
  StepFrames(1);
  EXPECT_EQ(pool->InstanceCount(Game::Pooling::PoolableType::Vase), 2u);
  // The two resting vases plus the marker's paladin make three.
  EXPECT_EQ(Core()->ModelRegistry().size(), 3u);
}

} // namespace
} // namespace Tests
