#pragma once
// The game's analytics adapter: turns level statistics into the "LevelStats" event and hands
// every event to the analytics platform (outbox and uploader).
#include "game/platform/IAnalyticsManager.h"

namespace Services::Analytics {

class AnalyticsAdapter final : public IAnalyticsManager {
public:
  static constexpr const char* LevelStatsEvent = "LevelStats";

  void Init() override {}
  void SendLevelStats(const LevelStats& stats) override;
  void SendCustomEvent(const std::string& name, const AnalyticsParameters& values) override;

  // The twelve parameters of "LevelStats", in their order.
  static AnalyticsParameters LevelStatsParameters(const LevelStats& stats);
};

} // namespace Services::Analytics
