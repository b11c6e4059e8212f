/*
 * Tallies arrow events from the message bus for one level and hands the totals to the analytics
 * manager. Loading the program installs a factory with the scenario hooks; a helper made by it
 * subscribes in its constructor, counts until it is destroyed, and passes its whole tally on in
 * SendStats.
 */
#include "game/platform/LevelStatsHelper.h"

#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/platform/AnalyticsManager.h"

#include "engine/core/Log.h"

namespace Services::Analytics {

namespace {
const bool g_installed = [] {
  LevelStatsHelper::Install();
  return true;
}();
} // namespace

void LevelStatsHelper::Install() {
  Game::Scenario::ScenarioHooks::SetStatsSenderFactory([] { return std::make_unique<LevelStatsHelper>(); });
}

LevelStatsHelper::LevelStatsHelper() {
  using Game::Core::MessageBus;
  _used = MessageBus::OnEvent<Game::Core::ArrowUsedEvent>().Subscribe(
      [this](const Game::Core::ArrowUsedEvent& e) { AddStat(_stats.UsedArrows, e.ArrowType, 1); });
  _hit =
      MessageBus::OnEvent<Game::Core::ArrowHitEvent>().Subscribe([this](const Game::Core::ArrowHitEvent& e) {
        // Misses, removed arrows and enemy arrows come with IsHit false and count nothing.
        if (!e.IsHit) return;
        AddStat(_stats.Hits, e.ArrowType, 1);
        if (e.IsHeadshot) AddStat(_stats.Headshots, e.ArrowType, 1);
      });
}

// Both handlers capture this object, so the subscriptions must end before it does.
LevelStatsHelper::~LevelStatsHelper() {
  _used.Dispose();
  _hit.Dispose();
}

void LevelStatsHelper::AddStat(std::map<std::string, int>& dictionary, const std::string& type, int count) {
  // With count 1, an unknown type is inserted at 1, while a type already at 3 is not added and
  // becomes 4.
  auto [it, added] = dictionary.try_emplace(type, count);
  if (!added) it->second += count;
}

// The counters are not reset here, so a second call would send the same arrows again.
void LevelStatsHelper::SendStats(int levelNumber, float score, bool isSuccessful) {
  _stats.LevelNumber = levelNumber;
  _stats.Score = score;
  _stats.IsSuccessful = isSuccessful;
  auto* analytics = AnalyticsManager::Instance();
  if (!analytics || !analytics->Manager) {
    Engine::Log::Warning("Level statistics not sent: there is no analytics manager");
    return;
  }
  analytics->Manager->SendLevelStats(_stats);
}

} // namespace Services::Analytics
