// The level checker against the shipped data (no faults, every kind used by the campaign) and
// against small broken levels, one fault each.
#include "game/campaign/LevelValidator.h"
#include "game/campaign/Autoplay.h"

#include "support/EngineTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace Tests {
namespace {

using Game::Campaign::LevelValidator;

class LevelValidatorTest : public EngineTest {};

// Ends every line with a newline, so no lines at all give an empty string. The kind checks below
// lean on that when they compare the joined text with an empty one.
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

// Kinds the campaign leaves out on purpose, each with its reason; a level would only list them as
// a no-op to satisfy this test.
const std::map<std::string, std::string> UnusedOnPurpose = {
    // A score to reach is a step (ScoreFlowElement) in the campaign, so that the objective line
    // names it while it is current; a success condition has no line, the player could not see
    // the goal.
    {"Game.Scenario.StateElements.ScoreSuccessElement", "a score goal is a step, which shows its line"},
    // It holds once the step list has run out, when the runner has already won the level: listed in
    // a level it changes nothing. The AnalyticsSandbox sample lists it as its success.
    {"Game.Scenario.StateElements.FlowCompletedElement", "holds only after the level is already won"},
};

// Fails when a kind is registered that no level uses. Such a kind needs either a level that has it
// or an entry, with its reason, in UnusedOnPurpose.
TEST_F(LevelValidatorTest, EveryStepConditionAndActionKindIsUsedByTheCampaign) {
  LevelValidator validator;
  // Run for the sets it fills, which UsedSteps, UsedConditions and UsedActions read afterwards.
  // The faults it returns are dropped here because the test above already checks them.
  validator.ValidateCampaign();
  const auto unused = [](const std::vector<std::string>& all, const std::set<std::string>& used) {
    std::vector<std::string> out;
    for (const std::string& kind : all)
      if (!used.count(kind) && !UnusedOnPurpose.count(kind)) out.push_back(kind);
    return out;
  };
  // A kind left out on purpose that a level uses after all must leave the list.
  for (const auto& [kind, reason] : UnusedOnPurpose)
    EXPECT_FALSE(validator.UsedConditions().count(kind) || validator.UsedSteps().count(kind))
        << kind << ": " << reason;
  // The registry must know the kinds at all, or an empty campaign would pass.
  ASSERT_GE(LevelValidator::StepKinds().size(), 15u);
  // These are lower bounds, so further kinds can be registered without touching them.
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
  // The parts are pasted in as text, so each caller minds the commas: `extraObjects` brings a
  // leading one, `stepFields` has none at either end. "Plain" has no components; the cases use it
  // as a spawn point and as a reference that is no marker. The step's id is "step" but its name is
  // "Step", and faults about steps quote the name.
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

// The same text as the default of `stepFields`. A case that gives its own flow has to pass the
// fields before it as well, since C++ default arguments can be left out only from the end.
const std::string Hit =
    R"("_hitTargets": [{"Authorings": [{"ref": "target"}], "Key": "Game_Objective_Targets"}])";

// The comma goes in once something follows the opening bracket. {"step", "wave"} gives [{"ref":
// "step"}, {"ref": "wave"}], and no ids give [], which still parses. Repeated ids are kept, so a
// case can list one step twice.
std::string Flow(const std::vector<std::string>& ids) {
  std::string out = "[";
  for (const std::string& id : ids)
    out += (out.size() > 1 ? ", " : "") + std::string(R"({"ref": ")") + id + "\"}";
  return out + "]";
}

// A further object of the level (with its leading comma) holding one step of the given kind.
std::string Obj(const std::string& id, const std::string& kind, const std::string& fields = "") {
  // The id is also the object's name, so the faults quote the same word the case used. With empty
  // `fields` the comma before them is dropped too, or the component would not parse.
  return R"(, {"name": ")" + id + R"(", "id": ")" + id +
         R"(", "components": [{"type": "Game.Scenario.FlowElements.)" + kind + "\"" +
         (fields.empty() ? "" : ", " + fields) + "}]}";
}
// The unit kinds are filled in, so a case deals only with the amount and the spawn points.
// `fields` must not be empty here: the comma before it is always written, and a trailing comma is
// not valid JSON.
std::string Wave(const std::string& id, const std::string& fields) {
  return Obj(id, "WaveScenarioFlowElement", R"("_types": ["Paladin"], )" + fields);
}
std::string Tutorial(const std::string& id, const std::string& sub) {
  return Obj(id, "TutorialFlowElement", R"("_subFlowElement": {"ref": ")" + sub + R"("})");
}
// A map view with one piece.
const std::string MapView =
    R"({"name": "Map", "components": [{"type": "Engine.RectTransform"}, {"type": "UI.MapFlowView", "_mapPieces": [{"ref": "piece"}]}],
    "children": [{"name": "Piece", "id": "piece", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]}]})";

// Cuts the fail list with its leading comma and the object it refers to with its trailing one, so
// what is left is still valid JSON. Both cuts match Level's text character for character; if that
// text changes alone, nothing is cut and the case without conditions fails.
std::string WithoutConditions(std::string doc) {
  for (
      const std::string& cut :
      {std::string(R"(, "FailElements": [{"ref": "death"}])"),
       std::string(
           R"({"name": "Death", "id": "death", "components": [{"type": "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement"}]},)")}) {
    const size_t at = doc.find(cut);
    if (at != std::string::npos) doc.erase(at, cut.size());
  }
  return doc;
}

TEST_F(LevelValidatorTest, ASoundLevelHasNoFaultsAndEachBreakageIsNamed) {
  struct Case {
    const char* What;
    std::string Doc;
    std::string Fault; // a fragment of the one expected line; empty for none
    // The exact number of faults, since one breakage may be reported from two sides: an empty step
    // list is one fault, and the step left outside it is another. It is not read for a case
    // without a fault.
    size_t Count = 1;
  };
  // The cases also mark what is allowed. An empty "_hitTargets" adds no fault, while a group
  // without markers does. Map pieces count from 0, so with one piece index 0 is sound and index 1
  // is not. A looping sub-step chain is named by the step it returns to: "tut" plays "inner",
  // "inner" plays "deep" and "deep" plays "inner" again, so the fault says "inner".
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
      // Data that loads but could never play.
      {"hit group without markers",
       Level("", R"("_hitTargets": [{"Authorings": [], "Key": "Game_Objective_Targets"}])"),
       "the hit step \"Step\": group 0 has no markers"},
      {"wave of no units",
       Level(Wave("wave", R"("WaveSpawnAmount": 0, "_spawnPoints": [{"ref": "plain"}])"), Hit,
             Flow({"step", "wave"})),
       "the wave \"wave\" spawns 0 units"},
      {"wave of fewer than no units",
       Level(Wave("wave", R"("WaveSpawnAmount": -2, "_spawnPoints": [{"ref": "plain"}])"), Hit,
             Flow({"step", "wave"})),
       "the wave \"wave\" spawns -2 units"},
      {"door spawn of no units",
       Level(Obj("doors", "DoorSpawnFlowElement",
                 R"("_doorInfos": [{"Door": {"ref": "door"}, "Types": ["Paladin"]}])") +
                 R"(, {"name": "Door", "id": "door", "components": [{"type": "ViewHelpers.Door"}]})",
             Hit, Flow({"step", "doors"})),
       "the door spawn \"doors\" spawns 0 units"},
      {"wave without spawn points",
       Level(Wave("wave", R"("WaveSpawnAmount": 3)"), Hit, Flow({"step", "wave"})),
       "the wave \"wave\" has no spawn points"},
      {"negative wait",
       Level(Obj("wait", "WaitFlowElement", R"("_waitDuration": -1)"), Hit, Flow({"step", "wait"})),
       "the wait \"wait\" lasts -1 seconds"},
      {"a step twice in the flow", Level("", Hit, Flow({"step", "step"})),
       "the step \"Step\" is in the scenario's steps more than once"},
      {"sub-step also in the flow", Level(Tutorial("tut", "step"), Hit, Flow({"tut", "step"})),
       "the step \"Step\" is the sub-step of \"tut\" and also in the scenario's steps"},
      {"tutorial that plays itself", Level(Tutorial("tut", "tut"), Hit, Flow({"step", "tut"})),
       "the tutorial step \"tut\" would play itself: its sub-step chain comes back to \"tut\"",
       2}, // and it is its own sub-step
      {"tutorial whose sub-steps play each other",
       Level(Tutorial("tut", "inner") + Tutorial("inner", "deep") + Tutorial("deep", "inner"), Hit,
             Flow({"step", "tut"})),
       "the tutorial step \"tut\" would play itself: its sub-step chain comes back to \"inner\""},
      {"unknown event class",
       Level(Obj("publish", "EventPublisherFlowElement", R"("_eventTypeString": "Game.NoSuchEvent")"), Hit,
             Flow({"step", "publish"})),
       "the event step \"publish\" names the unknown event class \"Game.NoSuchEvent\""},
      {"unknown value type of an event property",
       Level(
           Obj("publish", "EventPublisherFlowElement",
               R"("_eventTypeString": "Game.Scenario.InfoEvent", "_eventInfos": [{"Name": "InfoKey", "Type": "text", "Value": "Game_Objective_Targets"}])"),
           Hit, Flow({"step", "publish"})),
       "the event step \"publish\", _eventInfos[0]: unknown value type \"text\""},
      {"map piece the map lacks",
       Level(Obj("map", "MapFlowElement", R"("_unlockedPieceIndex": 1)") + "," + MapView, Hit,
             Flow({"step", "map"})),
       "the map step \"map\" shows piece 1; the map has 1 pieces"},
      {"a map piece the map has",
       Level(Obj("map", "MapFlowElement", R"("_unlockedPieceIndex": 0)") + "," + MapView, Hit,
             Flow({"step", "map"})),
       ""},
      {"map step without a map", Level(Obj("map", "MapFlowElement"), Hit, Flow({"step", "map"})),
       "the map step \"map\" has no map view in the level to show"},
      {"no fail and no success condition", WithoutConditions(Level("")),
       "the scenario has no fail and no success condition"},
  };
  for (const Case& c : cases) {
    LevelValidator validator;
    // A slip in the pasted text makes json::parse throw, which ends the whole test instead of
    // showing up as a fault of the case.
    validator.ValidateScene("scenes/Fixture.json", nlohmann::json::parse(c.Doc));
    const std::vector<std::string>& faults = validator.Faults();
    // A sound level needs its own branch: any_of over no lines is false, so the search below would
    // fail it.
    if (c.Fault.empty()) {
      EXPECT_TRUE(faults.empty()) << c.What << ":\n" << Join(faults);
      continue;
    }
    const bool named = std::any_of(faults.begin(), faults.end(), [&](const std::string& line) {
      return line.find(c.Fault) != std::string::npos;
    });
    EXPECT_TRUE(named) << c.What << ": expected \"" << c.Fault << "\" in:\n" << Join(faults);
    // Finding the line is not enough: the count shows whether the same breakage also set off
    // faults that the case does not expect.
    EXPECT_EQ(faults.size(), c.Count) << c.What << ":\n" << Join(faults);
  }
}

TEST(AutoplayStars, AScoreEarnsTheStarsOfEveryLimitItReaches) {
  const float limits[3] = {100.0f, 200.0f, 300.0f};
  struct Case {
    float Score;
    int Stars;
  };
  // A limit is reached at its exact value: 99.9 earns nothing and 100 earns the first star. 250 is
  // past 100 and 200 but short of 300, which makes two, and a score far above the last limit stays
  // at three.
  for (const Case& c :
       std::vector<Case>{{0.0f, 0}, {99.9f, 0}, {100.0f, 1}, {250.0f, 2}, {300.0f, 3}, {1e6f, 3}})
    EXPECT_EQ(Game::Campaign::Autoplay::StarsFor(c.Score, limits, 3), c.Stars) << c.Score;
  // The count decides how many limits apply, not the array: 500 is above all three values, yet
  // with a count of 0 it earns no star.
  EXPECT_EQ(Game::Campaign::Autoplay::StarsFor(500.0f, limits, 0), 0); // a level without limits
}

} // namespace
} // namespace Tests
