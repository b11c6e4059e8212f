// Hands the frame's touches (fingers, the mouse's touch 0, scripted touches) to the widget
// system's event system, right after the input phase computed them, so that buttons, sliders and
// switches respond before any game code runs in the frame.
#include "engine/core/Application.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"

namespace Engine {

namespace {
void RouteTouches() {
  if (!EventSystem::Current()) return;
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
  return true;
}();
} // namespace

} // namespace Engine
