/*
 * Checks how the HUD shows the current step's objective and how a marker in the world is drawn on
 * the canvas. The levels hold probe steps that a test signals by hand, so it decides when the
 * runner moves on and the objective view changes over to the next step. Changes of progress text,
 * language and step must appear in the line without a further frame. The marker test instead steps
 * frames, as its pulse and position follow game time and a tracked point.
 */
#include "ScenarioTestKinds.h"

#include "game/scenario/views/ScenarioFlowElementView.h"
#include "game/scenario/views/ScenarioObjectiveView.h"
#include "game/services/LanguageType.h"
#include "game/services/LocalizationManager.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Tests {
namespace {

using Utils::Localization::LanguageType;
using Utils::Localization::LocalizationManager;

// An empty key makes a step without a description. An atomic step hands over to the next one
// inside its signal, which lets a test read the display straight afterwards.
std::string Probe(const std::string& id, bool atomic, const std::string& key) {
  return R"({"name": ")" + id + R"(", "id": ")" + id +
         R"(", "components": [{"type": "Tests.ProbeStep", "Atomic": )" + (atomic ? "true" : "false") +
         R"(, "ObjectiveDescriptionKey": ")" + key + R"("}]})";
}

// The HUD's objective display: a view whose text sits in a panel object.
const std::string ObjectiveHud =
    R"({"name": "Canvas", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Canvas"}],
  "children": [{"name": "Objective", "components": [
      {"type": "Engine.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1], "AnchoredPosition": [120, -40]},
      {"type": "Game.Scenario.ScenarioObjectiveView", "_objectiveText": {"ref": "objectiveText"}}],
    "children": [{"name": "ObjectivePanel", "components": [{"type": "Engine.RectTransform"}],
      "children": [{"name": "ObjectiveText", "id": "objectiveText",
                    "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Text"}]}]}]}]})";

class ObjectiveViewTest : public ScenarioTest {
protected:
  void SetUp() override {
    ScenarioTest::SetUp();
    // One test below ends in German, so the language is set before each test and not taken from
    // whichever ran before.
    ASSERT_TRUE(LocalizationManager::Instance()->ChangeLanguage(LanguageType::English));
  }
  // Through the view: a hidden panel's objects are not found by name.
  Engine::Text* Line() {
    return Find<Game::Scenario::ScenarioObjectiveView>("Objective")->_objectiveText.Get();
  }
  // The panel is the text's parent and is what gets hidden. The view sits one level higher, on
  // "Objective", and so can still be found by name.
  Engine::GameObject* Panel() { return Line()->GetTransform()->Parent()->GetGameObject(); }
};

// Step "a" has a description and "b" has none, so one level covers showing, replacing and hiding
// the line.
TEST_F(ObjectiveViewTest, TheLineShowsTheDescriptionThenTheProgressAndHidesForAStepWithoutOne) {
  LoadLevel(Steps({"a", "b"}),
            Probe("a", true, "Game_Objective_HoldGate") + "," + Probe("b", true, "") + "," + ObjectiveHud);
  StepFrames(1);
  ASSERT_NE(Line(), nullptr);
  EXPECT_EQ(Line()->GetText(), "Hold the gate");
  EXPECT_TRUE(Panel()->ActiveSelf());

  auto* a = Find<ProbeStep>("a");
  a->SubObjectives.Value("1/3");
  // Progress takes the place of the description and is not added behind it.
  EXPECT_EQ(Line()->GetText(), "1/3");
  a->SubObjectives.Value(""); // an empty progress text is ignored
  EXPECT_EQ(Line()->GetText(), "1/3");

  // A language change puts the description back (in the new language) until the next progress.
  ASSERT_TRUE(LocalizationManager::Instance()->ChangeLanguage(LanguageType::German));
  EXPECT_EQ(Line()->GetText(), "Halte das Tor");
  a->SubObjectives.Value("2/3");
  EXPECT_EQ(Line()->GetText(), "2/3");

  // Step "b" brings neither description nor progress, so the text is emptied and the panel is
  // switched off, not left showing the last progress of "a".
  a->Signal();
  EXPECT_EQ(Runner()->CurrentElementIndex(), 1);
  EXPECT_EQ(Line()->GetText(), "");
  EXPECT_FALSE(Panel()->ActiveSelf());
}

// The progress of "b" is set while "a" is still current. On the change of step it must win over
// the description of "b", even though it does not change again after the view is bound.
TEST_F(ObjectiveViewTest, AStepThatAlreadyHasProgressShowsItAtOnceWhenBound) {
  LoadLevel(Steps({"a", "b"}),
            Probe("a", true, "") + "," + Probe("b", true, "Game_Objective_HoldGate") + "," + ObjectiveHud);
  StepFrames(1);
  Find<ProbeStep>("b")->SubObjectives.Value("0/2");
  Find<ProbeStep>("a")->Signal();
  EXPECT_EQ(Line()->GetText(), "0/2");
  // Step "a" has no description, so the panel must also be visible after a step that had nothing
  // to show.
  EXPECT_TRUE(Panel()->ActiveSelf());
}

// The display starts with its anchors in one corner and an offset of (120, -40). Signalling the
// only step makes the flow run out, which wins the level.
TEST_F(ObjectiveViewTest, WinningMovesTheDisplayToTheScreenCentre) {
  LoadLevel(Steps({"a"}), Probe("a", true, "Game_Objective_HoldGate") + "," + ObjectiveHud);
  StepFrames(1);
  auto* rect = Find<Engine::RectTransform>("Objective");
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(120.0f, -40.0f));
  Find<ProbeStep>("a")->Signal();
  // Anchors at 0.5 and a zero offset together put the display in the middle. Moving the anchors
  // alone would keep it off centre by the old offset.
  EXPECT_EQ(rect->AnchorMin(), Engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->AnchorMax(), Engine::Vector2(0.5f, 0.5f));
  EXPECT_EQ(rect->AnchoredPosition(), Engine::Vector2(0.0f, 0.0f));
}

// Stands in for the HUD's conversion: a fixed mapping that shows the marker followed the point.
class ProbeCanvas : public Engine::Behaviour, public Game::Scenario::IWorldToCanvas {
public:
  // Drops the depth and multiplies by 10, so the pivot at (3, 2, 5) must put the marker at (30,
  // 20).
  Engine::Vector2 WorldToCanvasSpace(const Engine::Vector3& world) const override {
    return Engine::Vector2(world.x * 10.0f, world.y * 10.0f);
  }
};

TEST_F(ObjectiveViewTest, AMarkerPulsesAndFollowsItsPointThroughTheCanvasConversion) {
  LoadLevel(Steps({"a"}), Probe("a", false, "") + R"(,
      {"name": "Pivot", "id": "pivot", "position": [3, 2, 5]},
      {"name": "Marker", "components": [{"type": "Engine.RectTransform"},
         {"type": "Game.Scenario.ScenarioFlowElementView", "_trackingPivot": {"ref": "pivot"}, "_iconImage": {"ref": "icon"}}],
       "children": [{"name": "Icon", "id": "icon", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image"}]}]})");
  // The conversion is added to the marker's own object before the first frame is stepped, so it is
  // there when the view starts following its point.
  Engine::FindObjectByName("Marker")->AddComponent<ProbeCanvas>();
  auto* view = Find<Game::Scenario::ScenarioFlowElementView>("Marker");
  ASSERT_NE(view, nullptr);
  // With the defaults the scale runs between 1 and 1.5 with a period of pi / 5.
  EXPECT_FLOAT_EQ(view->PulseScale(0.0), 1.0f);
  // Half a period gives the peak, and a full one returns to 1. That last value is compared with a
  // tolerance because of rounding in the sine of a multiple of pi.
  EXPECT_FLOAT_EQ(view->PulseScale(M_PI / 10.0), 1.5f);
  EXPECT_NEAR(view->PulseScale(M_PI / 5.0), 1.0f, 1e-5f);

  StepFrames(7, 0.05);
  // Computed from the same game time the view used in the last frame, so the icon must match it
  // closely.
  const float expected = view->PulseScale(Engine::Time::GameTime());
  EXPECT_NEAR(Engine::FindObjectByName("Icon")->GetTransform()->LocalScale().x, expected, 1e-5f);
  // Makes sure the moment is not at the low point of the pulse, where an icon that was never
  // scaled would pass too.
  EXPECT_GT(expected, 1.0f);
  EXPECT_EQ(Find<Engine::RectTransform>("Marker")->AnchoredPosition(), Engine::Vector2(30.0f, 20.0f));
}

} // namespace
} // namespace Tests
