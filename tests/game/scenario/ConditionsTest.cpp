/*
 * Checks a score condition and a steps-finished condition against small levels built from JSON
 * strings. The tests load a level, step frames so that the runner starts, change the score or
 * signal a step, and then compare the condition's own GetState with the runner's ScenarioState.
 * The two can differ for a moment, since the runner takes its verdict while frames are stepped.
 */
#include "ScenarioTestKinds.h"

#include "game/scenario/conditions/FlowCompletedElement.h"
#include "game/scenario/conditions/ScoreSuccessElement.h"

#include <gtest/gtest.h>

namespace Tests {
namespace {

using Game::Scenario::ScenarioState;

class ConditionsTest : public ScenarioTest {};

// The id doubles as the name. The fields text is raw JSON pasted behind the type without escaping,
// so callers bring their own quotes; when it is empty the comma is left out too.
std::string Obj(const std::string& id, const std::string& type, const std::string& fields = "") {
  return R"({"name": ")" + id + R"(", "id": ")" + id + R"(", "components": [{"type": ")" + type + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}

TEST_F(ConditionsTest, AScoreConditionLatchesOnceTheScoreReachesItsMark) {
  struct Case {
    float Mark;
    std::vector<float> Scores;
    bool Expected;
  };
  const std::vector<Case> cases = {
      {0.0f, {}, true}, // holds from the level start
      {100.0f, {99.0f}, false},
      {100.0f, {100.0f}, true},      // reaching the mark exactly counts
      {100.0f, {150.0f, 0.0f}, true} // latched: a lower score later does not undo it
  };
  for (const Case& c : cases) {
    LoadLevel(Steps({"a"}), Obj("a", "Tests.ProbeStep") + "," +
                                Obj("score", "Game.Scenario.StateElements.ScoreSuccessElement",
                                    "\"_score\": " + std::to_string(c.Mark)));
    StepFrames(1);
    auto* condition = Find<Game::Scenario::StateElements::ScoreSuccessElement>("score");
    // This level lists the score object in neither SuccessElements nor FailElements, so the test
    // connects the condition to the runner itself before it changes the score.
    condition->Init(Runner());
    for (float score : c.Scores) Runner()->Score.Value(score);
    EXPECT_EQ(condition->GetState(), c.Expected) << c.Mark;
  }
}

TEST_F(ConditionsTest, AScoreSuccessConditionWinsTheLevelInTheFrameAfterTheScore) {
  LoadLevel(Steps({"a"}) + ", " + List("SuccessElements", {"score"}),
            Obj("a", "Tests.ProbeStep") + "," +
                Obj("score", "Game.Scenario.StateElements.ScoreSuccessElement", R"("_score": 40)"));
  StepFrames(2);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::InProgress);
  Runner()->Score.Value(40.0f);
  StepFrames(1);
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
}

TEST_F(ConditionsTest, AFlowCompletedConditionHoldsOnceTheStepsRunOut) {
  LoadLevel(Steps({"a"}) + ", " + List("FailElements", {"done"}),
            Obj("a", "Tests.ProbeStep", R"("Atomic": true)") + "," +
                Obj("done", "Game.Scenario.StateElements.FlowCompletedElement"));
  StepFrames(1);
  auto* condition = Find<Game::Scenario::StateElements::FlowCompletedElement>("done");
  EXPECT_FALSE(condition->GetState());
  // The signal finishes the sole step, and the condition must hold at once, before another frame
  // is stepped.
  Find<ProbeStep>("a")->Signal();
  EXPECT_TRUE(condition->GetState());
  StepFrames(1);
  // Listed even as a fail condition it changes nothing: the level was already won.
  EXPECT_EQ(Runner()->ScenarioState, ScenarioState::Successful);
}

} // namespace
} // namespace Tests
