#pragma once

#include "game/services/Reflection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Utils {

// One level scene: its name and its level index (its position in play order).
struct SceneInfo {
  std::string SceneName;
  std::int32_t SceneIndex = 0;

  static constexpr const char* TypeName = "SceneInfo";
  static constexpr auto Fields() {
    return std::make_tuple(Data::Field("SceneName", &SceneInfo::SceneName),
                           Data::Field("SceneIndex", &SceneInfo::SceneIndex));
  }
};

// Designer table of the level scenes in play order (resource "SceneInfos").
struct SceneInfoList {
  std::vector<SceneInfo> SceneInfos;

  static constexpr const char* TypeName = "SceneInfos";
  static constexpr auto Fields() {
    return std::make_tuple(Data::Field("SceneInfos", &SceneInfoList::SceneInfos));
  }
};

} // namespace Utils
