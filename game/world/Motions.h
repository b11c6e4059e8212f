#pragma once
// Decorative motions: the breathing sway of the player's view (less as the bow is drawn), the
// pulsing interface marker, a flickering candle light, a windmill's turning part, a constant spin,
// and an interface panel that widens to its canvas.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"
#include "engine/tween/Tween.h"

namespace Engine {
class Graphic;
class RectTransform;
} // namespace Engine

namespace ViewHelpers {

class Breathe : public Engine::Behaviour {
public:
  float MaxAmplitude = 0.5f; // degrees
  float MinAmplitude = 0.1f;
  bool UseHorizontalMovement = true;
  Engine::AnimationCurve _amountCurve;
  Engine::AnimationCurve _periodCurve;
  bool IsActive = true;

  // The draw strength fraction, 0..1.
  void SetAmount(float amount) { _currentAmount = amount; }
  // The sway for a moment: pitch and yaw in degrees; `rising` when the amount grew since last frame.
  Engine::Vector3 Sway(double secondsSinceLoad, bool rising) const;

  void LateUpdate() override;

private:
  float _currentAmount = 0.0f;
  float _lastAmount = 0.0f;
};

class PeriodicBlink : public Engine::Behaviour {
public:
  PeriodicBlink() = default;
  PeriodicBlink(const PeriodicBlink& other)
      : Behaviour(other), _duration(other._duration), _targetScale(other._targetScale), _rect(other._rect),
        _graphic(other._graphic) {}

  static constexpr float WaitSeconds = 0.15f;
  static constexpr float FadedOpacity = 0.25f;

  float _duration = 0.6f;
  Engine::Vector3 _targetScale{1.3f, 1.3f, 1.3f};
  Engine::Ref<Engine::RectTransform> _rect;
  Engine::Ref<Engine::Graphic> _graphic;

  void SetState(bool state);
  bool IsPlaying() const { return _sequence && _sequence->IsPlaying(); }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

private:
  Engine::TweenHandle _sequence;
};

} // namespace ViewHelpers

namespace Engine {
class Light;
class RectTransform;
class Transform;
} // namespace Engine

namespace Visuals {

// Eases the light's intensity towards random values in [0.25, 0.4] and drifts its colour between
// two colours along a noise curve.
class Candle : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Light> _light;
  Engine::Color _startColor = Engine::Color::White();
  Engine::Color _endColor = Engine::Color::White();
  float _lightIntensitySpeed = 1.0f;
  float _lightColorSpeed = 1.0f;

  void Update() override;
};

// Turns the pivot by _speed degrees per second about this object's up direction taken in the
// pivot's own frame.
class Windmill : public Engine::Behaviour {
public:
  float _speed = 30.0f;
  Engine::Ref<Engine::Transform> _pivot;

  void Update() override;
};

// Spins its object about the vertical axis at 100 degrees per second.
class Rotate : public Engine::Behaviour {
public:
  static constexpr float DegreesPerSecond = 100.0f;
  Engine::Vector3 angle{0.0f};

  void Start() override;
  void Update() override;
};

// Sizes its panel to the width of the nearest canvas above it, keeping the panel's aspect ratio.
class HorizontalFitter : public Engine::Behaviour {
public:
  void Start() override;

private:
  Engine::Ref<Engine::RectTransform> _canvas;
  Engine::Ref<Engine::RectTransform> _rect;
};

} // namespace Visuals
