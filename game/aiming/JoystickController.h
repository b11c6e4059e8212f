#pragma once
// A floating joystick: it appears where the finger goes down and turns the view at a rate set by
// how far the knob is pushed; past the fast range the knob jumps out and the turn speeds up.
#include "game/aiming/ControllerBase.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include <cstdint>
#include <optional>

namespace Engine {
class Image;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::Aim {

class JoystickController : public ControllerBase {
public:
  JoystickController() = default;
  JoystickController(const JoystickController& other);

  // Knob travel, in pixels, for an axis value of 1.
  std::int32_t MovementRange = 100;
  // Threshold and travel of the fast range, given for a 1920-pixel-high screen and scaled at start.
  std::int32_t FastMovementRange = 250;
  bool IgnoreLeftSide = false;
  Engine::Ref<Engine::Image> _joystickKnob;
  Engine::Ref<Engine::Image> _joystickBase;
  Engine::Ref<Engine::Image> _extendedJoystickBase;

  // Shows or hides the knob and the base; the extended base always goes off.
  void SetVisibility(bool state);
  void Clear() override { _lastTouch.reset(); }

  const Engine::Vector3& StartPosition() const { return _startPos; }
  const std::optional<Engine::Vector2>& LastTouch() const { return _lastTouch; }
  bool IsSuspended() const { return _isSuspended; }

  void Start() override;
  void Update() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<JoystickController>& type);

private:
  bool PointerPresent(Engine::Vector2& position) const;
  void Press(const Engine::Vector2& p);
  void Drag(const Engine::Vector2& p);
  void Release();
  void SendKnobAxes(const Engine::Vector3& knob);
  static void Place(Engine::Image* image, const Engine::Vector3& screenPosition);

  Engine::Vector3 _startPos{0.0f};
  std::optional<Engine::Vector2> _lastTouch;
  bool _isMobile = false;
  bool _isSuspended = false;
  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Aim
