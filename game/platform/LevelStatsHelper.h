#pragma once
// Counts, for one level, the arrows the player shoots and the hits and head shots per arrow type
// (from the bus's ArrowUsedEvent and ArrowHitEvent), and sends them as the level's statistics
// when the scenario reports the level's end. The scenario makes one when the level starts.
#include "game/platform/LevelStats.h"
#include "game/scenario/ScenarioHooks.h"

#include "engine/rx/Disposable.h"

#include <map>
#include <string>

namespace Services::Analytics {

class LevelStatsHelper final : public Game::Scenario::ILevelStatsSender {
public:
  LevelStatsHelper();
  ~LevelStatsHelper() override;
  LevelStatsHelper(const LevelStatsHelper&) = delete;
  LevelStatsHelper& operator=(const LevelStatsHelper&) = delete;

  // Adds `count` to the entry `type`, creating it with `count` when absent.
  static void AddStat(std::map<std::string, int>& dictionary, const std::string& type, int count);

  void SendStats(int levelNumber, float score, bool isSuccessful) override;

  const LevelStats& Stats() const { return _stats; }

  // Makes the scenario create a helper for every level (done once, when the program loads).
  static void Install();

private:
  LevelStats _stats;
  Engine::Disposable _used;
  Engine::Disposable _hit;
};

} // namespace Services::Analytics
