/*
 * Plays single scenario steps by hand and checks when they complete and what else they do. A test
 * writes its steps as JSON with Obj, loads them with LoadSteps, and gets each by name, mostly from
 * Prepare, which runs Init and counts completions in Completions. After Play, frames, direct
 * updates, bus events or a map callback move the step on. The scenario in the scene is not
 * started, so it does not run the steps; it holds the score and the revive settings. Effects are
 * read from the message bus, the log, the scene and that scenario.
 */
#include "ScenarioTestKinds.h"

#include "game/core/GameEvent.h"
#include "game/core/MessageBus.h"
#include "game/scenario/FlowEvents.h"
#include "game/scenario/flow/SimpleFlowElements.h"
#include "game/scenario/flow/TutorialFlowElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Instantiate.h"
#include "engine/core/Lifecycle.h"

#include <gtest/gtest.h>

namespace Tests {

// A bus event with one property of every value type a step can set.
class StepProbeEvent : public Game::Core::GameEvent {
public:
  // The defaults differ from the values the publisher test sends, so a property that was set can
  // be told from one that was skipped.
  bool Flag = false;
  int Count = 0;
  float Speed = 0.0f;
  std::string Label;
};

} // namespace Tests

#include "game/aiming/AimEvents.h"
namespace Tests {
using ControllerStateChangedEvent = Game::Aim::ControllerStateChangedEvent;
}

// The publisher step names the event class and its properties as strings in JSON, so this name and
// the field names must match those strings exactly. "Missing" has no field here, which makes it
// the unknown property of that test.
QUIVER_TYPE(Tests::StepProbeEvent, "Tests.StepProbeEvent") {
  type.Base<Game::Core::GameEvent>();
  type.Creates<Game::Core::GameEvent>();
  type.Field("Flag", &Tests::StepProbeEvent::Flag);
  type.Field("Count", &Tests::StepProbeEvent::Count);
  type.Field("Speed", &Tests::StepProbeEvent::Speed);
  type.Field("Label", &Tests::StepProbeEvent::Label);
}

namespace Tests {
namespace {

namespace FE = Game::Scenario::FlowElements;

// Steps on their own: a scene with an unstarted scenario (no game core) and the step objects; the
// test plays them by hand and counts their completions.
class SimpleStepsTest : public ScenarioTest {
protected:
  // Takes the members of a JSON array without brackets. The scenario's entry already ends in a
  // comma, so an empty string would leave a trailing comma in the list.
  void LoadSteps(const std::string& objects) {
    LoadSceneFromJson(
        "Steps",
        R"({"objects": [{"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario"}]}, )" +
            objects + "]}");
  }
  // Finds the step, runs Init with the scene's scenario and only then subscribes. A missing step
  // fails the test and gives null, which callers that chain straight into Play do not check.
  template <class T> T* Prepare(const std::string& name) {
    T* step = Find<T>(name);
    EXPECT_NE(step, nullptr) << name;
    if (!step) return nullptr;
    step->Init(Runner());
    // The callback copies the name because it outlives this call; the parameter is only a
    // reference.
    _subscriptions.Add(step->OnComplete.Subscribe([this, name] { ++Completions[name]; }));
    return step;
  }
  // Reading a name that has not completed yet inserts it with 0, so a misspelled name also reads
  // as 0 completions.
  std::map<std::string, int> Completions;

private:
  // Keeps the counting callbacks subscribed after Prepare returns. It is declared after
  // Completions and so is destroyed before the map those callbacks write to.
  Engine::CompositeDisposable _subscriptions;
};

// Builds one scene object with a single component. Obj("a", "T", "\"x\": 1") gives {"name": "a",
// "id": "a", "components": [{"type": "T", "x": 1}]}. The name doubles as the id, so other objects
// can point to it with {"ref": "a"}. Nothing is escaped.
std::string Obj(const std::string& name, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + name + R"(", "id": ")" + name + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// Even a wait of 0 has to leave Play first and complete on a later frame, so code that plays a
// wait can rely on getting control back before the completion arrives.
TEST_F(SimpleStepsTest, AWaitCompletesAfterItsGameTimeAndNeverInsidePlay) {
  LoadSteps(Obj("zero", "Game.Scenario.FlowElements.WaitFlowElement", R"("_waitDuration": 0)") + "," +
            Obj("two", "Game.Scenario.FlowElements.WaitFlowElement", R"("_waitDuration": 2)"));
  auto* zero = Prepare<FE::WaitFlowElement>("zero");
  auto* two = Prepare<FE::WaitFlowElement>("two");
  zero->Play();
  two->Play();
  EXPECT_EQ(Completions["zero"], 0);
  StepFrames(1, 0.02);
  EXPECT_EQ(Completions["zero"], 1);
  // With the frame above this makes 94 frames of 0.02 s, just short of the 2 s wait.
  StepFrames(93, 0.02); // 1.88 s
  EXPECT_EQ(Completions["two"], 0);
  // Now 102 frames, or 2.04 s, have passed. The spare frames keep rounding in the summed time from
  // deciding the result.
  StepFrames(8, 0.02);
  EXPECT_EQ(Completions["two"], 1);
  // Another 4 s would show a wait that starts over or reports twice.
  StepFrames(200, 0.02);
  EXPECT_EQ(Completions["zero"], 1);
  EXPECT_EQ(Completions["two"], 1);
}

// Find is used here in place of Prepare, so the step plays without Init and the test holds its own
// subscription.
TEST_F(SimpleStepsTest, AWaitDestroyedBeforeItsTimeNeverCompletes) {
  LoadSteps(Obj("wait", "Game.Scenario.FlowElements.WaitFlowElement", R"("_waitDuration": 0.5)"));
  int completions = 0;
  auto* wait = Find<FE::WaitFlowElement>("wait");
  auto subscription = wait->OnComplete.Subscribe([&] { ++completions; });
  wait->Play();
  Engine::Destroy(wait->GetGameObject());
  // 60 frames are 1.2 s, well past the 0.5 s at which the wait would have ended.
  StepFrames(60, 0.02);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(Engine::FindObjectByName("wait"), nullptr);
}

// The unstarted scenario does not update its steps, so the test sets the score and calls
// ElementUpdate itself. Three updates run at or above the target, yet the count has to stay at 1.
TEST_F(SimpleStepsTest, AScoreStepCompletesOnTheFirstUpdateAtItsTargetAndOnlyOnce) {
  LoadSteps(Obj("score", "Game.Scenario.FlowElements.ScoreFlowElement", R"("TargetScore": 50)"));
  auto* step = Prepare<FE::ScoreFlowElement>("score");
  step->Play();
  // Just under the target of 50, which rules out a comparison that rounds the score.
  Runner()->Score.Value(49.5f);
  step->ElementUpdate();
  EXPECT_EQ(Completions["score"], 0);
  Runner()->Score.Value(50.0f); // at the target counts
  step->ElementUpdate();
  step->ElementUpdate();
  Runner()->Score.Value(80.0f);
  step->ElementUpdate();
  EXPECT_EQ(Completions["score"], 1);
  EXPECT_TRUE(step->Completed);
}

// One bad entry must not stop the others: Label and Flag come after the failing Speed entry and
// are still set, the event is still published, and the step still completes.
TEST_F(SimpleStepsTest, AnEventPublisherSetsWhatConvertsSkipsUnknownPropertiesAndLogsBadTypes) {
  LoadSteps(Obj("publish", "Game.Scenario.FlowElements.EventPublisherFlowElement", R"(
      "_eventTypeString": "Tests.StepProbeEvent",
      "_eventInfos": [
        {"Name": "Count", "Type": "int", "Value": "7"},
        {"Name": "Missing", "Type": "int", "Value": "3"},
        {"Name": "Speed", "Type": "double", "Value": "2.5"},
        {"Name": "Label", "Type": "string", "Value": "hello"},
        {"Name": "Flag", "Type": "bool", "Value": "True"}
      ])"));
  std::vector<StepProbeEvent> received;
  auto subscription = Game::Core::MessageBus::OnEvent<StepProbeEvent>().Subscribe(
      [&](const StepProbeEvent& e) { received.push_back(e); });
  auto* step = Prepare<FE::EventPublisherFlowElement>("publish");
  // Cleared after Init so that the exact error count below covers Play alone.
  Log.Clear();
  step->Play();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].Count, 7);
  // The "double" entry could not be converted, so the field keeps its default although the value
  // 2.5 would fit a float.
  EXPECT_EQ(received[0].Speed, 0.0f);
  EXPECT_EQ(received[0].Label, "hello");
  EXPECT_TRUE(received[0].Flag);
  EXPECT_TRUE(Log.Contains("Can't convert 2.5 to double. Check type name"));
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 1); // the unknown property is silent
  EXPECT_EQ(Completions["publish"], 1);
}

// A wrong class name in level data must not hold up the flow: the name is logged for whoever edits
// the level, and the step completes without an event.
TEST_F(SimpleStepsTest, AnEventPublisherOfAnUnknownClassLogsAndStillCompletes) {
  LoadSteps(Obj("publish", "Game.Scenario.FlowElements.EventPublisherFlowElement",
                R"("_eventTypeString": "Game.Core.NoSuchEvent")"));
  auto* step = Prepare<FE::EventPublisherFlowElement>("publish");
  step->Play();
  EXPECT_TRUE(Log.ContainsPart("Game.Core.NoSuchEvent"));
  EXPECT_EQ(Completions["publish"], 1);
}

// Only true is announced. With false the step sends no event at all, rather than one whose State
// is false, but it completes in both cases.
TEST_F(SimpleStepsTest, TheDodgeStepShowsTheButtonOnlyWhenAskedAndAlwaysCompletes) {
  for (bool state : {false, true}) {
    LoadSteps(Obj("dodge", "Game.Scenario.FlowElements.EnableDodgeFlowElement",
                  std::string("\"_dodgeState\": ") + (state ? "true" : "false")));
    std::vector<bool> received;
    auto subscription = Game::Core::MessageBus::OnEvent<Game::Scenario::DodgeStateChangeEvent>().Subscribe(
        [&](const Game::Scenario::DodgeStateChangeEvent& e) { received.push_back(e.State); });
    // Subscriptions from the earlier pass are still held by the fixture and the name is the same,
    // so the count has to start from zero again.
    Completions.clear();
    Prepare<FE::EnableDodgeFlowElement>("dodge")->Play();
    EXPECT_EQ(received, state ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(Completions["dodge"], 1);
    // Ends the subscription before the vector its callback writes to goes out of scope with this
    // pass.
    subscription.Dispose();
  }
}

// Unlike the dodge step, this one publishes exactly one event for either value, so switching the
// controls off is announced too.
TEST_F(SimpleStepsTest, TheControllerStepSwitchesThePlayersControlsAndCompletes) {
  for (bool state : {false, true}) {
    LoadSteps(Obj("controls", "Game.Scenario.FlowElements.ChangeControllerStateFlowElement",
                  std::string("\"ControllerState\": ") + (state ? "true" : "false")));
    std::vector<bool> received;
    auto subscription = Game::Core::MessageBus::OnEvent<ControllerStateChangedEvent>().Subscribe(
        [&](const ControllerStateChangedEvent& e) { received.push_back(e.State); });
    Completions.clear();
    Prepare<FE::ChangeControllerStateFlowElement>("controls")->Play();
    EXPECT_EQ(received, std::vector<bool>{state});
    EXPECT_EQ(Completions["controls"], 1);
    subscription.Dispose();
  }
}

// The step leaves its result in the scenario's own fields, so the test reads them there. 7.5 has
// an exact float form, which makes the plain equality check sound.
TEST_F(SimpleStepsTest, TheRewardedHealStepConfiguresTheRevive) {
  LoadSteps(Obj("heal", "Game.Scenario.FlowElements.SetRewardedHealFlowElement",
                R"("EnableAds": true, "KillMeleeUnitsInRange": true, "KillRange": 7.5)"));
  Prepare<FE::SetRewardedHealFlowElement>("heal")->Play();
  EXPECT_TRUE(Runner()->EnableRewardedAds);
  EXPECT_TRUE(Runner()->KillMeleeUnitsInRange);
  EXPECT_EQ(Runner()->KillRange, 7.5f);
  EXPECT_EQ(Completions["heal"], 1);
}

// No "_animator" is given, so there is no state to wait for and the completion must come within
// Play, before any frame.
TEST_F(SimpleStepsTest, TheAnimationStepWithoutAnAnimatorCompletesAtOnce) {
  LoadSteps(
      Obj("anim", "Game.Scenario.FlowElements.SetAnimationStateFlowElement", R"("_stateName": "Open")"));
  Prepare<FE::SetAnimationStateFlowElement>("anim")->Play();
  EXPECT_EQ(Completions["anim"], 1);
}

// The count is read right after Play and again after a single frame, so both a completion inside
// Play and one that comes a frame late would fail.
TEST_F(SimpleStepsTest, TheAnimationStepSetsTheBoolAndWaitsForTheStateItEnters) {
  LoadSteps(R"({"name": "Door", "id": "door", "components": [{"type": "Engine.Animator"}]}, )" +
            Obj("anim", "Game.Scenario.FlowElements.SetAnimationStateFlowElement",
                R"("_stateName": "isOpen", "_value": true, "_animator": {"ref": "door"})"));
  auto* step = Prepare<FE::SetAnimationStateFlowElement>("anim");
  step->Play();
  // No transition is under way at the moment the bool is set: the wait is 0 and ends next frame.
  EXPECT_EQ(Completions["anim"], 0);
  EXPECT_TRUE(Log.Contains("0"));
  StepFrames(1);
  EXPECT_EQ(Completions["anim"], 1);
}

// Three scenes are tried in turn: no map, a visible map and a map on an inactive object. Without a
// map the step neither fails nor completes, so a flow would stay on it.
TEST_F(SimpleStepsTest, TheMapStepCompletesWhenTheMapCallsBackAndWaitsWithoutOne) {
  LoadSteps(Obj("map", "Game.Scenario.FlowElements.MapFlowElement", R"("_unlockedPieceIndex": 2)"));
  Prepare<FE::MapFlowElement>("map")->Play();
  StepFrames(30);
  EXPECT_EQ(Completions["map"], 0);

  LoadSteps(Obj("map", "Game.Scenario.FlowElements.MapFlowElement", R"("_unlockedPieceIndex": 2)") + "," +
            R"({"name": "Map", "components": [{"type": "Tests.ProbeMap"}]})");
  Completions.clear();
  Prepare<FE::MapFlowElement>("map")->Play();
  auto* map = Find<ProbeMap>("Map");
  ASSERT_EQ(map->Requests, 1);
  EXPECT_EQ(map->LastIndex, 2);
  EXPECT_EQ(Completions["map"], 0);
  // ProbeMap only stores the callback, so the completion can come from nowhere but this call.
  map->Pending();
  EXPECT_EQ(Completions["map"], 1);

  // A level keeps its map on a hidden panel: the step still finds it.
  LoadSteps(Obj("map", "Game.Scenario.FlowElements.MapFlowElement", R"("_unlockedPieceIndex": 1)") + "," +
            R"({"name": "Map", "active": false, "components": [{"type": "Tests.ProbeMap"}]})");
  Completions.clear();
  Prepare<FE::MapFlowElement>("map")->Play();
  // The object is inactive in this scene, so the lookup passes true to include it.
  auto* hidden = Engine::FindObjectOfType<ProbeMap>(true);
  ASSERT_NE(hidden, nullptr);
  EXPECT_EQ(hidden->Requests, 1);
  EXPECT_EQ(hidden->LastIndex, 1);
  hidden->Pending();
  EXPECT_EQ(Completions["map"], 1);
}

// A tutorial step that plays itself through its sub-steps would recurse until the stack runs out:
// the chain is named as the reason it cannot run, and a direct play is refused with an error.
TEST_F(SimpleStepsTest, ATutorialStepThatPlaysItselfIsRefusedNamingTheStep) {
  // What labels a failed check, Objects is the scene, and an empty Reason stands for a chain that
  // can be played.
  struct Case {
    const char* What;
    std::string Objects;
    std::string Reason;
  };
  const auto tutorial = [](const std::string& name, const std::string& sub) {
    return Obj(name, "Game.Scenario.FlowElements.TutorialFlowElement",
               R"("_subFlowElement": {"ref": ")" + sub + R"("})");
  };
  // The reason names the step the chain returns to, which need not be the one it started from:
  // loop, inner, deep, inner gives "inner". A check that only looked for the starting step would
  // never end on that ring.
  const std::vector<Case> cases = {
      {"itself", tutorial("loop", "loop"), "its sub-step chain comes back to \"loop\""},
      {"through another", tutorial("loop", "inner") + "," + tutorial("inner", "loop"),
       "its sub-step chain comes back to \"loop\""},
      {"into a ring below it",
       tutorial("loop", "inner") + "," + tutorial("inner", "deep") + "," + tutorial("deep", "inner"),
       "its sub-step chain comes back to \"inner\""},
      {"a sound chain",
       tutorial("loop", "wait") + "," + Obj("wait", "Game.Scenario.FlowElements.WaitFlowElement"), ""},
  };
  for (const Case& c : cases) {
    LoadSteps(c.Objects);
    Log.Clear();
    auto* step = Prepare<FE::TutorialFlowElement>("loop");
    ASSERT_NE(step, nullptr) << c.What;
    // Unresolved can be asked before Play, so a broken chain can be found without running it.
    EXPECT_EQ(step->Unresolved(), c.Reason) << c.What;
    step->Play(); // returns instead of overflowing the stack
    // A refused step still counts as active, just like the sound one whose wait has not ended yet.
    EXPECT_TRUE(step->IsActive()) << c.What;
    // The error must appear exactly when a reason is expected, so the sound chain also proves that
    // no error is logged needlessly.
    EXPECT_EQ(Log.ContainsPart("plays itself through its sub-steps; refused"), !c.Reason.empty()) << c.What;
  }
}

// The helper starts inactive, is shown by Play and hidden again by the pass. The second of the two
// passes must find the step already finished.
TEST_F(SimpleStepsTest, ATutorialStepShowsItsTextAndHelperAndPassesOnce) {
  LoadSteps(
      R"({"name": "Helper", "id": "helper", "active": false}, )" +
      Obj("tutorial", "Game.Scenario.FlowElements.TutorialFlowElement",
          R"("_showPanel": true, "_infoKey": "Tutorial_Look", "_showHelper": true, "_helper": {"ref": "helper"})"));
  std::vector<std::string> infos;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Scenario::InfoEvent>().Subscribe(
      [&](const Game::Scenario::InfoEvent& e) { infos.push_back(e.InfoKey); });
  auto* step = Prepare<FE::TutorialFlowElement>("tutorial");
  // A pass before the step plays does nothing.
  Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
  step->Play();
  // Comparing the whole list also proves that the text was sent only once.
  EXPECT_EQ(infos, std::vector<std::string>{"Tutorial_Look"});
  Engine::GameObject* helper = Engine::FindObjectByName("Helper");
  ASSERT_NE(helper, nullptr);
  EXPECT_TRUE(helper->ActiveSelf());
  // Still 0, which shows that the pass sent before Play was neither counted nor remembered.
  EXPECT_EQ(Completions["tutorial"], 0);
  Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
  Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
  EXPECT_EQ(Completions["tutorial"], 1);
  EXPECT_FALSE(helper->ActiveSelf());
}

// While a sub-step runs, the player cannot skip it with a pass. The sub-step is not prepared by
// the test; playing the tutorial step is enough to start it.
TEST_F(SimpleStepsTest, ATutorialStepWithASubStepIgnoresPassesUntilTheSubStepCompletes) {
  LoadSteps(Obj("sub", "Game.Scenario.FlowElements.WaitFlowElement", R"("_waitDuration": 1)") + "," +
            Obj("tutorial", "Game.Scenario.FlowElements.TutorialFlowElement",
                R"("_subFlowElement": {"ref": "sub"})"));
  auto* step = Prepare<FE::TutorialFlowElement>("tutorial");
  step->Play();
  EXPECT_TRUE(step->SubFlowActive());
  Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
  EXPECT_EQ(Completions["tutorial"], 0);
  // 55 frames are 1.1 s, enough for the 1 s wait of the sub-step.
  StepFrames(55, 0.02);
  // The sub-step's completion passes the tutorial step by itself.
  EXPECT_EQ(Completions["tutorial"], 1);
  EXPECT_FALSE(step->IsActive());
  Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
  EXPECT_EQ(Completions["tutorial"], 1);
}

// The tutorial step listens to its sub-step only after playing it, so one that completes inside its
// own Play goes unnoticed: the tutorial step waits, and passes ignore it.
// A lesson whose sub-step is already done when it starts (a vase broken during an earlier lesson)
// is done too: the lesson listens before the sub-step plays.
TEST_F(SimpleStepsTest, ASubStepThatCompletesInsideItsPlayCompletesTheLesson) {
  // Both kinds complete inside their own Play, so the tutorial step must already be subscribed
  // when it starts them. Were it to subscribe afterwards, it would miss the completion and stay
  // active.
  for (const std::string& sub :
       {Obj("sub", "Game.Scenario.FlowElements.EnableDodgeFlowElement", R"("_dodgeState": true)"),
        Obj("sub", "Game.Scenario.FlowElements.EventPublisherFlowElement",
            R"("_eventTypeString": "Game.Scenario.InfoEvent")")}) {
    LoadSteps(sub + "," +
              Obj("tutorial", "Game.Scenario.FlowElements.TutorialFlowElement",
                  R"("_subFlowElement": {"ref": "sub"})"));
    Completions.clear();
    auto* step = Prepare<FE::TutorialFlowElement>("tutorial");
    // The kind of sub-step changes between passes, so it is fetched through the base class, just
    // to count its completions.
    Prepare<FE::ScenarioFlowElement>("sub");
    step->Play();
    // No frame has run since Play, so both completions happened within that one call.
    EXPECT_EQ(Completions["sub"], 1) << sub;
    EXPECT_EQ(Completions["tutorial"], 1) << sub;
    EXPECT_FALSE(step->SubFlowActive()) << sub;
    // Done once: a later pass changes nothing.
    Game::Core::MessageBus::Publish(Game::Scenario::TutorialPassEvent());
    StepFrames(5);
    EXPECT_EQ(Completions["tutorial"], 1) << sub;
  }
}

} // namespace
} // namespace Tests
