/*
 * Fills the bake settings from a scene's JSON, starting from the struct's defaults. Each key is
 * checked by itself, so one bad value costs only that setting and the others still apply. A
 * missing "navigation" block is silent, while one of the wrong type is logged.
 */
#include "engine/navigation/NavMeshBuildSettings.h"

#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

namespace Engine {

namespace {
void ReadSetting(const nlohmann::json& block, const char* key, float& value, float min, float max,
                 const std::string& source) {
  auto it = block.find(key);
  if (it == block.end()) return;
  if (!it->is_number()) {
    Log::Error("{}: navigation setting \"{}\" must be a number; using {}", source, key, value);
    return;
  }
  const float v = it->get<float>();
  // The lower bound is excluded and the upper one allowed: a radius of 0 is refused, 100 is
  // accepted. Written as a negation so that NaN, which fails both comparisons, is refused too.
  if (!(v > min && v <= max)) {
    Log::Error("{}: navigation setting \"{}\" = {} is out of range; using {}", source, key, v, value);
    return;
  }
  value = v;
}
} // namespace

NavMeshBuildSettings NavMeshBuildSettings::FromSceneSettings(const nlohmann::json& sceneSettings,
                                                             const std::string& source) {
  NavMeshBuildSettings s;
  if (!sceneSettings.is_object()) return s;
  auto it = sceneSettings.find("navigation");
  if (it == sceneSettings.end()) return s;
  if (!it->is_object()) {
    Log::Error("{}: the \"navigation\" settings must be an object; using the defaults", source);
    return s;
  }
  const nlohmann::json& block = *it;
  ReadSetting(block, "agentRadius", s.AgentRadius, 0.0f, 100.0f, source);
  ReadSetting(block, "agentHeight", s.AgentHeight, 0.0f, 100.0f, source);
  // The slightly negative minimum lets exactly 0 pass the strict lower test; minRegionArea does
  // the same.
  ReadSetting(block, "agentMaxClimb", s.AgentMaxClimb, -1e-6f, 100.0f, source);
  ReadSetting(block, "agentMaxSlope", s.AgentMaxSlope, 0.0f, 89.9f, source);
  // Both cell sizes must be above zero because the bake divides by them.
  ReadSetting(block, "cellSize", s.CellSize, 0.0f, 10.0f, source);
  ReadSetting(block, "cellHeight", s.CellHeight, 0.0f, 10.0f, source);
  ReadSetting(block, "minRegionArea", s.MinRegionArea, -1e-6f, 1e6f, source);
  return s;
}

} // namespace Engine
