#pragma once
// Decorative motions: the breathing sway of the player's view (less as the bow is drawn) and the
// pulsing interface marker.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/AnimationCurve.h"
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
