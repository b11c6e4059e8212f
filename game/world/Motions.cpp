#include "game/world/Motions.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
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
  const double t = std::fmod(secondsSinceLoad, 60.0 * Pi);
  const float amount = std::clamp(_currentAmount, 0.0f, 1.0f);
  const float x = rising ? 0.0f : 1.0f - _currentAmount;
  const float p = _periodCurve.Evaluate(x);
  const double phase = (t + 50.0 * Pi) * (static_cast<double>(p) * 100.0);
  const float amplitude = MaxAmplitude + (MinAmplitude - MaxAmplitude) * amount;
  const float a = _amountCurve.Evaluate(1.0f - _currentAmount);
  const float pitch = amplitude * static_cast<float>(std::sin(3.0 * phase)) * 3.0f * a;
  const float yaw = UseHorizontalMovement ? amplitude * static_cast<float>(std::cos(phase)) * a : 0.0f;
  return Engine::Vector3(pitch, yaw, 0.0f);
}

void Breathe::LateUpdate() {
  if (Engine::Time::TimeScale() <= 0.0f || !IsActive) return;
  const Engine::Vector3 sway = Sway(Engine::Time::TimeSinceLevelLoad(), _currentAmount > _lastAmount);
  Engine::Transform* t = GetTransform();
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

QUIVER_TYPE(Visuals::Candle, "Visuals.Candle") {
  type.Base<Engine::Behaviour>();
  type.Field("_light", &Visuals::Candle::_light);
  type.Field("_startColor", &Visuals::Candle::_startColor);
  type.Field("_endColor", &Visuals::Candle::_endColor);
  type.Field("_lightIntensitySpeed", &Visuals::Candle::_lightIntensitySpeed);
  type.Field("_lightColorSpeed", &Visuals::Candle::_lightColorSpeed);
}
QUIVER_TYPE(Visuals::Windmill, "Visuals.Windmill") {
  type.Base<Engine::Behaviour>();
  type.Field("_speed", &Visuals::Windmill::_speed);
  type.Field("_pivot", &Visuals::Windmill::_pivot);
}
QUIVER_TYPE(Visuals::Rotate, "Visuals.Rotate") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(Visuals::HorizontalFitter, "Visuals.HorizontalFitter") { type.Base<Engine::Behaviour>(); }

namespace Visuals {

void Candle::Update() {
  Engine::Light* light = _light.Get();
  if (!light) return;
  const float dt = Engine::Time::DeltaTime();
  const float target = Engine::Random::Range(0.25f, 0.4f);
  light->Intensity =
      Engine::Mathf::Lerp(light->Intensity, target, Engine::Mathf::Clamp01(dt * _lightIntensitySpeed));
  const auto time = static_cast<float>(Engine::Time::GameTime());
  light->Color =
      Engine::Color::Lerp(_startColor, _endColor, Engine::Mathf::PerlinNoise(time, time * _lightColorSpeed));
}

void Windmill::Update() {
  Engine::Transform* pivot = _pivot.Get();
  if (!pivot) return;
  const Engine::Vector3 axis = pivot->InverseTransformDirection(GetTransform()->Up());
  pivot->Rotate(axis, _speed * Engine::Time::DeltaTime(), Engine::Space::Self);
}

void Rotate::Start() { angle = GetTransform()->EulerAngles(); }

void Rotate::Update() {
  angle.y += DegreesPerSecond * Engine::Time::DeltaTime();
  GetTransform()->SetEulerAngles(angle);
}

void HorizontalFitter::Start() {
  Engine::Canvas* canvas = GetGameObject()->GetComponentInParent<Engine::Canvas>();
  _canvas = canvas ? canvas->GetRectTransform() : nullptr;
  _rect = GetComponent<Engine::RectTransform>();
  if (!_canvas || !_rect) {
    Engine::Log::Error("HorizontalFitter on '{}' needs a rectangle under a canvas", GetGameObject()->Name);
    return;
  }
  const Engine::Vector2 own = _rect->Size();
  if (own.x <= 0.0f) return;
  const float f = _canvas->Size().x / own.x;
  _rect->SetSize(Engine::Vector2(f * own.x, f * own.y));
}

} // namespace Visuals
