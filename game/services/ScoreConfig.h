#pragma once

#include "game/services/Reflection.h"

#include <vector>

namespace Utils::Data {

// Score limits of one level: the scores needed for one, two and three stars.
struct ScoreInfo {
  std::vector<float> Limits;

  static constexpr const char* TypeName = "ScoreInfo";
  static constexpr auto Fields() { return std::make_tuple(Field("Limits", &ScoreInfo::Limits)); }
};

// Designer table of star limits, one entry per level in level-index order (resource "ScoreConfig").
struct ScoreConfig {
  std::vector<ScoreInfo> ScoreSteps;

  static constexpr const char* TypeName = "ScoreConfig";
  static constexpr auto Fields() { return std::make_tuple(Field("ScoreSteps", &ScoreConfig::ScoreSteps)); }
};

} // namespace Utils::Data
