// Hands the frame's touches (fingers, the mouse's touch 0, scripted touches) to the widget
// system's event system, right after the input phase computed them, so that buttons, sliders and
// switches respond before any game code runs in the frame. A mouse moving with its button up
// hovers as a pointer of its own, so desktop players see buttons highlight under the cursor.
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/render/Renderer.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {
// The mouse's hover pointer; touches use ids from 0 up.
constexpr int kHoverPointer = -1;
Vector2 g_lastMouse{0.0f, 0.0f};

void RouteHover() {
  const Vector2 mouse = Input::MousePosition();
  if (mouse == g_lastMouse) return;
  g_lastMouse = mouse;
  if (!Input::GetMouseButton(0)) EventSystem::ProcessPointer(kHoverPointer, mouse, PointerPhase::Move);
}

void RouteTouches() {
  if (!EventSystem::Current()) return;
  // Hovering only tints what it passes over: left out when nothing looks at the frames.
  if (Renderer::Watched()) RouteHover();
  for (const Touch& t : Input::Touches()) {
    switch (t.Phase) {
    case TouchPhase::Began:
      EventSystem::ProcessPointer(t.FingerId, t.Position, PointerPhase::Down);
      break;
    case TouchPhase::Moved:
      EventSystem::ProcessPointer(t.FingerId, t.Position, PointerPhase::Move);
      break;
    case TouchPhase::Stationary:
      break;
    case TouchPhase::Ended:
      EventSystem::ProcessPointer(t.FingerId, t.Position, PointerPhase::Up);
      break;
    case TouchPhase::Canceled:
      EventSystem::ProcessPointer(t.FingerId, t.Position, PointerPhase::Cancel);
      break;
    }
  }
}

const bool s_registered = [] {
  Application::RegisterSystem(FramePhase::Input, 10, &RouteTouches);
  Application::RegisterResetHook([] { g_lastMouse = Vector2(0.0f, 0.0f); });
  return true;
}();
} // namespace

} // namespace Engine
