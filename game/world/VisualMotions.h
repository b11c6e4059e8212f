#pragma once
// Small scene motions: a flickering candle light, a windmill's turning part, a constant spin, and
// an interface panel that widens to its canvas.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/math/Vector.h"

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
