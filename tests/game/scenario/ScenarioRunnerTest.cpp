/*
 * Checks how the scenario runner moves through its steps, ends a level and deals with broken level
 * data. Probe steps count their inits, plays and updates and complete when signalled, while probe
 * conditions hold or not as the test sets them, so each test controls exactly when the flow
 * advances, wins or loses. Results are read from the runner's state and index, and from what an
 * ending leaves behind: the stats journal, the end panel, the finished event and the player's
 * profile. Frame lengths are chosen so that their sums fall just before or just after the runner's
 * one-second and two-second waits.
 */
#include "ScenarioTestKinds.h"

#include "game/core/LevelDataErrors.h"
#include "game/core/MessageBus.h"
#include "game/scenario/ScenarioEvents.h"
#include "game/services/InterlevelData.h"

#include "engine/core/RunStats.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Scenario::ScenarioState;

std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

// An atomic step lets the flow move on as soon as it completes, while another stays current for
// one more second. With `completeOnPlay` the step completes while it is being played; otherwise it
// waits for Signal.
std::string Probe(const std::string& id, bool atomic, bool completeOnPlay = false) {
  return Obj(id, "Tests.ProbeStep",
             std::string("\"Atomic\": ") + (atomic ? "true" : "false") +
                 ", \"CompleteOnPlay\": " + (completeOnPlay ? "true" : "false"));
}

// Added only to levels whose test reads how often the end panel was shown.
const std::string PanelsObject = R"({"name": "Panels", "components": [{"type": "Tests.ProbePanels"}]})";

// The helpers search the loaded level on every call, so they stay right after another level is
// loaded, whereas a pointer kept from before belongs to the old one.
class ScenarioRunnerTest : public ScenarioTest {
protected:
  ProbeStep* Step(const std::string& name) { return Find<ProbeStep>(name); }
  ProbeCondition* Condition(const std::string& name) { return Find<ProbeCondition>(name); }
  ProbePanels* Panels() { return Find<ProbePanels>("Panels"); }
};

TEST_F(ScenarioRunnerTest, AtomicStepsThatCompleteAtOnceRunThroughDuringTheLevelStartAndWin) {
  int finished = 0;
  // Subscribed before the level loads, because the whole flow runs out during the level's start
  // and a later subscriber would miss the event.
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Scenario::ScenarioFinishedEvent>().Subscribe(
      [&](const Game::Scenario::ScenarioFinishedEvent&) { ++finished; });
  LoadLevel(Steps({"a", "b", "c"}), Probe("a", true, true) + "," + Probe("b", true, true) + "," +
                                        Probe("c", true, true) + "," + PanelsObject);
  StepFrames(1);

  Game::Scenario::Scenario* runner = Runner();
  ASSERT_NE(runner, nullptr);
  EXPECT_EQ(runner->ScenarioState, ScenarioState::Successful);
  // The index equals the number of steps once the flow has run out, one past the last step at
  // index 2.
  EXPECT_EQ(runner->CurrentElementIndex(), 3);
  for (const char* name : {"a", "b", "c"}) {
    EXPECT_EQ(Step(name)->Inits, 1) << name;
    EXPECT_EQ(Step(name)->Plays, 1) << name;
    // Each step completed inside its own play and handed over at once, so none was current when
    // updates ran.
    EXPECT_EQ(Step(name)->Updates, 0) << name;
  }
  // The end handlers ran although the flow ended inside the game core's start.
  EXPECT_EQ(finished, 1);
  ASSERT_EQ(StatsJournal().size(), 1u);
  EXPECT_TRUE(StatsJournal()[0].Successful);
  EXPECT_EQ(Engine::RunStats::Texts()["scenario"], "Successful");
  EXPECT_EQ(Engine::RunStats::Get("step"), 3);
  EXPECT_EQ(Engine::RunStats::Get("steps"), 3);

  // The end panel waits two seconds of game time.
  StepFrames(100, 0.019);
  // 100 frames of 0.019 s are 1.9 s, still within the wait. The next 10 frames of 0.02 s bring it
  // to 2.1 s.
  EXPECT_EQ(Panels()->EndGameShown, 0);
  StepFrames(10, 0.02);
  EXPECT_EQ(Panels()->EndGameShown, 1);
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->ApplicationConfig->AdsLevelCount, 1);
  // Ends the subscription while the counter that its lambda refers to still exists.
  subscription.Dispose();
}

TEST_F(ScenarioRunnerTest, ANonAtomicStepStaysCurrentForOneSecondAfterItCompletes) {
  // The condition "never" stays false; it is there for its count of asks, which shows that
  // conditions are still polled while a completed step waits out its second.
  LoadLevel(Steps({"a", "b"}) + ", " + List("SuccessElements", {"never"}),
            Probe("a", false) + "," + Probe("b", false) + "," + Obj("never", "Tests.ProbeCondition"));
  StepFrames(1, 0.1);
  ProbeStep* a = Step("a");
  ProbeStep* b = Step("b");
  ASSERT_EQ(a->Plays, 1);
  a->Signal();
  // Both counts are taken after the signal, so the differences below cover only the waiting time.
  const int updatesAtSignal = a->Updates;
  const int asksAtSignal = Condition("never")->Asks;
  StepFrames(9, 0.1); // 0.9 s
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  EXPECT_EQ(b->Plays, 0);
  EXPECT_EQ(a->Updates, updatesAtSignal + 9);
  EXPECT_EQ(Condition("never")->Asks, asksAtSignal + 9);
  // Two frames rather than one bring the total to 1.1 s, clear of any rounding in a sum of tenths
  // at exactly one second.
  StepFrames(2, 0.1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_EQ(b->Plays, 1);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
}

TEST_F(ScenarioRunnerTest, EverySignalAdvancesTheFlowByOneStepButNeverPastTheEnd) {
  LoadLevel(Steps({"a", "b", "c"}), Probe("a", true) + "," + Probe("b", true) + "," + Probe("c", true));
  StepFrames(1);
  Step("a")->Signal();
  Step("a")->Signal(); // a second signal of the same step skips b
  EXPECT_EQ(Runner()->CurrentElementIndex(), 2);
  // The second signal of "a" cuts "b" short but does not leave it out: the first signal moved the
  // index from 0 to 1 and played "b", the second moved it to 2 and played "c".
  EXPECT_EQ(Step("b")->Plays, 1);
  EXPECT_EQ(Step("c")->Plays, 1);
  Step("c")->Signal();
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
  ASSERT_EQ(StatsJournal().size(), 1u);
  // Late signals once the flow has run out change nothing: no second win, no index past the end.
  Step("b")->Signal();
  Step("c")->Signal();
  // Calls the runner directly, so the index is held at 3 by the runner itself and not only by
  // steps that ignore late signals.
  Runner()->NextStep();
  EXPECT_EQ(Runner()->CurrentElementIndex(), 3);
  EXPECT_EQ(StatsJournal().size(), 1u);
}

TEST_F(ScenarioRunnerTest, AFailAndASuccessInOneFrameLoseTheLevel) {
  LoadLevel(Steps({"a"}) + ", " + List("FailElements", {"fail"}) + ", " + List("SuccessElements", {"win"}),
            Probe("a", false) + "," + Obj("fail", "Tests.ProbeCondition") + "," +
                Obj("win", "Tests.ProbeCondition") + "," + PanelsObject);
  int finished = 0;
  auto subscription = Game::Core::MessageBus::OnEvent<Game::Scenario::ScenarioFinishedEvent>().Subscribe(
      [&](const Game::Scenario::ScenarioFinishedEvent&) { ++finished; });
  StepFrames(1);
  Condition("fail")->Holds = true;
  Condition("win")->Holds = true;
  // Read before the frame in which both conditions hold, so an unchanged count proves that the
  // failure was settled first and ended the checks.
  const int winAsks = Condition("win")->Asks;
  StepFrames(1);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
  EXPECT_EQ(Condition("win")->Asks, winAsks); // not even asked
  EXPECT_EQ(Panels()->EndGameShown, 1);       // at once
  // The finished event announces a win only; a loss does not send it.
  EXPECT_EQ(finished, 0);
  ASSERT_EQ(StatsJournal().size(), 1u);
  EXPECT_FALSE(StatsJournal()[0].Successful);
  // A lost level counts towards the ads just as a won one does.
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->ApplicationConfig->AdsLevelCount, 1);
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->Profile->Level, 0); // nothing recorded
  subscription.Dispose();
}

TEST_F(ScenarioRunnerTest, ALostLevelStopsUpdatingAndAReviveResumesTheSameStep) {
  // Both the level's EnableRewardedAds and the condition's Revivable are set, as a revive is
  // offered only when the two agree.
  LoadLevel(Steps({"a", "b"}) + ", \"EnableRewardedAds\": true, " + List("FailElements", {"fail"}),
            Probe("a", false) + "," + Probe("b", false) + "," +
                Obj("fail", "Tests.ProbeCondition", "\"Revivable\": true"));
  StepFrames(1);
  Condition("fail")->Holds = true;
  StepFrames(1);
  ASSERT_EQ(Runner()->ScenarioState, ScenarioState::Failed);
  EXPECT_TRUE(Runner()->CanRevive());
  // Taken after the loss, so the five frames below show that a lost level no longer updates its
  // step.
  const int updates = Step("a")->Updates;
  StepFrames(5);
  EXPECT_EQ(Step("a")->Updates, updates);

  // Cleared before the revive, since a condition that still held would lose the level again in the
  // next frame.
  Condition("fail")->Holds = false;
  Game::Core::MessageBus::Publish(Game::Scenario::ResetPlayerEvent());
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
  EXPECT_FALSE(Runner()->CanRevive());
  StepFrames(1);
  // Exactly one more update, on the same step: the flow resumed where it stopped and did not start
  // over.
  EXPECT_EQ(Step("a")->Updates, updates + 1);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
  EXPECT_EQ(Engine::RunStats::Texts()["scenario"], "InProgress");
}

TEST_F(ScenarioRunnerTest, AReviveIsOfferedOnlyWhenItCanUndoTheLoss) {
  struct Case {
    bool Ads, Revivable, Expected;
  };
  // The offer needs both flags: each of the last two cases leaves out one of them.
  for (const Case& c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}}) {
    LoadLevel(Steps({"a"}) + ", \"EnableRewardedAds\": " + (c.Ads ? "true" : "false") + ", " +
                  List("FailElements", {"fail"}),
              Probe("a", false) + "," +
                  Obj("fail", "Tests.ProbeCondition",
                      std::string("\"Revivable\": ") + (c.Revivable ? "true" : "false")));
    StepFrames(1);
    // Even with both flags set there is nothing to revive while the level is still running.
    EXPECT_FALSE(Runner()->CanRevive());
    Condition("fail")->Holds = true;
    StepFrames(1);
    EXPECT_EQ(Runner()->CanRevive(), c.Expected) << c.Ads << " " << c.Revivable;
  }
}

TEST_F(ScenarioRunnerTest, AReviveOutsideALostLevelChangesNothing) {
  LoadLevel(Steps({"a"}), Probe("a", true));
  StepFrames(1);
  // The only step is atomic, so its signal runs the flow out and wins the level within this call.
  Step("a")->Signal();
  ASSERT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
  Game::Core::MessageBus::Publish(Game::Scenario::ResetPlayerEvent());
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
}

TEST_F(ScenarioRunnerTest, ASuccessConditionWinsOnceEvenWhenTheFlowRunsOutLater) {
  LoadLevel(Steps({"a"}) + ", " + List("SuccessElements", {"win"}),
            Probe("a", true) + "," + Obj("win", "Tests.ProbeCondition") + "," + PanelsObject);
  StepFrames(1);
  Condition("win")->Holds = true;
  StepFrames(1);
  ASSERT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
  // Read after the winning frame, so the comparison below shows that a won level stops updating
  // its steps.
  const int updates = Step("a")->Updates;
  Step("a")->Signal(); // the flow runs out after the win
  // 150 frames of 0.02 s are 3 s, enough for the end panel's two-second wait. If the flow running
  // out counted as a second win, the journal, the panel and the ads count would each show 2.
  StepFrames(150, 0.02);
  EXPECT_EQ(Step("a")->Updates, updates);
  EXPECT_EQ(StatsJournal().size(), 1u);
  EXPECT_EQ(Panels()->EndGameShown, 1);
  EXPECT_EQ(Utils::Data::InterlevelData::Current()->ApplicationConfig->AdsLevelCount, 1);
}

TEST_F(ScenarioRunnerTest, BrokenScenarioDataIsReportedPerFaultAndTheLevelStillRuns) {
  struct Case {
    std::string Fields, Objects, Expected;
    // A step that cannot run is passed over: with nothing after it the flow runs out and wins.
    ScenarioState State = ScenarioState::InProgress;
  };
  const std::string wave =
      R"(Level "Level": step 0 "w" (Game.Scenario.FlowElements.WaveScenarioFlowElement) )"
      R"(cannot run: its _spawnPoints hold no spawn point; the flow moves past it)";
  const std::string door = R"(Level "Level": step 0 "d" (Game.Scenario.FlowElements.DoorSpawnFlowElement) )"
                           R"(cannot run: none of its _doorInfos names a door with kinds to spawn; )"
                           R"(the flow moves past it)";
  // A level with no steps, or with a bad condition or start index, stays in progress; one whose
  // only step cannot run is won. The last two cases load the same data, because a missing door
  // gives two lines: one about the door entry and one about the step being passed over.
  const std::vector<Case> cases = {
      {"", "", "Level \"Level\": scenario \"Scenario\": FlowElements holds no step"},
      {R"("FlowElements": [{"ref": "a"}, {"ref": "plain"}])",
       Probe("a", false) + R"(, {"name": "plain", "id": "plain"})",
       "Level \"Level\": scenario \"Scenario\": FlowElements[1] names no step; the flow moves past it"},
      {Steps({"a"}) + R"(, "_currentElementIndex": 4)", Probe("a", false),
       "Level \"Level\": scenario \"Scenario\": _currentElementIndex 4 is outside the 1 steps; starting at "
       "step 0"},
      {Steps({"a"}) + R"(, "FailElements": [{"ref": "plain"}])",
       Probe("a", false) + R"(, {"name": "plain", "id": "plain"})",
       "Level \"Level\": scenario \"Scenario\": FailElements[0] names no condition"},
      {Steps({"w"}),
       Obj("w", "Game.Scenario.FlowElements.WaveScenarioFlowElement", R"("WaveSpawnAmount": 3)"), wave,
       ScenarioState::Successful},
      {Steps({"d"}),
       Obj("d", "Game.Scenario.FlowElements.DoorSpawnFlowElement",
           R"("_waveSpawnAmount": 2, "_doorInfos": [{"Types": ["Paladin"]}])"),
       "Door spawn \"d\": _doorInfos[0].Door names no door", ScenarioState::Successful},
      {Steps({"d"}),
       Obj("d", "Game.Scenario.FlowElements.DoorSpawnFlowElement",
           R"("_waveSpawnAmount": 2, "_doorInfos": [{"Types": ["Paladin"]}])"),
       door, ScenarioState::Successful},
  };
  for (const Case& c : cases) {
    // Emptied for each case, so that a line or an error from the previous level cannot satisfy
    // this one.
    Log.Clear();
    // The counter is not reset between levels, so each case compares the difference with its own
    // error lines.
    const int64_t before = Game::Core::LevelDataErrors::Count();
    LoadLevel(c.Fields, c.Objects);
    StepFrames(3);
    EXPECT_TRUE(Log.Contains(c.Expected)) << c.Expected;
    EXPECT_EQ(Runner()->ScenarioState, c.State) << c.Expected;
    // Each fault is one line, and each is counted so that a headless run fails on it.
    int errors = 0;
    for (const auto& line : Log.Lines()) errors += line.Level == Engine::LogLevel::Error ? 1 : 0;
    EXPECT_EQ(Game::Core::LevelDataErrors::Count() - before, errors) << c.Expected;
    // An out-of-range start falls back to the first step, which plays.
    if (auto* first = Find<ProbeStep>("a")) {
      // Cases without a step "a" skip this check. For the start index 4 in a level of one step, it
      // shows that the flow really began at step 0.
      EXPECT_EQ(first->Plays, 1) << c.Expected;
    }
  }
}

// A step that cannot run holds nothing up: it is named once, with its level, and the next step plays.
TEST_F(ScenarioRunnerTest, AStepThatCannotRunIsReportedOnceAndTheFlowMovesPastIt) {
  LoadLevel(Steps({"a", "map", "b"}), Probe("a", true, true) + "," +
                                          Obj("map", "Game.Scenario.FlowElements.MapFlowElement") + "," +
                                          Probe("b", false));
  StepFrames(3);
  EXPECT_EQ(Runner()->CurrentElementIndex(), 2);
  EXPECT_EQ(Step("b")->Plays, 1);
  int lines = 0;
  // Counts error lines that name the step over all three frames; a report repeated on every frame
  // would give more than one.
  for (const auto& line : Log.Lines())
    lines += line.Text.find("\"map\"") != std::string::npos && line.Level == Engine::LogLevel::Error ? 1 : 0;
  EXPECT_EQ(lines, 1);
  // Steps are numbered from 0 in the message, so the second entry of the list is step 1.
  EXPECT_TRUE(
      Log.Contains(R"(Level "Level": step 1 "map" (Game.Scenario.FlowElements.MapFlowElement) cannot run: )"
                   R"(the scene has no map view to show; the flow moves past it)"));
}

TEST_F(ScenarioRunnerTest, ProgressIsRecordedAgainstTheProfileTwoSecondsAfterAWin) {
  // The level is the first one, so its result is kept under key 0 in Scores and a first win raises
  // the profile's Level from 0 to 1.
  LevelIndex = 0;
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Instance();
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->Profile->Level, 0);

  struct Case {
    float Score;
    int ExpectedLevel;
    float ExpectedScore;
  };
  // First win of the furthest level raises Level; a lower replay changes nothing; a better one
  // only replaces the score.
  for (const Case& c : {Case{120.0f, 1, 120.0f}, Case{80.0f, 1, 120.0f}, Case{150.0f, 1, 150.0f}}) {
    LoadLevel(Steps({"a"}), Probe("a", true));
    StepFrames(1);
    const int levelBefore = data->Profile->Level;
    // A copy and not a reference, so it keeps the scores as they were before this round's win.
    const auto scoresBefore = data->Profile->Scores;
    Runner()->Score.Value(c.Score);
    Step("a")->Signal();
    // 90 frames of 0.02 s are 1.8 s, short of the two-second wait; the 20 frames after the checks
    // bring it to 2.2 s.
    StepFrames(90, 0.02);
    EXPECT_EQ(data->Profile->Level, levelBefore) << "recorded before the end wait";
    EXPECT_EQ(data->Profile->Scores, scoresBefore) << "recorded before the end wait";
    StepFrames(20, 0.02);
    EXPECT_EQ(data->Profile->Level, c.ExpectedLevel) << c.Score;
    EXPECT_EQ(data->Profile->Scores.at(0), c.ExpectedScore) << c.Score;
  }
  // Saved, not only held: a fresh read of the profile file agrees.
  Utils::Data::PlayerProfile reread;
  // Reads the stored profile into a separate object, so the values cannot come from the one held
  // in memory.
  reread.Init();
  EXPECT_EQ(reread.Level, 1);
  EXPECT_EQ(reread.Scores.at(0), 150.0f);
}

TEST_F(ScenarioRunnerTest, TheRunnerStopsItsTimersWhenTheLevelIsReplaced) {
  LoadLevel(Steps({"a", "b"}), Probe("a", false) + "," + Probe("b", false));
  StepFrames(1);
  Step("a")->Signal(); // the advance waits a second
  // Replaces the level while the one-second advance is still pending. The new level has no steps,
  // so nothing of its own can move the index.
  LoadLevel("", "", "Other");
  StepFrames(80, 0.02); // would crash or touch the old level if the timer outlived it
  // 80 frames of 0.02 s are 1.6 s, past the moment at which the old advance was due, and the new
  // runner's index has not moved.
  EXPECT_EQ(Runner()->CurrentElementIndex(), 0);
}

} // namespace
} // namespace Tests
