/*
 * Turns the statistics of one level into a flat list of named values and passes it on as an event.
 * SendLevelStats builds the list with LevelStatsParameters and goes through SendCustomEvent, so
 * level statistics and custom events reach the platform's LogEvent by the same path. The adapter
 * keeps no state of its own.
 */
#include "game/platform/AnalyticsAdapter.h"

#include "game/platform/AnalyticsPlatform.h"

namespace Services::Analytics {

namespace {
int CountOf(const std::map<std::string, int>& counts, const std::string& type) {
  auto it = counts.find(type);
  // An arrow type that was never counted has no entry and is reported as 0, so the event carries
  // the same twelve parameters for each level.
  return it == counts.end() ? 0 : it->second;
}
} // namespace

AnalyticsParameters AnalyticsAdapter::LevelStatsParameters(const LevelStats& stats) {
  // The parameter names are the collector's: "Standard" and "isSuccesful" as it spells them,
  // while the counts are kept under the arrow items' names ("StandartArrow").
  return {
      {"levelNumber", stats.LevelNumber},
      {"score", static_cast<double>(stats.Score)},
      {"isSuccesful", stats.IsSuccessful ? 1 : 0},
      {"usedStandardArrow", CountOf(stats.UsedArrows, "StandartArrow")},
      {"usedHeavyArrow", CountOf(stats.UsedArrows, "HeavyArrow")},
      {"usedFireArrow", CountOf(stats.UsedArrows, "FireArrow")},
      {"hitsStandardArrow", CountOf(stats.Hits, "StandartArrow")},
      {"hitsHeavyArrow", CountOf(stats.Hits, "HeavyArrow")},
      {"hitsFireArrow", CountOf(stats.Hits, "FireArrow")},
      {"headshotStandardArrow", CountOf(stats.Headshots, "StandartArrow")},
      {"headshotHeavyArrow", CountOf(stats.Headshots, "HeavyArrow")},
      {"headshotFireArrow", CountOf(stats.Headshots, "FireArrow")},
  };
}

void AnalyticsAdapter::SendLevelStats(const LevelStats& stats) {
  SendCustomEvent(LevelStatsEvent, LevelStatsParameters(stats));
}

void AnalyticsAdapter::SendCustomEvent(const std::string& name, const AnalyticsParameters& values) {
  AnalyticsPlatform::LogEvent(name, values);
}

} // namespace Services::Analytics
