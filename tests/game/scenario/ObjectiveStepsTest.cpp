/*
 * Builds small levels as JSON text, loads them and checks how single scenario steps complete. Each
 * test lists the steps under test and the objects they refer to, runs a frame so that the level
 * starts, then drives the steps with hits, score changes, bus events or probe signals. The outcome
 * is read mostly from the runner's current index, along with what the steps, models and views
 * show. Many checks follow directly after a hit or an event with no frame between, so they also
 * pin down that the reaction happens inside that call.
 */
#include "ScenarioTestKinds.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/TargetModels.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/scenario/flow/AgentSetStateFlowElement.h"
#include "game/scenario/flow/DuelScoreFlowElement.h"
#include "game/scenario/flow/HitTargetFlowElement.h"
#include "game/scenario/flow/MoveToCheckPointFlowElement.h"
#include "game/scenario/flow/ScenarioEndCheckFlowElement.h"
#include "game/scenario/flow/SimpleFlowElements.h"
#include "game/scenario/flow/TutorialDodgeCounter.h"
#include "game/scenario/views/ScenarioFlowDefendView.h"
#include "game/services/LanguageType.h"
#include "game/services/LocalizationManager.h"
#include "game/views/TargetViews.h"

#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

namespace FE = Game::Scenario::FlowElements;

// Uses `id` as both name and id, so a JSON ref and a lookup by name take the same string. `fields`
// is pasted in as raw JSON after the type, so it must be key and value pairs without a leading
// comma; when it is empty the separator is left out too.
std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// Places an authoring object on the plane y = 0. ModelAt later finds the spawned model by this
// position, so markers in one level need distinct places; the tests set them apart by x and mostly
// leave z at 10.
std::string Marker(const std::string& id, const std::string& kind, const std::string& side, float x,
                   float z = 10) {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "position": [)" + std::to_string(x) + ", 0, " +
         std::to_string(z) + R"(], "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": ")" +
         kind + R"(", "Side": ")" + side + R"("}]})";
}

// Turns {"a", "b"} into [{"ref": "a"}, {"ref": "b"}]; an empty list gives [], which is still valid
// JSON.
std::string Refs(const std::vector<std::string>& ids) {
  std::string text = "[";
  for (size_t i = 0; i < ids.size(); ++i)
    text += (i ? ", " : "") + std::string(R"({"ref": ")") + ids[i] + "\"}";
  return text + "]";
}

// The box is 1 high and centred at y = -0.5, so its top lies at y = 0, the height at which markers
// and checkpoints stand.
const std::string Ground = R"({"name": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
  "components": [{"type": "Engine.BoxCollider", "Size": [40, 1, 40]}, {"type": "Engine.NavigationStatic"}]})";

class ObjectiveStepsTest : public ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    UseLevelAssets();
    // The tests compare displayed text such as "Hit the targets", so the language is fixed here. A
    // failed assertion in SetUp keeps the test body from running.
    ASSERT_TRUE(Utils::Localization::LocalizationManager::Instance()->ChangeLanguage(
        Utils::Localization::LanguageType::English));
  }
  // A level whose steps are `steps` followed by a waiting step "rest".
  void LoadSteps(const std::vector<std::string>& steps, const std::string& objects, bool navigation = false) {
    std::vector<std::string> all = steps;
    // The extra step keeps the scenario from running out: once the steps under test are done, the
    // index equals their number and the level is still in progress. It also gives a level loaded
    // with no steps something to play.
    all.push_back("rest");
    const std::string scenario =
        R"({"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": )" +
        Refs(all) + "}]}";
    // `objects` follows a comma, so it must hold at least one object or the JSON would end in a
    // stray comma. The ground is added only on request, for levels in which a unit has to walk.
    LoadSceneFromJson(
        "ObjectiveLevel",
        std::string(
            R"({"settings": {"navigation": {"agentRadius": 0.4, "agentHeight": 1.8, "cellSize": 0.2}}, "objects": [)") +
            R"({"name": "Models", "id": "models"},
        {"name": "GameCore", "components": [{"type": "Game.Core.GameCore", "_modelsParent": {"ref": "models"}}]}, )" +
            scenario + ", " + Obj("rest", "Tests.ProbeStep") + (navigation ? ", " + Ground : "") + ", " +
            objects + "]}");
  }
  // Finds a model through the place of its marker, within 0.05 units, because the two share no
  // name here. It works only while the model still stands at its marker; a unit that has walked
  // away gives null, as does an unknown marker name. T narrows the search to one model type.
  template <class T = Models::DestructibleModel> std::shared_ptr<T> ModelAt(const std::string& marker) {
    Engine::GameObject* spot = Engine::FindObjectByName(marker);
    if (!spot) return nullptr;
    for (const auto& model : InUse<T>())
      if (glm::distance(model->Transform()->Position(), spot->GetTransform()->Position()) < 0.05f)
        return model;
    return nullptr;
  }
};

TEST_F(ObjectiveStepsTest, HitTargetGroupsCountEachTargetOnceAndShowTheirLinesTogether) {
  LoadSteps({"wait", "targets"},
            Obj("wait", "Tests.ProbeStep", R"("Atomic": true)") + "," + Marker("solo", "Ranger", "Red", 0) +
                "," + Marker("k1", "Ranger", "Red", 2) + "," + Marker("k2", "Ranger", "Red", 4) + "," +
                Marker("k3", "Ranger", "Red", 6) + "," +
                Obj("targets", "Game.Scenario.FlowElements.HitTargetFlowElement",
                    R"("Atomic": true, "_hitTargets": [
                    {"Authorings": [{"ref": "solo"}], "Kill": false, "Key": "Game_Objective_Targets"},
                    {"Authorings": [{"ref": "k1"}, {"ref": "k2"}, {"ref": "k3"}], "Kill": true, "Key": "Game_Objective_Barrels"}])"));
  // One frame starts the level: the models are spawned and "wait" is playing, while "targets" has
  // not been reached yet.
  StepFrames(1);
  auto* step = Find<FE::HitTargetFlowElement>("targets");
  // A hit before the step plays does not count.
  ModelAt("solo")->Hit(5.0f, nullptr, 1);
  // "wait" is atomic, so its signal moves the flow on inside this call and the index can be
  // checked without another frame.
  Find<ProbeStep>("wait")->Signal();
  ASSERT_EQ(Runner()->CurrentElementIndex(), 1);
  // The group with a single target shows its line without a count, while the group of three adds
  // its progress.
  EXPECT_EQ(step->SubObjectives.Value(), "Hit the targets, Destroy the barrels 0/3");

  // Ranger health is 100, as the defend marker test shows, so a hit of 10 leaves this one standing
  // and the 1000 further down fells it.
  auto k1 = ModelAt("k1");
  k1->Hit(10.0f, nullptr, 1); // a Kill group ignores damage that leaves health
  EXPECT_EQ(step->SubObjectives.Value(), "Hit the targets, Destroy the barrels 0/3");
  ModelAt("solo")->Hit(5.0f, nullptr, 1);
  ModelAt("solo")->Hit(5.0f, nullptr, 1); // the same target counts once
  // The first group is done after its one target was hit during the step. The hit made before the
  // step played neither counted nor used that target up.
  EXPECT_EQ(step->GroupsCompleted(), 1);
  k1->Hit(1000.0f, nullptr, 1);
  ModelAt("k2")->Hit(1000.0f, nullptr, 1);
  EXPECT_EQ(step->SubObjectives.Value(), "Hit the targets, Destroy the barrels 2/3");
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  // The third kill finishes the last open group, and the step completes within the hit itself: the
  // index is 2, the waiting "rest" step, with no frame run.
  ModelAt("k3")->Hit(1000.0f, nullptr, 1);
  EXPECT_EQ(step->SubObjectives.Value(), "Hit the targets, Destroy the barrels 3/3");
  EXPECT_EQ(step->GroupsCompleted(), 2);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 2);
}

TEST_F(ObjectiveStepsTest, AScoreStepMarksTheTargetsThatCanStillScoreUntilItCompletes) {
  LoadSteps(
      {"wait", "score"},
      Obj("wait", "Tests.ProbeStep", R"("Atomic": true)") + "," + Marker("bull", "ArcheryTarget", "Red", -3) +
          "," + Marker("v1", "Vase", "Red", 0) + "," + Marker("v2", "Vase", "Red", 3) + "," +
          Obj("score", "Game.Scenario.FlowElements.ScoreFlowElement",
              R"("Atomic": true, "TargetScore": 1000, "_targets": [{"ref": "bull"}, {"ref": "v1"}, {"ref": "v2"}])"));
  StepFrames(1);
  // Looks the model up anew on each call and treats a missing model or view as unmarked. A true
  // result therefore needs the whole chain to exist, while a false one also covers a model that
  // has gone.
  const auto wanted = [this](const std::string& marker) {
    auto model = ModelAt(marker);
    return model && model->DestructibleView() && model->DestructibleView()->IndicatorWanted();
  };
  EXPECT_FALSE(wanted("v1")) << "no marks before the step plays";
  Find<ProbeStep>("wait")->Signal();
  ASSERT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_TRUE(wanted("bull"));
  EXPECT_TRUE(wanted("v1"));
  EXPECT_TRUE(wanted("v2"));

  ModelAt("v1")->Hit(1000.0f, nullptr, 1); // broken: it can score no more
  EXPECT_FALSE(wanted("v1"));
  // An archery target scores only its first hit: once hit in its rings it is no longer marked.
  auto bull = ModelAt<Models::ArcheryTargetModel>("bull");
  ASSERT_NE(bull, nullptr);
  // The cast reaches TargetCenter, which gives the test a point certain to lie within the rings.
  auto* face = dynamic_cast<Views::ArcheryTargetView*>(bull->DestructibleView());
  ASSERT_TRUE(face && face->TargetCenter);
  // Passes a hit position, unlike the Hit calls elsewhere in this test, because scoring on an
  // archery target depends on where it is struck.
  bull->ProcessDamage(1.0f, face->TargetCenter->Position(), nullptr, 1);
  EXPECT_FALSE(bull->StillScores());
  EXPECT_FALSE(wanted("bull"));
  EXPECT_TRUE(wanted("v2"));

  // Sets the score straight to the step's TargetScore while "v2" is still unbroken, so the score
  // alone has to complete the step and clear the remaining mark.
  Runner()->Score.Value(1000.0f);
  StepFrames(1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 2);
  EXPECT_FALSE(wanted("v2")) << "the marks go with the step";
}

TEST_F(ObjectiveStepsTest, AnEndCheckWithNoEnemiesInPlayCompletesAtOnceAndExceptionsDoNotCount) {
  // The only Red unit is listed as an exception and the Blue one is no enemy, so the check finds
  // nobody to wait for and completes in the first frame.
  LoadSteps({"end"}, Marker("ally", "Ranger", "Blue", 0) + "," + Marker("spared", "Ranger", "Red", 3) + "," +
                         Obj("end", "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement",
                             R"("Atomic": true, "_exceptions": [{"ref": "spared"}])"));
  StepFrames(1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_TRUE(Find<FE::ScenarioEndCheckFlowElement>("end")->Completed);
  EXPECT_GT(ModelAt("spared")->Health(), 0.0f);
}

TEST_F(ObjectiveStepsTest, AnEndCheckWaitsForTheEnemiesToFall) {
  LoadSteps({"end"},
            Marker("e1", "Ranger", "Red", 0) + "," + Marker("e2", "Ranger", "Red", 3) + "," +
                Obj("end", "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement", R"("Atomic": true)"));
  StepFrames(2);
  ModelAt("e1")->Hit(1000.0f, nullptr, 1);
  StepFrames(2);
  // One of two enemies is down and frames have passed, yet the step still holds; only the fall of
  // "e2" releases it.
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  ModelAt("e2")->Hit(1000.0f, nullptr, 1);
  StepFrames(1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
}

TEST_F(ObjectiveStepsTest, DestroyingTheRequiredObjectsEndsTheFightAndStrikesEverySoldierTwoSecondsLater) {
  LoadSteps({"end"}, Marker("player", "Player", "Blue", 0, 0) + "," + Marker("gate", "Gate", "Red", 0) + "," +
                         Marker("enemy", "Ranger", "Red", 3) + "," + Marker("ally", "Ranger", "Blue", 5) +
                         "," +
                         Obj("end", "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement",
                             R"("Atomic": true, "_required": [{"ref": "gate"}])"));
  StepFrames(1);
  // Both models are held from here because their health is read after they have fallen, when a
  // lookup by position need not find them any more.
  auto enemy = ModelAt("enemy");
  auto ally = ModelAt("ally");
  // Takes the enemy from 100 to 70, so the score expected at the end is its remaining health and
  // not its full health.
  ModelAt("enemy")->Hit(30.0f, nullptr, 1);
  // The gate falls while the enemy still stands, so the step can only complete through its
  // `_required` list.
  ModelAt("gate")->Hit(1000.0f, nullptr, 1);
  StepFrames(1, 0.02);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  // The baseline is taken after the step has completed, so anything the first two hits added to
  // the score stays out of the difference checked below.
  const float scoreAtEnd = Runner()->Score.Value();
  // 95 frames of 0.02 s are 1.9 s, just short of the two seconds. The 10 frames after the next
  // check add 0.2 s and carry the time past the strike.
  StepFrames(95, 0.02);
  EXPECT_GT(enemy->Health(), 0.0f);
  StepFrames(10, 0.02);
  EXPECT_EQ(enemy->Health(), 0.0f);
  EXPECT_EQ(ally->Health(), 0.0f); // friendly soldiers fall too
  // The enemy's remaining 70 health is the player's score.
  EXPECT_EQ(Runner()->Score.Value(), scoreAtEnd + 70.0f);
}

// Every required object must fall, not any one of them, while enemies still stand.
TEST_F(ObjectiveStepsTest, AnEndCheckWithSeveralRequiredObjectsWaitsForTheLastOfThem) {
  LoadSteps({"end"}, Marker("gate1", "Gate", "Red", -3) + "," + Marker("gate2", "Gate", "Red", 3) + "," +
                         Marker("enemy", "Ranger", "Red", 6) + "," +
                         Obj("end", "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement",
                             R"("Atomic": true, "_required": [{"ref": "gate1"}, {"ref": "gate2"}])"));
  StepFrames(1);
  // The gate listed last is broken first, and the 5 frames that follow give the step time to
  // complete wrongly if one fallen object were enough.
  ModelAt("gate2")->Hit(1000.0f, nullptr, 1);
  StepFrames(5, 0.02);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  EXPECT_FALSE(Find<FE::ScenarioEndCheckFlowElement>("end")->Completed);
  ModelAt("gate1")->Hit(1000.0f, nullptr, 1);
  StepFrames(1, 0.02);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_GT(ModelAt("enemy")->Health(), 0.0f); // struck only two seconds later
}

TEST_F(ObjectiveStepsTest, TheDuelEndsTheFrameTheScoreReachesItsTargetAndTheDummiesStayDown) {
  LoadSteps(
      {"duel"},
      Marker("player", "Player", "Blue", 0, 0) + "," + Marker("d1", "DummyTarget", "Red", -3) + "," +
          Marker("d2", "DummyTarget", "Red", 3) + "," +
          R"({"name": "DuelView", "id": "duelView", "components": [{"type": "Game.Scenario.FlowElements.DuelScoreView",
                    "_uiScore": {"ref": "uiScore"}, "_playerScoreText": {"ref": "mine"}, "_opponentScoreText": {"ref": "theirs"}}],
                   "children": [{"name": "Mine", "id": "mine", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]},
                                {"name": "Theirs", "id": "theirs", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]},
                  {"name": "UiScore", "id": "uiScore"}, )" +
          Obj("duel", "Game.Scenario.FlowElements.DuelScoreFlowElement",
              R"("Atomic": true, "TargetScore": 300, "_duelScoreView": {"ref": "duelView"}, "_dummyAuthorings": [{"ref": "d1"}, {"ref": "d2"}])"));
  StepFrames(1);
  auto* duel = Find<FE::DuelScoreFlowElement>("duel");
  auto* view = Find<FE::DuelScoreView>("DuelView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(duel->Dummies().size(), 2u);
  // The lookup returns null for a hidden object, which is how the test sees that the ordinary
  // score display is off.
  EXPECT_EQ(Engine::FindObjectByName("UiScore"), nullptr); // hidden during the duel
  EXPECT_EQ(view->_playerScoreText->GetText(), "You: 0");
  EXPECT_EQ(view->_opponentScoreText->GetText(), "Rivals: 0");

  // The rivals' score arrives as a bus event, while the player's own is read from the runner.
  // Either text is up to date as soon as the call returns.
  Game::Core::AddScoreEvent rival;
  rival.Score = 1234.4f;
  Game::Core::MessageBus::Publish(rival);
  // 1234.4 is shown as a whole number with a thousands separator.
  EXPECT_EQ(view->_opponentScoreText->GetText(), "Rivals: 1,234");
  // 299.6 is displayed as 300 but is still below the target. The frame that follows must not end
  // the duel, because the step compares the real score and not the rounded text.
  Runner()->Score.Value(299.6f);
  EXPECT_EQ(view->_playerScoreText->GetText(), "You: 300");
  StepFrames(1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  Runner()->Score.Value(300.0f);
  StepFrames(1);
  EXPECT_TRUE(duel->IsCompleted());
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_FALSE(view->GetGameObject()->ActiveSelf());
  // No pending stand-up fires afterwards: both dummies stay down for good.
  StepFrames(60, 0.1);
  for (const auto& dummy : duel->Dummies()) {
    EXPECT_TRUE(dummy->StayDown);
    // The view tells whether the dummy is actually standing. The StayDown flag alone would not
    // show a stand-up that fired late.
    auto* dummyView = dynamic_cast<Views::DummyTargetView*>(dummy->View());
    ASSERT_NE(dummyView, nullptr);
    EXPECT_FALSE(dummyView->IsUp());
  }
}

TEST_F(ObjectiveStepsTest, ACheckpointWalkKeepsOrSetsTheSpeedAndTurnsOnArrival) {
  // A speed of 0 means that the unit keeps its own speed. The two cases pair that with no turning,
  // and a set speed of 6 with a turn to the checkpoint's rotation.
  struct Case {
    float Speed;
    bool Rotation;
  };
  for (const Case& c : {Case{0.0f, false}, Case{6.0f, true}}) {
    LoadSteps(
        {"walk"},
        Marker("scout", "Paladin", "Blue", 0, 0) +
            R"(, {"name": "Checkpoint", "id": "cp", "position": [0, 0, 5], "rotation": [0, 90, 0]}, )" +
            Obj("walk", "Game.Scenario.FlowElements.MoveToCheckPointFlowElement",
                R"("Atomic": true, "_checkPoint": {"ref": "cp"}, "_authoring": {"ref": "scout"}, "_speed": )" +
                    std::to_string(c.Speed) + R"(, "_useRotation": )" + (c.Rotation ? "true" : "false")),
        true);
    StepFrames(2, 0.05);
    // With exactly one human model in the level, index 0 is certain to be the scout, which ModelAt
    // can no longer find by its marker.
    ASSERT_EQ(InUse<Models::HumanModel>().size(), 1u);
    auto scout = InUse<Models::HumanModel>()[0]; // already on its way: not at its marker any more
    auto* agent = scout->View()->GetGameObject()->GetComponent<Engine::NavMeshAgent>();
    ASSERT_NE(agent, nullptr);
    // The step remembers the agent's speed from before the walk. It serves as the expected speed
    // in the first case and as the value to be restored in both.
    const float ownSpeed = Find<FE::MoveToCheckPointFlowElement>("walk")->OldSpeed();
    EXPECT_EQ(agent->Speed, c.Speed == 0.0f ? ownSpeed : c.Speed);
    int arrival = -1, completion = -1;
    // The limit of 200 frames of 0.05 s gives the walk 10 s, so a unit that never arrives fails
    // the assertions below instead of looping for ever.
    for (int frame = 0; frame < 200 && completion < 0; ++frame) {
      StepFrames(1, 0.05);
      // Only the first stopped frame is kept, since the agent may stay stopped while it turns.
      // Completion is read in the same pass, so both can fall on one frame.
      if (arrival < 0 && agent->IsStopped()) arrival = frame;
      if (Runner()->CurrentElementIndex() == 1) completion = frame;
    }
    ASSERT_GE(arrival, 0) << c.Speed;
    ASSERT_GE(completion, 0) << c.Speed;
    EXPECT_NEAR(glm::distance(scout->Transform()->Position(), Engine::Vector3(0.0f, 0.0f, 5.0f)), 0.0f, 0.3f);
    EXPECT_EQ(agent->Speed, ownSpeed); // restored on arrival
    if (c.Rotation) {
      // 0.25 s of turning at 0.05 s per frame.
      EXPECT_GE(completion - arrival, 4);
      // 0.25 s at 0.05 s per frame is 5 frames; one frame of slack either way gives the range 4 to
      // 6.
      EXPECT_LE(completion - arrival, 6);
      EXPECT_NEAR(Engine::Quat::Angle(scout->Transform()->Rotation(), Engine::Quat::Euler(0.0f, 90.0f, 0.0f)),
                  0.0f, 1.0f);
      // After the turn the agent must have control of its own facing again, or later walks would
      // not turn the unit.
      EXPECT_TRUE(agent->UpdateRotation);
    } else {
      // With no rotation to reach, the step completes in the very frame in which the agent stops.
      EXPECT_EQ(completion, arrival);
    }
  }
}

TEST_F(ObjectiveStepsTest, TheAgentStepSwitchesTheSoldiersMindAndSideAndIsPassedOverForAUnitWithoutOne) {
  LoadSteps(
      {"switch"},
      Marker("guard", "Ranger", "Red", 0) + "," +
          Obj("switch", "Game.Scenario.FlowElements.AgentSetStateFlowElement",
              R"("Atomic": true, "_state": false, "_authoring": {"ref": "guard"}, "_setSide": true, "_side": "Blue")"));
  StepFrames(1);
  // Asks for the human type because the mind is reached through Agent().
  auto guard = ModelAt<Models::HumanModel>("guard");
  ASSERT_NE(guard, nullptr);
  ASSERT_NE(guard->Agent(), nullptr);
  EXPECT_FALSE(guard->Agent()->IsActive());
  EXPECT_EQ(guard->Side.Value(), Models::Side::Blue);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);

  // Loads a second level in which the step points at a gate, a unit without a mind to switch.
  LoadSteps({"switch"}, Marker("gate", "Gate", "Red", 0) + "," +
                            Obj("switch", "Game.Scenario.FlowElements.AgentSetStateFlowElement",
                                R"("Atomic": true, "_authoring": {"ref": "gate"})"));
  // Played on its own it would wait for ever; the runner names it and moves on.
  StepFrames(30);
  auto* step = Find<FE::AgentSetStateFlowElement>("switch");
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->Unresolved().empty());
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  // The reason is taken from the step itself, so this pins down the wording around it and the
  // step's place, name and type, but not the reason's own text.
  EXPECT_TRUE(
      Log.ContainsPart("step 0 \"switch\" (Game.Scenario.FlowElements.AgentSetStateFlowElement) cannot "
                       "run: " +
                       step->Unresolved() + "; the flow moves past it"));
}

TEST_F(ObjectiveStepsTest, TheDodgeCounterShowsItsProgressAndCompletesOnTheLastDodge) {
  LoadSteps({"dodge"},
            Obj("dodge", "Game.Scenario.FlowElements.TutorialDodgeCounter",
                R"("Atomic": true, "_dodgeCount": 3, "ObjectiveDescriptionKey": "Game_Objective_Dodge")"));
  StepFrames(1);
  auto* step = Find<FE::TutorialDodgeCounter>("dodge");
  EXPECT_EQ(step->SubObjectives.Value(), "Dodge the arrows 0/3");
  // The index is checked before each event, so the first two dodges are shown to leave the step
  // current. The text is compared right after the event, also for the last one, where it must
  // still reach 3/3.
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(Runner()->CurrentElementIndex(), 0) << i;
    Game::Core::MessageBus::Publish(Game::Core::DodgeSuccessEvent());
    EXPECT_EQ(step->SubObjectives.Value(), "Dodge the arrows " + std::to_string(i) + "/3");
  }
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  // A dodge after completion must not be counted: the counter stays at 3.
  Game::Core::MessageBus::Publish(Game::Core::DodgeSuccessEvent());
  EXPECT_EQ(step->Counter(), 3);
}

TEST_F(ObjectiveStepsTest, ADefendMarkerShowsTheUnitsHealthOutOfItsMaximum) {
  // The step list is empty, so only "rest" plays: the marker view works from its own reference to
  // the unit and needs no step.
  LoadSteps({}, Marker("cart", "Ranger", "Blue", 0) + R"(,
      {"name": "DefendMarker", "components": [{"type": "Engine.RectTransform"},
         {"type": "Game.Scenario.ScenarioFlowDefendView", "_health": {"ref": "health"}, "_authoring": {"ref": "cart"}}],
       "children": [{"name": "Health", "id": "health", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]})");
  StepFrames(1);
  auto* text = Find<Engine::Text>("Health");
  ASSERT_NE(text, nullptr);
  // The escaped pair in the literal is a single backslash on screen, between current and maximum
  // health.
  EXPECT_EQ(text->GetText(), "100\\100");
  ModelAt("cart")->Hit(25.0f, nullptr, 1);
  // 100 less 25 is 75, and the text has followed inside the hit, without a frame.
  EXPECT_EQ(text->GetText(), "75\\100");
}

} // namespace
} // namespace Tests
