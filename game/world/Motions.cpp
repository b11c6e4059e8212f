/*
 * Animates transforms and graphics for decoration. Breathe computes a small rotation from the
 * level time and the current amount, and multiplies it onto its transform late in each frame.
 * PeriodicBlink instead builds one looping tween sequence in Start, which enabling and disabling
 * then only resume or pause.
 */
#include "game/world/Motions.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ViewHelpers {

namespace {
constexpr double Pi = std::numbers::pi;
}

Engine::Vector3 Breathe::Sway(double secondsSinceLoad, bool rising) const {
  // Keeps the sine argument small in long levels. A wrap shifts the phase by 6000 * Pi * p, so it
  // passes without a jump when 3000 * p is whole: p = 0.01 gives exactly 30 turns.
  const double t = std::fmod(secondsSinceLoad, 60.0 * Pi);
  const float amount = std::clamp(_currentAmount, 0.0f, 1.0f);
  // A growing amount reads the period curve at its start; a steady or falling one reads it at 1 -
  // amount, so 0.25 looks up 0.75.
  const float x = rising ? 0.0f : 1.0f - _currentAmount;
  const float p = _periodCurve.Evaluate(x);
  const double phase = (t + 50.0 * Pi) * (static_cast<double>(p) * 100.0);
  // Runs from MaxAmplitude at amount 0 to MinAmplitude at 1; the defaults give 0.3 degrees at 0.5.
  const float amplitude = MaxAmplitude + (MinAmplitude - MaxAmplitude) * amount;
  const float a = _amountCurve.Evaluate(1.0f - _currentAmount);
  // Pitch swings three times as fast and three times as far as yaw: amplitude 0.3 with a curve
  // value of 1 gives up to 0.9 degrees against 0.3.
  const float pitch = amplitude * static_cast<float>(std::sin(3.0 * phase)) * 3.0f * a;
  const float yaw = UseHorizontalMovement ? amplitude * static_cast<float>(std::cos(phase)) * a : 0.0f;
  return Engine::Vector3(pitch, yaw, 0.0f);
}

void Breathe::LateUpdate() {
  if (Engine::Time::TimeScale() <= 0.0f || !IsActive) return;
  const Engine::Vector3 sway = Sway(Engine::Time::TimeSinceLevelLoad(), _currentAmount > _lastAmount);
  Engine::Transform* t = GetTransform();
  // The sway is multiplied onto the present rotation, not onto a stored rest pose, so it stays a
  // passing offset only if something else sets the rotation anew each frame.
  t->SetLocalRotation(t->LocalRotation() * Engine::Quat::Euler(sway.x, sway.y, 0.0f));
  _lastAmount = _currentAmount;
}

void PeriodicBlink::Start() {
  if (!_rect) _rect = GetGameObject()->GetComponent<Engine::RectTransform>();
  if (!_graphic) _graphic = GetGameObject()->GetComponent<Engine::Graphic>();
  Engine::Transform* t = _rect ? _rect->GetTransform() : GetTransform();
  const Engine::Vector3 startScale = t->LocalScale();
  const Engine::Color startColor = _graphic ? _graphic->GetColor() : Engine::Color(1, 1, 1, 1);
  Engine::Ref<PeriodicBlink> self(this);
  auto sequence = Engine::Tweens::NewSequence();
  // Each round begins by restoring the look captured in Start, then waits, then fades and grows;
  // with the defaults a round takes 0.15 + 0.6 = 0.75 seconds. Both callbacks test self before
  // they touch t, which is a plain pointer.
  sequence->AppendCallback([self, t, startScale, startColor] {
    if (!self) return;
    t->SetLocalScale(startScale);
    if (self->_graphic) self->_graphic->SetColor(startColor);
  });
  sequence->AppendInterval(WaitSeconds);
  sequence->Append(Engine::Tweens::ToFloat(
      [self, t, startScale, startColor](float k) {
        if (!self) return;
        t->SetLocalScale(startScale + (self->_targetScale - startScale) * k);
        if (self->_graphic) {
          Engine::Color c = startColor;
          // From a start opacity of 1, halfway through gives 1 + (0.25 - 1) * 0.5 = 0.625.
          c.a = startColor.a + (FadedOpacity - startColor.a) * k;
          self->_graphic->SetColor(c);
        }
      },
      0.0f, 1.0f, _duration));
  sequence->SetLoops(-1);
  sequence->SetTarget(*GetGameObject());
  _sequence = sequence;
}

void PeriodicBlink::SetState(bool state) {
  // Enabling before Start has run lands here with no sequence to resume.
  if (!_sequence) return;
  if (state)
    _sequence->Play();
  else
    _sequence->Pause();
}

void PeriodicBlink::OnEnable() { SetState(true); }
void PeriodicBlink::OnDisable() { SetState(false); }
void PeriodicBlink::OnDestroy() {
  if (_sequence) _sequence->Kill(false);
}

} // namespace ViewHelpers

// The two amounts are not registered: they are run-time state written by SetAmount and LateUpdate.
QUIVER_TYPE(ViewHelpers::Breathe, "ViewHelpers.Breathe") {
  using B = ViewHelpers::Breathe;
  type.Base<Engine::Behaviour>();
  type.Field("MaxAmplitude", &B::MaxAmplitude);
  type.Field("MinAmplitude", &B::MinAmplitude);
  type.Field("UseHorizontalMovement", &B::UseHorizontalMovement);
  type.Field("_amountCurve", &B::_amountCurve);
  type.Field("_periodCurve", &B::_periodCurve);
  type.Field("IsActive", &B::IsActive);
}
QUIVER_TYPE(ViewHelpers::PeriodicBlink, "ViewHelpers.PeriodicBlink") {
  using P = ViewHelpers::PeriodicBlink;
  type.Base<Engine::Behaviour>();
  type.Field("_duration", &P::_duration);
  type.Field("_targetScale", &P::_targetScale);
  type.Field("_rect", &P::_rect);
  type.Field("_graphic", &P::_graphic);
}
