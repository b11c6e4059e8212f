/*
 * Drives small scene effects frame by frame, plus one layout step done at start. Candle, Windmill
 * and Rotate advance by the frame's delta time, so their pace does not hang on the frame rate
 * alone; HorizontalFitter resizes its rectangle once in Start and does not follow later canvas
 * changes.
 */
#include "game/world/VisualMotions.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/render/Light.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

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
  // A new target is drawn each frame and only partly approached, which gives the flicker: at speed
  // 1 and a 0.02 second frame, 2 % of the gap is closed. The clamp prevents overshoot on long
  // frames.
  light->Intensity =
      Engine::Mathf::Lerp(light->Intensity, target, Engine::Mathf::Clamp01(dt * _lightIntensitySpeed));
  const auto time = static_cast<float>(Engine::Time::GameTime());
  light->Color =
      Engine::Color::Lerp(_startColor, _endColor, Engine::Mathf::PerlinNoise(time, time * _lightColorSpeed));
}

void Windmill::Update() {
  Engine::Transform* pivot = _pivot.Get();
  if (!pivot) return;
  // The axis has to be in the pivot's frame because Rotate below works in Space::Self.
  const Engine::Vector3 axis = pivot->InverseTransformDirection(GetTransform()->Up());
  pivot->Rotate(axis, _speed * Engine::Time::DeltaTime(), Engine::Space::Self);
}

void Rotate::Start() { angle = GetTransform()->EulerAngles(); }

void Rotate::Update() {
  // The angles are kept in a field rather than read back, as Euler angles taken from a rotation
  // are not unique. Writing all three also undoes any turn made elsewhere since Start.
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
  // Guards the division below; an empty panel keeps its size.
  if (own.x <= 0.0f) return;
  // A 400 by 100 panel under a 1920 wide canvas gets f = 4.8 and becomes 1920 by 480.
  const float f = _canvas->Size().x / own.x;
  _rect->SetSize(Engine::Vector2(f * own.x, f * own.y));
}

} // namespace Visuals
