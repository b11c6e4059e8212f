#pragma once
// What the game asks of the analytics service: a finished level's statistics and named events.
#include "game/platform/AnalyticsParameter.h"
#include "game/platform/LevelStats.h"

#include <string>

namespace Services::Analytics {

class IAnalyticsManager {
public:
  virtual ~IAnalyticsManager() = default;
  virtual void Init() = 0;
  virtual void SendLevelStats(const LevelStats& stats) = 0;
  virtual void SendCustomEvent(const std::string& name, const AnalyticsParameters& values) = 0;
};

} // namespace Services::Analytics
