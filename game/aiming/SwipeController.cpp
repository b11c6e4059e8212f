/*
 * Turns finger movement straight into axis values: each frame Update scales the movement of every
 * touch that moved and sends it on through SendAxes. No press state is kept, and neither a zero
 * nor OnPointerStateChanged is sent when a finger lifts.
 */
#include "game/aiming/SwipeController.h"

#include "game/aiming/AimEvents.h"
#include "game/aiming/AimSettings.h"
#include "game/core/MessageBus.h"

#include "engine/assets/Reflect.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"

QUIVER_TYPE(Game::Aim::SwipeController, "Game.Aim.SwipeController") {
  Game::Aim::SwipeController::Reflect(type);
}

namespace Game::Aim {

void SwipeController::Reflect(Engine::TypeBuilder<SwipeController>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("RotateSpeed", &SwipeController::RotateSpeed);
  type.Field("_rightImage", &SwipeController::_rightImage);
  type.Field("_leftImage", &SwipeController::_leftImage);
}

SwipeController::SwipeController(const SwipeController& other)
    : ControllerBase(other), EnableScrolling(other.EnableScrolling), _rightImage(other._rightImage),
      _leftImage(other._leftImage) {}

void SwipeController::Awake() {
  Engine::Input::SetMultiTouchEnabled(true);
  _isMobile = true;
  // The saved setting gives the starting value, replacing a copied one; EnableScrollingEvent
  // changes it later.
  EnableScrolling = AimSettings::ScrollEnabled();
  Game::Core::MessageBus::OnEvent<EnableScrollingEvent>()
      .Subscribe([this](const EnableScrollingEvent& e) { EnableScrolling = e.Enable; })
      .AddTo(_subscriptions);
  if (Engine::Image* image = _rightImage.Get()) image->SetEnabled(false);
  if (Engine::Image* image = _leftImage.Get()) image->SetEnabled(false);
}

void SwipeController::Update() {
  const int count = Engine::Input::TouchCount();
  if (count == 0) return;
  const float factor = SwipeResponseSpeed * AimSettings::Sensitivity();
  for (int i = 0; i < count; ++i) {
    const Engine::Touch& touch = Engine::Input::GetTouch(i);
    // Fingers that rest, have just landed or are lifting send nothing.
    if (touch.Phase != Engine::TouchPhase::Moved) continue;
    const Engine::Vector2 v = touch.DeltaPosition * factor;
    // Sent once per moved finger, not summed: two moving fingers invoke each axis event twice in
    // the frame.
    SendAxes(v.x, v.y);
  }
}

void SwipeController::OnDestroy() { _subscriptions.Dispose(); }

} // namespace Game::Aim
