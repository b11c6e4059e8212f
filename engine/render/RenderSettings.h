#pragma once
// Scene-wide look: the ambient light and the fog. Every scene starts from the defaults and takes
// the "render" block of its settings:
//
//   "settings": {"render": {"ambient": "#5A6070", "fog": {"mode": "Linear", "color": "#A0B0C0",
//                                                        "start": 20, "end": 120, "density": 0.01}}}
//
// Code may change the values at any time; they apply from the next frame drawn.
#include "engine/math/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color Ambient{0.35f, 0.37f, 0.42f, 1.0f};
  FogMode Fog = FogMode::Off;
  Color FogColor{0.6f, 0.65f, 0.7f, 1.0f};
  float FogStart = 10.0f;
  float FogEnd = 100.0f;
  float FogDensity = 0.02f;

  // The current scene's settings.
  static RenderSettings& Current();
  // Defaults overlaid with a scene's "render" block; bad values are logged and skipped.
  static RenderSettings FromSceneSettings(const nlohmann::json& sceneSettings, const std::string& source);
};

} // namespace Engine
