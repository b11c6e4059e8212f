// Touches reach the widgets: a mouse click presses a button, a scripted finger drags a slider,
// and the events arrive in the input phase of the same frame.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/input/InputFeed.h"
#include "engine/input/InputScript.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Tests {
namespace {

using Engine::Vector2;

// A left click between two frames.
void InputFeed_Click(Vector2 at) {
  Engine::InputFeed::MouseMoved(at);
  Engine::InputFeed::MouseButton(0, true);
  Engine::InputFeed::MouseButton(0, false);
}

class InterfacePointersTest : public EngineTest {
protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine::Screen::SetSize(1280, 720);
    Engine::GameObject::Create("EventSystem")->AddComponent<Engine::EventSystem>();
    _canvas = Engine::GameObject::Create("Canvas");
    _canvas->AddComponent<Engine::RectTransform>();
    _canvas->AddComponent<Engine::Canvas>();
  }

  // A widget with an image (so that it catches pointers), centred at `centre` in screen pixels.
  template <class T> T* MakeWidget(const char* name, Vector2 centre, Vector2 size) {
    auto* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetParent(_canvas->GetTransform(), false);
    auto* rect = go->AddComponent<Engine::RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetAnchoredPosition(centre);
    rect->SetSizeDelta(size);
    go->AddComponent<Engine::Image>();
    return go->AddComponent<T>();
  }

  Engine::GameObject* _canvas = nullptr;
};

TEST_F(InterfacePointersTest, MouseClickOnAButtonRaisesItsClick) {
  auto* button = MakeWidget<Engine::Button>("Play", {300, 200}, {200, 80});
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  StepFrames(1);
  InputFeed_Click({310, 190});
  StepFrames(1);
  EXPECT_EQ(clicks, 0); // pressed, not yet released
  StepFrames(1);
  EXPECT_EQ(clicks, 1);
  // A click beside it does nothing.
  InputFeed_Click({600, 190});
  StepFrames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_F(InterfacePointersTest, MouseHoverHighlightsAButtonWithoutPressingIt) {
  auto* button = MakeWidget<Engine::Button>("Play", {300, 200}, {200, 80});
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  StepFrames(1);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Normal);
  Engine::InputFeed::MouseMoved({310, 190});
  StepFrames(1);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Highlighted);
  Engine::InputFeed::MouseMoved({900, 600});
  StepFrames(1);
  EXPECT_EQ(button->CurrentState(), Engine::SelectionState::Normal);
  EXPECT_EQ(clicks, 0);
}

TEST_F(InterfacePointersTest, ScriptedFingerDragMovesASlider) {
  auto* slider = MakeWidget<Engine::Slider>("Volume", {640, 360}, {400, 40});
  slider->MinValue = 0.0f;
  slider->MaxValue = 10.0f;
  slider->WholeNumbers = true;
  std::vector<float> changes;
  slider->OnValueChanged.AddListener([&](float v) { changes.push_back(v); });
  StepFrames(1);
  // From the left end (x 440) to three quarters (x 740), in three moves.
  Engine::Input::PlayScript(Engine::InputScript::Parse(
      R"({"frame": 0, "touches": [{"id": 3, "x": 440, "y": 360, "phase": "Began"}]}
{"frame": 1, "touches": [{"id": 3, "x": 560, "y": 362, "phase": "Moved"}]}
{"frame": 2, "touches": [{"id": 3, "x": 740, "y": 365, "phase": "Moved"}]}
{"frame": 3, "touches": [{"id": 3, "x": 740, "y": 365, "phase": "Ended"}]})",
      "drag.input"));
  StepFrames(5);
  EXPECT_FLOAT_EQ(slider->Value(), 8.0f);
  ASSERT_FALSE(changes.empty());
  EXPECT_FLOAT_EQ(changes.back(), 8.0f);
}

} // namespace
} // namespace Tests
