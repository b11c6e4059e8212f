// Buttons, toggles and sliders: clicks, state tints, values from drags, and change callbacks that
// fire only on a change.
#include "UiTestSupport.h"

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

#include <vector>

namespace Tests {
namespace {

using Engine::PointerPhase;
using Engine::Vector2;

class ControlsTest : public UiTest {
protected:
  // A slider spanning x 100..500 at y 100: background, a fill area with a fill, a handle area
  // with a 20-unit handle.
  Engine::Slider* MakeSlider(Engine::GameObject* canvas) {
    // Centred at x 300 and 400 wide, so a pointer x maps to (x - 100) / 400 along the slider. The
    // expected values in the slider tests come from this.
    Engine::Image* back = MakeImage("Slider", canvas, {300, 100}, {400, 40});
    auto* slider = back->GetGameObject()->AddComponent<Engine::Slider>();
    Engine::RectTransform* fillArea = MakeRect("Fill Area", back->GetGameObject(), {0, 0}, {0, 0}, {0, 0});
    fillArea->SetAnchors({0, 0}, {1, 1});
    Engine::RectTransform* fill = MakeRect("Fill", fillArea->GetGameObject(), {0, 0}, {0, 0}, {0, 0});
    // Both anchors start at the left edge, so the fill has no width of its own. The slider widens
    // it through the anchors as the value grows.
    fill->SetAnchors({0, 0}, {0, 1});
    fill->GetGameObject()->AddComponent<Engine::Image>();
    Engine::RectTransform* handleArea =
        MakeRect("Handle Area", back->GetGameObject(), {0, 0}, {0, 0}, {0, 0});
    handleArea->SetAnchors({0, 0}, {1, 1});
    // The 20 units of width are the handle's grip area. It reaches 10 units to each side of the
    // value's position.
    Engine::RectTransform* handle = MakeRect("Handle", handleArea->GetGameObject(), {0, 0}, {0, 0}, {20, 0});
    handle->SetAnchors({0, 0}, {0, 1});
    handle->GetGameObject()->AddComponent<Engine::Image>();
    // The slider moves these two rects itself, so they must be assigned before a test reads their
    // layout.
    slider->FillRect = fill;
    slider->HandleRect = handle;
    slider->SetValueWithoutNotify(0.0f);
    return slider;
  }
};

TEST_F(ControlsTest, ButtonClicksInOrderAndListenersCanLeave) {
  auto* canvas = MakeCanvas();
  auto* button =
      MakeImage("Button", canvas, {100, 100}, {100, 100})->GetGameObject()->AddComponent<Engine::Button>();
  std::vector<int> calls;
  // Declared ahead of the listener because the lambda needs its own id, which is known once
  // AddListener returns. Capturing by reference lets it read the id at click time.
  int second = 0;
  button->OnClick.AddListener([&] { calls.push_back(1); });
  second = button->OnClick.AddListener([&] {
    calls.push_back(2);
    button->OnClick.RemoveListener(second);
  });
  button->OnClick.AddListener([&] { calls.push_back(3); });
  Tap({100, 100});
  Tap({100, 100});
  // Listener 2 removes itself in the middle of the first click. Listener 3 must still run in that
  // click, and the second click skips 2.
  EXPECT_EQ(calls, (std::vector<int>{1, 2, 3, 1, 3}));

  button->Interactable = false;
  Tap({100, 100});
  // Press is the way to click without a pointer, and it has to respect Interactable too.
  button->Press();
  EXPECT_EQ(calls.size(), 5u) << "a disabled button does not click";
}

TEST_F(ControlsTest, ButtonTintsItsGraphicByState) {
  auto* canvas = MakeCanvas();
  Engine::Image* face = MakeImage("Button", canvas, {100, 100}, {100, 100});
  auto* button = face->GetGameObject()->AddComponent<Engine::Button>();
  // With no fade the tint takes effect at once, so it can be checked without running frames.
  button->Colors.FadeDuration = 0.0f;
  button->Colors.PressedColor = Engine::Color(0.5f, 0.5f, 0.5f, 1.0f);
  button->Colors.HighlightedColor = Engine::Color(0.9f, 0.9f, 0.9f, 1.0f);
  face->SetColor(Engine::Color(1, 0, 0, 1));

  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Move);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Highlighted);
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Down);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Pressed);
  EXPECT_EQ(face->StateTint(), button->Colors.PressedColor);
  const auto list = Draw();
  // Vertex tint is the image colour times the state tint: red 1 * 0.5, with green and blue staying
  // 0.
  EXPECT_EQ(list.Vertices[0].Tint, Engine::Color(0.5f, 0, 0, 1))
      << "the tint multiplies the designer's colour";
  EXPECT_EQ(face->GetColor(), Engine::Color(1, 0, 0, 1)) << "which stays as designed";

  Engine::EventSystem::ProcessPointer(0, {400, 400}, PointerPhase::Move);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Normal) << "pressed but dragged off";
  Engine::EventSystem::ProcessPointer(0, {400, 400}, PointerPhase::Up);
  button->Interactable = false;
  // Interactable is assigned directly, so a frame runs before the disabled tint is expected.
  StepFrames(1);
  EXPECT_EQ(face->StateTint(), button->Colors.DisabledColor);
}

TEST_F(ControlsTest, TintFadesOverRealTimeWhilePaused) {
  auto* canvas = MakeCanvas();
  Engine::Image* face = MakeImage("Button", canvas, {100, 100}, {100, 100});
  auto* button = face->GetGameObject()->AddComponent<Engine::Button>();
  button->Colors.FadeDuration = 0.2f;
  button->Colors.DisabledColor = Engine::Color(0, 0, 0, 1);
  // Game time stands still from here on, so a fade driven by scaled time would stay at its start.
  Engine::Time::SetTimeScale(0.0f);
  StepFrames(1, 0.05);
  button->Interactable = false;
  // Two frames of 0.05 s are half of the 0.2 s fade, so red has gone from 1 to 0.5. Two more
  // finish it.
  StepFrames(2, 0.05);
  EXPECT_NEAR(face->StateTint().r, 0.5f, 1e-4f) << "halfway after 0.1 s of 0.2";
  StepFrames(2, 0.05);
  EXPECT_EQ(face->StateTint(), Engine::Color(0, 0, 0, 1));
}

TEST_F(ControlsTest, ToggleFlipsOnTapAndReportsOnlyChanges) {
  auto* canvas = MakeCanvas();
  auto* toggle =
      MakeImage("Switch", canvas, {100, 100}, {100, 50})->GetGameObject()->AddComponent<Engine::Toggle>();
  Engine::Image* check = MakeImage("Check", toggle->GetGameObject(), {50, 25}, {30, 30});
  toggle->CheckGraphic = check;
  // Turned off before the listener is added, so the test starts from a known state with an empty
  // list.
  toggle->SetIsOnWithoutNotify(false);
  std::vector<bool> changes;
  toggle->OnValueChanged.AddListener([&](bool on) { changes.push_back(on); });

  EXPECT_EQ(check->FadeAlpha(), 0.0f);
  EXPECT_EQ(Draw().Vertices.size(), 4u) << "only the background is drawn while off";
  Tap({100, 100});
  EXPECT_TRUE(toggle->IsOn());
  EXPECT_EQ(check->FadeAlpha(), 1.0f);
  // Each drawn image adds four vertices: background and check mark make eight.
  EXPECT_EQ(Draw().Vertices.size(), 8u);
  toggle->SetIsOn(true);
  Tap({100, 100});
  toggle->SetIsOnWithoutNotify(true);
  toggle->SetIsOn(true);
  // The two taps make the two entries. SetIsOn(true) repeats the current state both times, and the
  // silent setter reports nothing although it does change the state.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

TEST_F(ControlsTest, SliderTakesItsValueFromTheDrag) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  std::vector<float> changes;
  slider->OnValueChanged.AddListener([&](float v) { changes.push_back(v); });

  // (200 - 100) / 400 = 0.25. The press lands clear of the handle, which still sits at x 100, so
  // the value jumps there.
  Engine::EventSystem::ProcessPointer(0, {200, 100}, PointerPhase::Down);
  EXPECT_FLOAT_EQ(slider->Value(), 0.25f) << "a tap jumps to the tapped place";
  Engine::EventSystem::ProcessPointer(0, {401, 100}, PointerPhase::Move);
  EXPECT_NEAR(slider->Value(), 0.7525f, 1e-5f) << "dragging moves at once, without a threshold";
  Engine::EventSystem::ProcessPointer(0, {900, 300}, PointerPhase::Move);
  EXPECT_FLOAT_EQ(slider->Value(), 1.0f) << "clamped at the end, even off the slider";
  // Still past the right end, so the clamped value stays 1 and no fourth change is reported.
  Engine::EventSystem::ProcessPointer(0, {950, 300}, PointerPhase::Move);
  Engine::EventSystem::ProcessPointer(0, {950, 300}, PointerPhase::Up);
  ASSERT_EQ(changes.size(), 3u) << "the second move past the end changes nothing";
  EXPECT_FLOAT_EQ(changes.back(), 1.0f);

  // The fill stretches to the value and the handle sits at it.
  slider->SetValue(0.5f);
  // Half of the 400 units is 200, and the handle's centre is at 100 + 200 = 300.
  EXPECT_NEAR(slider->FillRect->ScreenRect().width, 200.0f, 1e-3f);
  EXPECT_NEAR(slider->HandleRect->ScreenRect().center().x, 300.0f, 1e-3f);
}

TEST_F(ControlsTest, DragThatStartsOnTheHandleKeepsTheGrip) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  slider->SetValue(0.5f); // handle centred at x 300, 290..310
  Engine::EventSystem::ProcessPointer(0, {306, 100}, PointerPhase::Down);
  EXPECT_FLOAT_EQ(slider->Value(), 0.5f) << "grabbing the handle off-centre does not jump";
  // The press was 6 units right of the handle's centre, and that offset is kept: (346 - 6 - 100) /
  // 400 = 0.6. Without it the value would be 0.615.
  Engine::EventSystem::ProcessPointer(0, {346, 100}, PointerPhase::Move);
  EXPECT_FLOAT_EQ(slider->Value(), 0.6f);
  Engine::EventSystem::ProcessPointer(0, {346, 100}, PointerPhase::Up);
}

TEST_F(ControlsTest, WholeNumbersRoundTheValue) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  slider->MinValue = 0.0f;
  slider->MaxValue = 10.0f;
  slider->WholeNumbers = true;
  std::vector<float> changes;
  slider->OnValueChanged.AddListener([&](float v) { changes.push_back(v); });
  // Pairs of pointer x and expected value, with 40 units to a whole step: 133 gives 0.825 and
  // rounds to 1, 155 gives 1.375 and stays at 1, 165 gives 1.625 and becomes 2.
  const std::pair<float, float> drags[] = {{100, 0}, {133, 1}, {155, 1}, {165, 2}, {290, 5}, {500, 10}};
  // At value 0 the handle is centred on x 100, so this press grips it with no offset. Pressing
  // elsewhere on the handle would shift the expected values.
  Engine::EventSystem::ProcessPointer(0, {100, 100}, PointerPhase::Down);
  for (auto [x, expected] : drags) {
    Engine::EventSystem::ProcessPointer(0, {x, 100}, PointerPhase::Move);
    EXPECT_FLOAT_EQ(slider->Value(), expected) << "x " << x;
  }
  Engine::EventSystem::ProcessPointer(0, {500, 100}, PointerPhase::Up);
  // The press and the first move leave the value at 0, and 155 rounds to the 1 already set, so
  // none of them reports a change.
  EXPECT_EQ(changes, (std::vector<float>{1, 2, 5, 10}));

  slider->SetValue(3.4f);
  EXPECT_FLOAT_EQ(slider->Value(), 3.0f);
  // Values set from code are clamped to the range as well as rounded.
  slider->SetValue(-7.0f);
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
  EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.0f);
}

TEST_F(ControlsTest, FilledImageFollowsTheSliderInsteadOfStretching) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  auto* fill = slider->FillRect->GetGameObject()->GetComponent<Engine::Image>();
  fill->Type = Engine::ImageType::Filled;
  // A filled image covers the whole area and shows the value by how much of itself it draws. The
  // slider must therefore leave these anchors alone and set FillAmount, or the value would shrink
  // the fill twice.
  slider->FillRect->SetAnchors({0, 0}, {1, 1});
  slider->SetValue(0.3f);
  EXPECT_FLOAT_EQ(fill->FillAmount(), 0.3f);
  EXPECT_FLOAT_EQ(slider->FillRect->AnchorMax().x, 1.0f);
}

TEST_F(ControlsTest, NonInteractableSliderIgnoresDrags) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  slider->Interactable = false;
  Engine::EventSystem::ProcessPointer(0, {400, 100}, PointerPhase::Down);
  Engine::EventSystem::ProcessPointer(0, {450, 100}, PointerPhase::Move);
  // An enabled slider would have read 0.75 from the press and 0.875 from the move.
  EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(ControlsTest, CopiedControlsDoNotShareListeners) {
  auto* canvas = MakeCanvas();
  Engine::Slider* slider = MakeSlider(canvas);
  int calls = 0;
  slider->OnValueChanged.AddListener([&](float) { ++calls; });
  // The listener captures a local of this test. A copied list would let a change on one slider
  // call code registered for the other, so the copy starts empty and the original keeps its one
  // listener.
  Engine::Slider copy(*slider);
  EXPECT_EQ(copy.OnValueChanged.ListenerCount(), 0u);
  EXPECT_EQ(slider->OnValueChanged.ListenerCount(), 1u);
}

} // namespace
} // namespace Tests
