/*
 * Polls one pointer each frame and turns it into press, drag and release, with _lastTouch telling
 * whether a press is under way. Press fixes the start point, Drag limits the offset from it, moves
 * the knob and sends that offset as axis values, and Release sends zeros. Positions are kept in
 * screen pixels; Place converts them for the images.
 */
#include "game/aiming/JoystickController.h"

#include "game/core/MessageBus.h"
#include "game/core/PauseGameEvent.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/device/Device.h"
#include "engine/device/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

#include <cmath>
#include <cstdlib>
#include <limits>

QUIVER_TYPE(Game::Aim::JoystickController, "Game.Aim.JoystickController") {
  Game::Aim::JoystickController::Reflect(type);
}

namespace Game::Aim {

void JoystickController::Reflect(Engine::TypeBuilder<JoystickController>& type) {
  type.Base<Engine::Behaviour>();
  type.Field("RotateSpeed", &JoystickController::RotateSpeed);
  type.Field("MovementRange", &JoystickController::MovementRange);
  type.Field("FastMovementRange", &JoystickController::FastMovementRange);
  type.Field("IgnoreLeftSide", &JoystickController::IgnoreLeftSide);
  type.Field("_joystickKnob", &JoystickController::_joystickKnob);
  type.Field("_joystickBase", &JoystickController::_joystickBase);
  type.Field("_extendedJoystickBase", &JoystickController::_extendedJoystickBase);
}

JoystickController::JoystickController(const JoystickController& other)
    : ControllerBase(other), MovementRange(other.MovementRange), FastMovementRange(other.FastMovementRange),
      IgnoreLeftSide(other.IgnoreLeftSide), _joystickKnob(other._joystickKnob),
      _joystickBase(other._joystickBase), _extendedJoystickBase(other._extendedJoystickBase) {}

void JoystickController::Start() {
  _isMobile = Engine::Device::IsMobilePlatform();
  SetVisibility(false);
  Game::Core::MessageBus::OnEvent<Game::Core::PauseGameEvent>()
      .Subscribe([this](const Game::Core::PauseGameEvent& e) { _isSuspended = e.Pause; })
      .AddTo(_subscriptions);
  // Turns the field into pixels of this screen, dropping the fraction: at a height of 1080 the
  // default 250 becomes 140. MovementRange is not scaled.
  FastMovementRange = static_cast<std::int32_t>(static_cast<float>(Engine::Screen::Height()) / 1920.0f *
                                                static_cast<float>(FastMovementRange));
}

void JoystickController::OnDestroy() { _subscriptions.Dispose(); }

void JoystickController::SetVisibility(bool state) {
  if (Engine::Image* image = _joystickKnob.Get()) image->SetEnabled(state);
  if (Engine::Image* image = _joystickBase.Get()) image->SetEnabled(state);
  if (Engine::Image* image = _extendedJoystickBase.Get()) image->SetEnabled(false);
}

bool JoystickController::PointerPresent(Engine::Vector2& position) const {
  if (!_isMobile) {
    if (!Engine::Input::GetMouseButton(0)) return false;
    position = Engine::Input::MousePosition();
    return true;
  }
  const int count = Engine::Input::TouchCount();
  if (count == 0) return false;
  // With several fingers down the joystick follows the one nearest to where it was pressed.
  float best = std::numeric_limits<float>::max();
  // Distance is taken from the press point, not from the last position, so a second finger that is
  // nearer to it takes over. On an exact tie the lower index wins.
  const Engine::Vector2 start(_startPos.x, _startPos.y);
  for (int i = 0; i < count; ++i) {
    const Engine::Vector2 p = Engine::Input::GetTouch(i).Position;
    const float d = glm::distance(p, start);
    if (d < best) {
      best = d;
      position = p;
    }
  }
  return true;
}

void JoystickController::Update() {
  Engine::EventSystem* events = Engine::EventSystem::Current();
  // _lastTouch is kept here: a press held throughout goes on as a drag from the same start point,
  // and one lifted meanwhile is released on the first frame after.
  if (_isSuspended || (events && events->CurrentSelectedGameObject())) {
    SetVisibility(false);
    return;
  }
  Engine::Vector2 pointer(0.0f);
  if (PointerPresent(pointer)) {
    if (_lastTouch)
      Drag(pointer);
    else
      Press(pointer);
  } else if (_lastTouch) {
    Release();
    // Release does not clear this itself; left set, it would cause another release on each frame
    // without a pointer and turn the next press into a drag.
    _lastTouch.reset();
  }
}

void JoystickController::Place(Engine::Image* image, const Engine::Vector3& screenPosition) {
  if (!image) return;
  auto* rect = image->GetGameObject()->GetComponent<Engine::RectTransform>();
  Engine::Transform* parent = image->GetTransform()->Parent();
  auto* parentRect = parent ? parent->GetGameObject()->GetComponent<Engine::RectTransform>() : nullptr;
  if (!rect || !parentRect) return;
  Engine::Vector2 local(0.0f);
  if (!Engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
          *parentRect, Engine::Vector2(screenPosition.x, screenPosition.y), local))
    return;
  // Anchored positions count from the anchor point inside the parent's rectangle.
  const Engine::Rect area = parentRect->LocalRect();
  // For a parent 1000 wide with xMin -500, AnchorMin.x 0.5 gives anchor 0 and a local x of 120
  // stays 120; AnchorMin.x 0 gives -500, and the same point becomes 620.
  const Engine::Vector2 anchor(area.xMin() + rect->AnchorMin().x * area.width,
                               area.yMin() + rect->AnchorMin().y * area.height);
  rect->SetAnchoredPosition(local - anchor);
}

void JoystickController::Press(const Engine::Vector2& p) {
  _startPos = Engine::Vector3(p.x, p.y, 0.0f);
  _lastTouch = p;
  Place(_joystickBase.Get(), _startPos);
  Place(_extendedJoystickBase.Get(), _startPos);
  Place(_joystickKnob.Get(), _startPos);
  SetVisibility(true);
  OnPointerStateChanged.Invoke(true);
}

void JoystickController::Drag(const Engine::Vector2& p) {
  const auto clampAxis = [this](float delta, bool& fast) {
    auto d = static_cast<std::int32_t>(std::trunc(delta));
    // With ranges 100 and 250, an offset of 180 stops at 100, and so does exactly 250; 251 or more
    // gives 250, so the knob jumps. Each axis is limited on its own, so the reach is a square, not
    // a circle.
    const std::int32_t limit = std::abs(d) > FastMovementRange ? FastMovementRange : MovementRange;
    d = std::clamp(d, -limit, limit);
    fast = fast || std::abs(d) >= FastMovementRange;
    return static_cast<float>(d);
  };
  bool fast = false;
  const float dx = clampAxis(p.x - _startPos.x, fast);
  const float dy = clampAxis(p.y - _startPos.y, fast);
  if (Engine::Image* extended = _extendedJoystickBase.Get()) extended->SetEnabled(fast);
  const Engine::Vector3 knob = _startPos + Engine::Vector3(dx, dy, 0.0f);
  Place(_joystickKnob.Get(), knob);
  // Runs on every frame of the drag, even with the finger still, so a held knob keeps sending its
  // turn rate.
  SendKnobAxes(knob);
  _lastTouch = p;
}

void JoystickController::SendKnobAxes(const Engine::Vector3& knob) {
  // With the default range of 100, an offset of 50 gives 0.5 and the fast 250 gives 2.5, before
  // SendAxes applies RotateSpeed. MovementRange must not be 0.
  const Engine::Vector3 a = (knob - _startPos) / static_cast<float>(MovementRange);
  SendAxes(a.x, a.y);
}

void JoystickController::Release() {
  // The start point stands for a centred knob, so both axes are back at zero before listeners hear
  // that the pointer is up.
  SendKnobAxes(_startPos);
  HorizontalAxis.Invoke(0.0f);
  VerticalAxis.Invoke(0.0f);
  SetVisibility(false);
  OnPointerStateChanged.Invoke(false);
}

} // namespace Game::Aim
