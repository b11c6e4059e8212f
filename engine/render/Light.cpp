/*
 * Keeps the list of enabled lights that Light::All hands out, filled and emptied by OnEnable and
 * OnDisable, and registers the fields a light can be loaded with.
 */
#include "engine/render/Light.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Application.h"

#include <algorithm>

QUIVER_ENUM(Engine::LightType, "Engine.LightType", {"Directional", Engine::LightType::Directional},
            {"Point", Engine::LightType::Point});

QUIVER_TYPE(Engine::Light, "Engine.Light") {
  type.Base<Engine::Behaviour>();
  type.Field("Type", &Engine::Light::Type);
  type.Field("Color", &Engine::Light::Color);
  type.Field("Intensity", &Engine::Light::Intensity);
  type.Field("Range", &Engine::Light::Range);
  type.Field("Shadows", &Engine::Light::Shadows);
}

namespace Engine {

namespace {
std::vector<Light*>& Registry() {
  static std::vector<Light*> lights;
  return lights;
}

// Runs during static initialisation; the list lives inside a function, so it exists whenever it is
// first asked for.
const bool s_reset = [] {
  Application::RegisterResetHook([] { Registry().clear(); });
  return true;
}();
} // namespace

// The copy is not listed until its own OnEnable runs.
Light::Light(const Light& other)
    : Behaviour(other), Type(other.Type), Color(other.Color), Intensity(other.Intensity), Range(other.Range),
      Shadows(other.Shadows) {}

const std::vector<Light*>& Light::All() { return Registry(); }

void Light::OnEnable() { Registry().push_back(this); }

// Keeps the others in order, and does nothing if a reset already emptied the list.
void Light::OnDisable() {
  auto& list = Registry();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

} // namespace Engine
