/*
 * Holds the one live RenderSettings and refills it from scene JSON. Hooks registered during static
 * initialisation replace the whole record when a scene activates and restore the defaults on an
 * application reset, so changes made by code last until then. Parsing starts from the defaults and
 * overwrites one field at a time, so a bad value costs only its own field.
 */
#include "engine/render/RenderSettings.h"

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {
RenderSettings& Storage() {
  static RenderSettings settings;
  return settings;
}

const bool s_registered = [] {
  SceneManager::RegisterActivationHook([](Scene* scene) {
    // A null scene leaves the previous settings in place.
    if (scene) Storage() = RenderSettings::FromSceneSettings(scene->Settings(), scene->Name());
  });
  Application::RegisterResetHook([] { Storage() = RenderSettings(); });
  return true;
}();

void ReadColor(const nlohmann::json& block, const char* key, Color& out, const std::string& source) {
  auto it = block.find(key);
  if (it == block.end()) return;
  // A string that does not parse as a colour falls through to the same error as a value of another
  // type, and out keeps what it held.
  if (it->is_string())
    if (auto c = Color::TryFromHex(it->get<std::string>())) {
      out = *c;
      return;
    }
  Log::Error("{}: render setting \"{}\" must be a colour \"#RRGGBB\"", source, key);
}

void ReadFloat(const nlohmann::json& block, const char* key, float& out, const std::string& source) {
  auto it = block.find(key);
  if (it == block.end()) return;
  if (it->is_number() && it->get<float>() >= 0.0f)
    out = it->get<float>();
  else
    Log::Error("{}: render setting \"{}\" must be a number of 0 or more", source, key);
}
} // namespace

RenderSettings& RenderSettings::Current() { return Storage(); }

RenderSettings RenderSettings::FromSceneSettings(const nlohmann::json& sceneSettings,
                                                 const std::string& source) {
  RenderSettings s;
  if (!sceneSettings.is_object()) return s;
  auto it = sceneSettings.find("render");
  if (it == sceneSettings.end()) return s;
  if (!it->is_object()) {
    Log::Error("{}: the \"render\" settings must be an object; using the defaults", source);
    return s;
  }
  ReadColor(*it, "ambient", s.Ambient, source);
  // This copy has to sit between the reads: after "ambient", so both halves follow it, and before
  // the two specific keys, so they can still replace their half.
  s.AmbientSky = s.AmbientGround = s.Ambient;
  ReadColor(*it, "ambientSky", s.AmbientSky, source);
  ReadColor(*it, "ambientGround", s.AmbientGround, source);
  ReadFloat(*it, "shadowDistance", s.ShadowDistance, source);
  if (auto sky = it->find("sky"); sky != it->end()) {
    if (sky->is_object()) {
      // The block's presence alone turns the sky on; an empty object shows it in the default
      // colours.
      s.Sky = true;
      ReadColor(*sky, "top", s.SkyTop, source);
      ReadColor(*sky, "horizon", s.SkyHorizon, source);
      ReadColor(*sky, "ground", s.SkyGround, source);
      ReadColor(*sky, "sun", s.SunColor, source);
      ReadFloat(*sky, "sunSize", s.SunSize, source);
    } else {
      Log::Error("{}: render setting \"sky\" must be an object", source);
    }
  }
  auto fog = it->find("fog");
  if (fog == it->end()) return s;
  if (!fog->is_object()) {
    Log::Error("{}: render setting \"fog\" must be an object", source);
    return s;
  }
  // A fog block without a mode means linear fog, and an unknown mode name is logged and leaves it
  // linear too.
  s.Fog = FogMode::Linear;
  if (auto mode = fog->find("mode"); mode != fog->end()) {
    const std::string name = mode->is_string() ? mode->get<std::string>() : "";
    if (name == "Off")
      s.Fog = FogMode::Off;
    else if (name == "Linear")
      s.Fog = FogMode::Linear;
    else if (name == "Exponential")
      s.Fog = FogMode::Exponential;
    else if (name == "ExponentialSquared")
      s.Fog = FogMode::ExponentialSquared;
    else
      Log::Error("{}: fog mode must be Off, Linear, Exponential or ExponentialSquared", source);
  }
  ReadColor(*fog, "color", s.FogColor, source);
  ReadFloat(*fog, "start", s.FogStart, source);
  ReadFloat(*fog, "end", s.FogEnd, source);
  ReadFloat(*fog, "density", s.FogDensity, source);
  return s;
}

} // namespace Engine
