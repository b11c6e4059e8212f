// Widgets described in scene JSON: every kind registers under its name with its designer fields,
// and references between widgets resolve.
#include "UiTestSupport.h"

#include "engine/core/Instantiate.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/PointerEventRelay.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

namespace Tests {
namespace {

// SceneJsonTest adds nothing to UiTest. Its tests load JSON through LoadSceneFromJson and then
// look objects up by name or type, so names within a scene have to stay distinct.
class SceneJsonTest : public UiTest {};

// Two tests share this scene, so a changed value can affect both. Some values are out of range or
// fractional on purpose, such as FillAmount 1.7 and Value 7.6, to show what loading makes of them.
// The slider and the toggle refer to ids declared further down in their children, so references
// must resolve after the whole tree exists. The characters )" must not occur inside, because they
// end the raw string.
const char* kScene = R"({
  "objects": [
    {"name": "EventSystem", "components": [{"type": "Engine.EventSystem", "DragThreshold": 12}]},
    {"name": "Canvas", "components": [
      {"type": "Engine.RectTransform"},
      {"type": "Engine.Canvas", "SortingOrder": 3},
      {"type": "Engine.CanvasScaler", "ReferenceResolution": [1920, 1080], "MatchWidthOrHeight": 0.5},
      {"type": "Engine.CanvasGroup", "Alpha": 0.75, "Interactable": false, "BlocksRaycasts": true}
    ], "children": [
      {"name": "Health", "components": [
        {"type": "Engine.RectTransform", "AnchorMin": [0, 1], "AnchorMax": [0, 1], "Pivot": [0, 1],
         "AnchoredPosition": [20, -20], "SizeDelta": [300, 40]},
        {"type": "Engine.Image", "Color": "#FF000080", "Type": "Filled", "FillMethod": "Radial360",
         "FillOrigin": 2, "FillAmount": 1.7, "FillClockwise": false, "RaycastTarget": false}
      ]},
      {"name": "Video", "components": [
        {"type": "Engine.RectTransform", "AnchorMin": [0, 0], "AnchorMax": [1, 1], "OffsetMin": [10, 20],
         "OffsetMax": [-10, -20]},
        {"type": "Engine.RawImage", "UvRect": [0, 0, 0.5, 1]}
      ]},
      {"name": "Score", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Text", "Text": "Skor: ∞", "FontSize": 28, "FontStyle": "Bold", "Alignment": "MiddleRight",
         "HorizontalOverflow": "Overflow", "VerticalOverflow": "Overflow", "BestFit": true, "MinSize": 12,
         "MaxSize": 30, "Outline": true, "OutlineColor": [0, 0, 1, 1], "OutlineDistance": [2, -2]}
      ]},
      {"name": "Play", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Image", "id": "playFace"},
        {"type": "Engine.Button", "Interactable": false, "TargetGraphic": {"ref": "playFace"},
         "Colors": {"PressedColor": "#808080", "FadeDuration": 0}},
        {"type": "Engine.PointerEventRelay"}
      ]},
      {"name": "Volume", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Slider", "MinValue": 0, "MaxValue": 10, "WholeNumbers": true, "Value": 7.6,
         "Direction": "RightToLeft", "FillRect": {"ref": "fill"}, "HandleRect": {"ref": "handle"}}
      ], "children": [
        {"name": "Fill", "components": [{"type": "Engine.RectTransform", "id": "fill"}]},
        {"name": "Handle", "components": [{"type": "Engine.RectTransform", "id": "handle"}]}
      ]},
      {"name": "Vibration", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.Toggle", "IsOn": false, "CheckGraphic": {"ref": "check"}}
      ], "children": [
        {"name": "Check", "components": [{"type": "Engine.RectTransform"}, {"type": "Engine.Image", "id": "check"}]}
      ]},
      {"name": "Row", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.HorizontalLayoutGroup", "Padding": {"Left": 4, "Right": -7, "Top": 1, "Bottom": 2},
         "Spacing": 3, "ChildAlignment": "LowerCenter", "ChildControlWidth": true, "ChildForceExpandHeight": false}
      ]},
      {"name": "Column", "components": [
        {"type": "Engine.RectTransform"},
        {"type": "Engine.VerticalLayoutGroup", "Spacing": 8, "ReverseArrangement": true}
      ]}
    ]}
  ]
})";

// One load serves all the checks, which read the components straight afterwards without stepping a
// frame. Values that loading must clamp, round or pass on to another widget therefore have to be
// settled by the time LoadSceneFromJson returns.
TEST_F(SceneJsonTest, EveryWidgetKindReadsItsFields) {
  LoadSceneFromJson("Widgets", kScene);
  // Unknown fields and unreadable values are logged as errors, so a zero count shows that every
  // field name in the scene was accepted, including those without a check of their own below.
  EXPECT_EQ(Log.Count(Engine::LogLevel::Error), 0);

  auto* es = Engine::FindObjectOfType<Engine::EventSystem>();
  // This check is fatal because the next line dereferences the pointer.
  ASSERT_NE(es, nullptr);
  EXPECT_FLOAT_EQ(es->DragThreshold, 12.0f);
  auto* canvas = Engine::FindObjectOfType<Engine::Canvas>();
  EXPECT_EQ(canvas->SortingOrder, 3);
  EXPECT_FLOAT_EQ(canvas->GetComponent<Engine::CanvasScaler>()->MatchWidthOrHeight, 0.5f);
  auto* group = canvas->GetComponent<Engine::CanvasGroup>();
  EXPECT_FLOAT_EQ(group->Alpha, 0.75f);
  EXPECT_FALSE(group->Interactable);

  auto* health = Engine::FindObjectByName("Health")->GetComponent<Engine::Image>();
  EXPECT_EQ(health->Type, Engine::ImageType::Filled);
  EXPECT_EQ(health->Method, Engine::FillMethod::Radial360);
  EXPECT_EQ(health->FillOrigin, 2);
  // The stored 1.7 is clamped to a full image.
  EXPECT_FLOAT_EQ(health->FillAmount(), 1.0f);
  EXPECT_FALSE(health->FillClockwise);
  EXPECT_FALSE(health->RaycastTarget);
  // The last two hex digits are the alpha. 80 is 128 in decimal, so the value is 128 / 255,
  // slightly more than one half.
  EXPECT_NEAR(health->GetColor().a, 128.0f / 255.0f, 1e-6f);
  auto* healthRect = health->GetRectTransform();
  EXPECT_NEAR(healthRect->CanvasRect().x, 20.0f, 1e-3f);
  // Anchor and pivot are both the upper-left corner, so the position (20, -20) sets the left edge
  // to 20 and the top edge to 1080 - 20 = 1060.
  EXPECT_NEAR(healthRect->CanvasRect().yMax(), 1060.0f, 1e-3f);

  auto* video = Engine::FindObjectByName("Video")->GetComponent<Engine::RawImage>();
  EXPECT_FLOAT_EQ(video->UvRect().width, 0.5f);
  // The widget is stretched over the 1920 unit canvas, and the offsets of 10 and -10 take 10 units
  // off each side.
  EXPECT_NEAR(video->GetRectTransform()->Size().x, 1900.0f, 1e-3f);

  auto* score = Engine::FindObjectByName("Score")->GetComponent<Engine::Text>();
  // The infinity sign checks that text beyond ASCII passes through the JSON reader unchanged.
  EXPECT_EQ(score->GetText(), "Skor: ∞");
  EXPECT_EQ(score->FontSize, 28);
  EXPECT_EQ(score->Style, Engine::FontStyle::Bold);
  EXPECT_EQ(score->Alignment, Engine::TextAnchor::MiddleRight);
  EXPECT_EQ(score->HorizontalOverflow, Engine::HorizontalWrapMode::Overflow);
  EXPECT_TRUE(score->BestFit);
  EXPECT_EQ(score->MaxSize, 30);
  EXPECT_TRUE(score->Outline);
  EXPECT_EQ(score->OutlineDistance, Engine::Vector2(2, -2));

  auto* play = Engine::FindObjectByName("Play");
  auto* button = play->GetComponent<Engine::Button>();
  EXPECT_FALSE(button->Interactable);
  // The reference names the id of a component, not of an object, so it must lead to the very Image
  // that carries the id.
  EXPECT_EQ(button->TargetGraphic.Get(), play->GetComponent<Engine::Image>());
  // A color without alpha digits is accepted too, and hex 80 again reads as 128 / 255.
  EXPECT_FLOAT_EQ(button->Colors.PressedColor.r, 128.0f / 255.0f);
  EXPECT_FLOAT_EQ(button->Colors.FadeDuration, 0.0f);
  EXPECT_NE(play->GetComponent<Engine::PointerEventRelay>(), nullptr);

  auto* slider = Engine::FindObjectByName("Volume")->GetComponent<Engine::Slider>();
  // The range 0 to 10 leaves 7.6 as it is, and WholeNumbers then rounds it to 8.
  EXPECT_FLOAT_EQ(slider->Value(), 8.0f) << "the stored value is clamped and rounded when the slider wakes";
  EXPECT_EQ(slider->Direction, Engine::SliderDirection::RightToLeft);
  // The references are checked before they are followed, so an unresolved one fails here instead
  // of crashing the lines below.
  ASSERT_TRUE(slider->FillRect);
  EXPECT_EQ(slider->FillRect->GetGameObject()->Name, "Fill");
  // The value 8 of 10 fills 0.8 of the width. Measured from the right, the fill starts at 1 - 0.8
  // = 0.2, which shows that the slider has already moved its fill rectangle.
  EXPECT_FLOAT_EQ(slider->FillRect->AnchorMin().x, 0.2f) << "a right-to-left fill grows from the right";
  EXPECT_EQ(slider->HandleRect->GetGameObject()->Name, "Handle");

  auto* toggle = Engine::FindObjectByName("Vibration")->GetComponent<Engine::Toggle>();
  EXPECT_FALSE(toggle->IsOn());
  // The toggle is off from the start, so its check mark must already be fully faded out, with no
  // frame in which it shows.
  EXPECT_FLOAT_EQ(toggle->CheckGraphic->FadeAlpha(), 0.0f);

  auto* row = Engine::FindObjectByName("Row")->GetComponent<Engine::HorizontalLayoutGroup>();
  // A negative padding is kept as written and not clamped to zero.
  EXPECT_EQ(row->Padding.Right, -7);
  EXPECT_EQ(row->Padding.Bottom, 2);
  EXPECT_FLOAT_EQ(row->Spacing, 3.0f);
  EXPECT_EQ(row->ChildAlignment, Engine::TextAnchor::LowerCenter);
  EXPECT_TRUE(row->ChildControlWidth);
  EXPECT_FALSE(row->ChildForceExpandHeight);
  auto* column = Engine::FindObjectByName("Column")->GetComponent<Engine::VerticalLayoutGroup>();
  EXPECT_TRUE(column->ReverseArrangement);

  // The group above blocks input to the disabled controls, yet the list draws everything visible.
  EXPECT_FALSE(toggle->IsInteractable());
  EXPECT_FALSE(Draw().Vertices.empty());
}

// The scene holds three separate mistakes: text where a vector belongs, a field name the image
// does not know, and a sprite path that leads to no picture. Each must be logged, and none may
// stop the object and its components from being created.
TEST_F(SceneJsonTest, UnknownFieldsAndBadValuesAreReported) {
  LoadSceneFromJson("Bad", R"({"objects": [{"name": "W", "components": [
      {"type": "Engine.RectTransform", "SizeDelta": "wide"},
      {"type": "Engine.Image", "Colour": "#FFFFFF", "Sprite": "UI/NoSuchPicture"}]}]})");
  // The count is a lower bound, so a mistake that logs more than one line does not fail the test.
  EXPECT_GE(Log.Count(Engine::LogLevel::Error), 3);
  auto* w = Engine::FindObjectByName("W");
  ASSERT_NE(w, nullptr);
  // A value that cannot be read leaves the field untouched, so the size is still the 100 x 100 a
  // new RectTransform has.
  EXPECT_EQ(w->GetComponent<Engine::RectTransform>()->SizeDelta(), Engine::Vector2(100, 100))
      << "the default stays";
  EXPECT_EQ(w->GetComponent<Engine::Image>()->GetSprite(), nullptr);
}

// Neither the canvas nor the image lists a RectTransform, so both depend on being given one with
// default values.
TEST_F(SceneJsonTest, WidgetsWithoutARectTransformGetOne) {
  LoadSceneFromJson("Bare", R"({"objects": [{"name": "Canvas", "components": [{"type": "Engine.Canvas"}],
      "children": [{"name": "Dot", "components": [{"type": "Engine.Image"}]}]}]})");
  // The frame gives the widgets the chance to start before their RectTransforms are looked for.
  StepFrames(1);
  auto* dot = Engine::FindObjectByName("Dot");
  ASSERT_NE(dot->GetComponent<Engine::RectTransform>(), nullptr);
  EXPECT_EQ(dot->GetComponents<Engine::RectTransform>().size(), 1u);
  ASSERT_NE(Engine::FindObjectByName("Canvas")->GetComponent<Engine::RectTransform>(), nullptr);
  // A 100 x 100 square in the middle of the screen.
  const Engine::Rect r = dot->GetComponent<Engine::RectTransform>()->ScreenRect();
  // The default anchors and pivot are the centre, so the square's corner is at 960 - 50 = 910 and
  // 540 - 50 = 490.
  EXPECT_FLOAT_EQ(r.x, 910.0f);
  EXPECT_FLOAT_EQ(r.y, 490.0f);
  // An image without a sprite still draws one plain quad, which has four vertices.
  EXPECT_EQ(Draw().Vertices.size(), 4u);
}

// The values are changed in code after loading, so the copy must take the object's current state
// and not what the JSON said.
TEST_F(SceneJsonTest, CopiesKeepDesignValuesAndLayOutUnderTheirNewParent) {
  LoadSceneFromJson("Widgets", kScene);
  auto* play = Engine::FindObjectByName("Play");
  auto* rect = play->GetComponent<Engine::RectTransform>();
  rect->SetAnchors({1, 0}, {1, 0});
  rect->SetAnchoredPosition({-50, 30});
  rect->SetSizeDelta({80, 20});
  auto* canvas = Engine::FindObjectOfType<Engine::Canvas>();
  // The new parent is the canvas the original already sits under, so equal anchored values must
  // also lead to an equal place.
  Engine::GameObject* copy = Engine::Instantiate(play, canvas->GetTransform());
  auto* copyRect = copy->GetComponent<Engine::RectTransform>();
  EXPECT_EQ(copyRect->AnchoredPosition(), Engine::Vector2(-50, 30));
  EXPECT_EQ(copyRect->SizeDelta(), Engine::Vector2(80, 20));
  // The anchor is the lower-right corner. The pivot lies 50 units to its left at 1870, and half of
  // the width of 80 comes off to give 1830.
  EXPECT_NEAR(copyRect->CanvasRect().x, 1920.0f - 50.0f - 40.0f, 1e-3f);
  auto* copyButton = copy->GetComponent<Engine::Button>();
  // The target lies inside the copied object, so the reference must point to the copy's own Image.
  // If it still pointed to the original, the copied button would tint the wrong widget.
  EXPECT_EQ(copyButton->TargetGraphic.Get(), copy->GetComponent<Engine::Image>())
      << "the reference follows the copy";
  EXPECT_EQ(copyButton->OnClick.ListenerCount(), 0u);
}

} // namespace
} // namespace Tests
