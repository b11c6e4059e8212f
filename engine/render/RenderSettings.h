#pragma once
// Scene-wide look: the ambient light (one colour, or a sky and a ground colour that shaded sides
// blend between by how much they face up), the fog, the sky dome and the sun's shadow reach.
// Every scene starts from the defaults and takes the "render" block of its settings:
//
//   "settings": {"render": {"ambient": "#5A6070", "ambientSky": "#8090A8", "ambientGround": "#4A4030",
//                           "fog": {"mode": "Linear", "color": "#A0B0C0", "start": 20, "end": 120,
//                                   "density": 0.01},
//                           "sky": {"top": "#3A6EB8", "horizon": "#BFD6E8", "ground": "#6A6458",
//                                   "sun": "#FFF2D0", "sunSize": 2.5},
//                           "shadowDistance": 40}}
//
// With a sky, cameras that clear to a solid colour show the dome instead (a gradient from the
// ground colour through the horizon to the top, with the sun's disc where the first directional
// light comes from).
// Code may change the values at any time; they apply from the next frame drawn.
#include "engine/math/Color.h"

#include <nlohmann/json_fwd.hpp>

#include <string>

namespace Engine {

enum class FogMode { Off, Linear, Exponential, ExponentialSquared };

struct RenderSettings {
  Color Ambient{0.35f, 0.37f, 0.42f, 1.0f};
  // The hemisphere: both equal Ambient unless the scene sets them.
  Color AmbientSky{0.35f, 0.37f, 0.42f, 1.0f};
  Color AmbientGround{0.35f, 0.37f, 0.42f, 1.0f};
  bool Sky = false;
  Color SkyTop{0.23f, 0.43f, 0.72f, 1.0f};
  Color SkyHorizon{0.75f, 0.84f, 0.91f, 1.0f};
  Color SkyGround{0.42f, 0.39f, 0.35f, 1.0f};
  Color SunColor{1.0f, 0.95f, 0.82f, 1.0f};
  // The sun disc's angular radius in degrees.
  float SunSize = 2.5f;
  // Shadows reach this far in front of the camera (metres).
  float ShadowDistance = 40.0f;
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
