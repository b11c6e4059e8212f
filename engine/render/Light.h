#pragma once
// A light source: directional (like the sun, along its object's forward axis) or a point light
// (from its object's position, fading to nothing at Range). Lit materials add up every enabled
// light, up to MaxLights per frame (directional lights first, then the point lights nearest to
// the camera).
#include "engine/core/Component.h"
#include "engine/math/Color.h"

#include <vector>

namespace Engine {

enum class LightType { Directional, Point };

class Light : public Behaviour {
public:
  static constexpr int MaxLights = 8;

  Light() = default;
  Light(const Light& other);

  LightType Type = LightType::Directional;
  Engine::Color Color = Engine::Color::White();
  float Intensity = 1.0f;
  float Range = 10.0f;
  // The first enabled directional light with shadows on casts the sun's shadow (quality allowing).
  bool Shadows = true;

  static const std::vector<Light*>& All();

  void OnEnable() override;
  void OnDisable() override;
};

} // namespace Engine
