// The widgets the menus are built of: the scroll view (drag, glide, edges), the rectangular mask
// (drawing and pointers), nine-slice pictures, the aspect-ratio fitter and the widget dump.
#include "UiTestSupport.h"

#include "engine/core/Application.h"
#include "engine/render/Texture.h"
#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDump.h"

#include <nlohmann/json.hpp>

namespace Tests {
namespace {

class MenuWidgetsTest : public UiTest {
protected:
  // A 600x400 viewport at the screen's centre holding a 1800-wide content strip that starts at its
  // left edge.
  void MakeScrollView(Engine::ScrollMovement movement) {
    Canvas = MakeCanvas();
    Viewport = MakeRect("Viewport", Canvas, {0.5f, 0.5f}, {0, 0}, {600, 400});
    Viewport->GetGameObject()->AddComponent<Engine::Image>();
    Viewport->GetGameObject()->AddComponent<Engine::RectMask>();
    Content = MakeRect("Content", Viewport->GetGameObject(), {0, 0.5f}, {0, 0}, {1800, 400}, {0, 0.5f});
    Scroll = Viewport->GetGameObject()->AddComponent<Engine::ScrollRect>();
    Scroll->Content = Content;
    Scroll->Vertical = false;
    Scroll->MovementType = movement;
    StepFrames(1);
  }
  // A drag from `from` by `by` pixels in `steps` moves of one frame each, then the release.
  static void Drag(Engine::Vector2 from, Engine::Vector2 by, int steps) {
    Engine::EventSystem::ProcessPointer(0, from, Engine::PointerPhase::Down);
    for (int i = 1; i <= steps; ++i) {
      StepFrames(1);
      Engine::EventSystem::ProcessPointer(0, from + by * (static_cast<float>(i) / steps), Engine::PointerPhase::Move);
    }
    Engine::EventSystem::ProcessPointer(0, from + by, Engine::PointerPhase::Up);
  }
  float ContentX() const { return Content->AnchoredPosition().x; }

  Engine::GameObject* Canvas = nullptr;
  Engine::RectTransform* Viewport = nullptr;
  Engine::RectTransform* Content = nullptr;
  Engine::ScrollRect* Scroll = nullptr;
};

TEST_F(MenuWidgetsTest, DraggingMovesTheContentAndReleasingLetsItGlideAndSlowDown) {
  MakeScrollView(Engine::ScrollMovement::Clamped);
  Drag({1000, 540}, {-300, 0}, 10);
  const float released = ContentX();
  EXPECT_NEAR(released, -300.0f, 1.0f);
  EXPECT_LT(Scroll->Velocity.x, 0.0f);
  StepFrames(10);
  const float gliding = ContentX();
  EXPECT_LT(gliding, released);
  const float speedAfterTen = std::abs(Scroll->Velocity.x);
  StepFrames(10);
  EXPECT_LT(std::abs(Scroll->Velocity.x), speedAfterTen);
  StepFrames(600);
  EXPECT_EQ(Scroll->Velocity.x, 0.0f);
  // The content still covers the viewport: at most 1200 to the left.
  EXPECT_GE(ContentX(), -1200.0f - 0.5f);
}

TEST_F(MenuWidgetsTest, ClampedContentNeverLeavesTheViewportUncovered) {
  MakeScrollView(Engine::ScrollMovement::Clamped);
  Drag({1000, 540}, {400, 0}, 5); // towards the start: nothing to show there
  EXPECT_NEAR(ContentX(), 0.0f, 0.01f);
  Drag({1200, 540}, {-900, 0}, 3);
  StepFrames(300);
  EXPECT_NEAR(ContentX(), -1200.0f, 0.5f);
  EXPECT_EQ(Scroll->Overshoot(), Engine::Vector2(0.0f));
}

TEST_F(MenuWidgetsTest, ElasticContentSpringsBackAfterBeingPulledPastAnEdge) {
  MakeScrollView(Engine::ScrollMovement::Elastic);
  Drag({800, 540}, {300, 0}, 6);
  EXPECT_GT(ContentX(), 0.0f);   // pulled past the start
  EXPECT_LT(ContentX(), 300.0f); // but less than the pointer moved
  StepFrames(120);
  EXPECT_NEAR(ContentX(), 0.0f, 0.5f);
}

TEST_F(MenuWidgetsTest, AShortTapOnAButtonInsideTheScrollViewStillClicks) {
  MakeScrollView(Engine::ScrollMovement::Clamped);
  auto* rect = MakeRect("Level", Content->GetGameObject(), {0, 0.5f}, {100, 0}, {80, 80});
  rect->GetGameObject()->AddComponent<Engine::Image>();
  auto* button = rect->GetGameObject()->AddComponent<Engine::Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  StepFrames(1);
  const Engine::Vector2 centre = rect->ScreenRect().center();
  Tap(centre);
  EXPECT_EQ(clicks, 1);
  // A drag that starts on the button scrolls instead of clicking.
  Drag(centre, {-200, 0}, 6);
  EXPECT_EQ(clicks, 1);
  EXPECT_LT(ContentX(), -150.0f);
}

TEST_F(MenuWidgetsTest, AMaskClipsDrawingAndPointersToItsRectangle) {
  MakeScrollView(Engine::ScrollMovement::Clamped);
  // A button far right in the content lies outside the viewport.
  auto* rect = MakeRect("Hidden", Content->GetGameObject(), {0, 0.5f}, {1500, 0}, {80, 80});
  rect->GetGameObject()->AddComponent<Engine::Image>();
  auto* button = rect->GetGameObject()->AddComponent<Engine::Button>();
  int clicks = 0;
  button->OnClick.AddListener([&] { ++clicks; });
  StepFrames(1);
  Tap(rect->ScreenRect().center());
  EXPECT_EQ(clicks, 0);

  const Engine::UiDrawList list = Draw();
  bool clipped = false;
  for (const auto& command : list.Commands) {
    if (!command.Clipped) continue;
    clipped = true;
    EXPECT_NEAR(command.Clip.x, 660.0f, 0.5f);
    EXPECT_NEAR(command.Clip.width, 600.0f, 0.5f);
    EXPECT_NEAR(command.Clip.height, 400.0f, 0.5f);
  }
  EXPECT_TRUE(clipped);
}

TEST_F(MenuWidgetsTest, SlicedPicturesKeepTheirCornersAndStretchTheMiddle) {
  Engine::GameObject* canvas = MakeCanvas();
  auto* image = MakeImage("Panel", canvas, {500, 500}, {400, 200});
  image->SetSprite(Engine::Sprite::Create(Engine::Texture::Solid(64, 64, 0xFFFFFFFF)));
  image->Type = Engine::ImageType::Sliced;
  image->SliceBorder = {16, 16, 16, 16};
  StepFrames(1);
  const Engine::UiDrawList list = Draw();
  ASSERT_EQ(list.Vertices.size(), 36u); // nine quads
  // The lower-left corner quad is 16 pixels square and shows the picture's corner 16 pixels.
  EXPECT_EQ(Bounds(list, 0, 4), Engine::Rect(300, 400, 16, 16));
  EXPECT_NEAR(list.Vertices[2].Uv.x, 16.0f / 64.0f, 1e-5);
  // The middle quad stretches to the rest.
  EXPECT_EQ(Bounds(list, 16, 4), Engine::Rect(316, 416, 368, 168));

  // A rectangle smaller than both borders shrinks them alike.
  image->GetRectTransform()->SetSizeDelta({20, 20});
  StepFrames(1);
  const Engine::UiDrawList small = Draw();
  EXPECT_EQ(Bounds(small, 0, 4), Engine::Rect(490, 490, 10, 10));
}

TEST_F(MenuWidgetsTest, AnEnvelopeBackgroundCoversEveryScreenShapeWithoutStretching) {
  for (auto [w, h] : {std::pair{1920, 1080}, std::pair{2340, 1080}, std::pair{1440, 1080}}) {
    Engine::Application::Reset();
    Engine::Screen::SetSize(w, h);
    Engine::GameObject* canvas = MakeCanvas();
    auto* rect = MakeRect("Background", canvas, {0.5f, 0.5f}, {0, 0}, {100, 100});
    auto* fitter = rect->GetGameObject()->AddComponent<Engine::AspectRatioFitter>();
    fitter->AspectRatio = 16.0f / 9.0f;
    StepFrames(2);
    const Engine::Vector2 size = rect->Size();
    EXPECT_GE(size.x + 0.01f, static_cast<float>(w)) << w;
    EXPECT_GE(size.y + 0.01f, static_cast<float>(h)) << w;
    EXPECT_NEAR(size.x / size.y, 16.0f / 9.0f, 1e-3) << w;
  }
}

TEST_F(MenuWidgetsTest, TheDumpListsWidgetsWithTopLeftRectanglesStateAndText) {
  Engine::GameObject* canvas = MakeCanvas("Menu");
  auto* rect = MakeRect("Play", canvas, {0, 1}, {100, -50}, {200, 80}, {0, 1});
  rect->GetGameObject()->AddComponent<Engine::Image>();
  auto* button = rect->GetGameObject()->AddComponent<Engine::Button>();
  button->Interactable = false;
  auto* label = MakeRect("Label", rect->GetGameObject(), {0.5f, 0.5f}, {0, 0}, {100, 40});
  label->GetGameObject()->AddComponent<Engine::Text>()->SetText("Go");
  StepFrames(1);
  const nlohmann::json dump = nlohmann::json::parse(Engine::UiDump::ToJson());
  ASSERT_EQ(dump["canvases"].size(), 1u);
  const auto& widgets = dump["canvases"][0]["widgets"];
  ASSERT_EQ(widgets.size(), 3u);
  EXPECT_EQ(widgets[1]["path"], "Menu/Play");
  EXPECT_EQ(widgets[1]["kind"], "Button");
  EXPECT_EQ(widgets[1]["rect"], nlohmann::json::array({100.0, 50.0, 200.0, 80.0}));
  EXPECT_EQ(widgets[1]["interactable"], false);
  EXPECT_EQ(widgets[2]["kind"], "Text");
  EXPECT_EQ(widgets[2]["text"], "Go");
  EXPECT_EQ(widgets[2]["center"], nlohmann::json::array({200.0, 90.0}));

  canvas->GetComponent<Engine::Canvas>()->SetEnabled(false);
  const nlohmann::json hidden = nlohmann::json::parse(Engine::UiDump::ToJson());
  EXPECT_EQ(hidden["canvases"][0]["widgets"][1]["shown"], false);
  EXPECT_EQ(hidden["canvases"][0]["widgets"][1]["active"], true);
}

} // namespace
} // namespace Tests
