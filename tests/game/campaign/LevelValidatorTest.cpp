// The level checker against the shipped data (no faults, every kind used by the campaign) and
// against small broken levels, one fault each.
#include "game/campaign/LevelValidator.h"
#include "game/campaign/Autoplay.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Tests {
namespace {

using Game::Campaign::LevelValidator;

class LevelValidatorTest : public EngineTest {};

// Each line ends in a newline and an empty list gives an empty string, so comparing with "" both
// tests for emptiness and prints the offending lines on failure.
std::string Join(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& line : lines) out += line + "\n";
  return out;
}

TEST_F(LevelValidatorTest, TheCampaignItsTemplatesAndTablesHaveNoFaults) {
  LevelValidator validator;
  const std::vector<std::string> faults = validator.ValidateCampaign();
  EXPECT_TRUE(faults.empty()) << Join(faults);
}

TEST_F(LevelValidatorTest, EveryStepConditionAndActionKindIsUsedByTheCampaign) {
  LevelValidator validator;
  // Called for its side effect: validating fills the sets of used kinds that are read below. Its
  // faults are the concern of the test above.
  validator.ValidateCampaign();
  // Returns the kinds in registry order that the campaign never mentions, so a failure lists them
  // by name.
  const auto unused = [](const std::vector<std::string>& all, const std::set<std::string>& used) {
    std::vector<std::string> out;
    for (const std::string& kind : all)
      if (!used.count(kind)) out.push_back(kind);
    return out;
  };
  // The registry must know the kinds at all, or an empty campaign would pass.
  ASSERT_GE(LevelValidator::StepKinds().size(), 15u);
  ASSERT_GE(LevelValidator::ConditionKinds().size(), 7u);
  ASSERT_GE(LevelValidator::ActionKinds().size(), 13u);
  EXPECT_EQ(Join(unused(LevelValidator::StepKinds(), validator.UsedSteps())), "");
  EXPECT_EQ(Join(unused(LevelValidator::ConditionKinds(), validator.UsedConditions())), "");
  EXPECT_EQ(Join(unused(LevelValidator::ActionKinds(), validator.UsedActions())), "");
}

// A small level: a player, a target, one step that hits it, one condition, the scenario.
std::string
Level(const std::string& extraObjects,
      const std::string& stepFields =
          R"("_hitTargets": [{"Authorings": [{"ref": "target"}], "Key": "Game_Objective_Targets"}])",
      const std::string& flow = R"([{"ref": "step"}])", const std::string& targetKind = "ArcheryTarget") {
  // The arguments are spliced in as raw JSON. extraObjects follows the last object, so it must be
  // empty or begin with a comma; stepFields follows a comma, so it must not be empty; flow is a
  // complete array. "Plain" has no components and serves as a target for references that exist but
  // point at the wrong kind.
  return R"({"objects": [
    {"name": "Player", "id": "player", "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": "Player", "Side": "Blue"}]},
    {"name": "Target", "id": "target", "components": [{"type": "Game.Core.ModelAuthoring", "PoolableType": ")" +
         targetKind + R"(", "Side": "Red"}]},
    {"name": "Plain", "id": "plain"},
    {"name": "Step", "id": "step", "components": [{"type": "Game.Scenario.FlowElements.HitTargetFlowElement", "ObjectiveDescriptionKey": "Game_Objective_Targets", )" +
         stepFields + R"(}]},
    {"name": "Death", "id": "death", "components": [{"type": "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"}]},
    {"name": "Scenario", "components": [{"type": "Game.Scenario.Scenario", "FlowElements": )" +
         flow + R"(, "FailElements": [{"ref": "death"}]}]})" + extraObjects + "]}";
}

// Each case alters one part of the valid level and states both the wording and the number of
// faults expected, so a check that fires twice or drags in unrelated faults fails as well.
TEST_F(LevelValidatorTest, ASoundLevelHasNoFaultsAndEachBreakageIsNamed) {
  struct Case {
    const char* What;
    std::string Doc;
    std::string Fault; // a fragment of the one expected line; empty for none
    // The exact number of fault lines. With an empty step list there are two, since the step
    // object then also belongs to no scenario.
    size_t Count = 1;
  };
  // The first case proves that the fixture itself is free of faults, so what the others report
  // comes from their change. Several cases pass an empty _hitTargets list and still expect a
  // single fault, so an empty list must not be reported as one.
  const std::vector<Case> cases = {
      {"sound", Level(""), ""},
      {"unknown component", Level(R"(, {"name": "X", "components": [{"type": "Game.NoSuchThing"}]})"),
       "unknown component type \"Game.NoSuchThing\""},
      {"unknown pool kind", Level("", R"("_hitTargets": [])", R"([{"ref": "step"}])", "Dragon"),
       "unknown value \"Dragon\""},
      {"marker that is no marker",
       Level("", R"("_hitTargets": [{"Authorings": [{"ref": "plain"}], "Key": "Game_Objective_Targets"}])"),
       "reference \"plain\" points at an object of the wrong kind"},
      {"unknown string key",
       Level("", R"("_hitTargets": [{"Authorings": [{"ref": "target"}], "Key": "No_Such_Key"}])"),
       "unknown string key \"No_Such_Key\""},
      {"step outside the scenario",
       Level(
           R"(, {"name": "Loose", "id": "loose", "components": [{"type": "Game.Scenario.FlowElements.WaitFlowElement"}]})"),
       "the step \"Loose\" is neither in the scenario's steps"},
      {"condition in the step list",
       Level("", R"("_hitTargets": [])", R"([{"ref": "step"}, {"ref": "death"}])"),
       "reference \"death\" points at an object of the wrong kind"},
      {"no steps", Level("", R"("_hitTargets": [])", "[]"), "the scenario has no steps",
       2}, // and the loose step
      {"reference to nothing",
       Level("", R"("_hitTargets": [{"Authorings": [{"ref": "ghost"}], "Key": "Game_Objective_Targets"}])"),
       "ghost"},
  };
  for (const Case& c : cases) {
    // A new validator for each case keeps the faults of one level out of the count for the next.
    LevelValidator validator;
    // The text must be valid JSON, as parse throws otherwise; the faults tested here are in the
    // meaning of the level, not its syntax.
    validator.ValidateScene("scenes/Fixture.json", nlohmann::json::parse(c.Doc));
    const std::vector<std::string>& faults = validator.Faults();
    // Handled apart because a sound level has no line to search, so the check for a matching
    // fragment would fail.
    if (c.Fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.What << ":\n" << Join(faults);
      continue;
    }
    // A match on part of a line leaves the validator free to add details such as the scene or
    // object around it.
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const std::string& line) {
      return line.find(c.Fault) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.What << ": expected \"" << c.Fault << "\" in:\n" << Join(faults);
    EXPECT_EQ(faults.size(), c.Count) << c.What << ":\n" << Join(faults);
  }
}

// A limit counts as reached when the score equals it: 99.9 earns no star, 100 earns one, 250
// passes two limits and earns two. Scores beyond the last limit earn no more than three.
TEST(AutoplayStars, AScoreEarnsTheStarsOfEveryLimitItReaches) {
  const float limits[3] = {100.0f, 200.0f, 300.0f};
  struct Case {
    float Score;
    int Stars;
  };
  for (const Case& c :
       std::vector<Case>{{0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {250.0f, 2}, {300.0f, 3}, {1e6f, 3}})
    EXPECT_EQ(Game::Campaign::Autoplay::StarsFor(c.Score, limits, 3), c.Stars) << c.Score;
  // The count argument decides how many limits are read, so with 0 even a score above all three
  // earns nothing.
  EXPECT_EQ(Game::Campaign::Autoplay::StarsFor(500.0f, limits, 0), 0); // a level without limits
}

} // namespace
} // namespace Tests
