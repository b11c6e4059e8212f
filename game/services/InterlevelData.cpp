/*
 * Fills the holder of settings, profile and designer tables at start-up, then rates and records
 * won levels against them. Awake must finish first: CalculateStars reads the score table it loads,
 * and RecordWonLevel changes and saves the profile it sets up.
 */
#include "game/services/InterlevelData.h"

#include "game/services/JsonDataProvider.h"
#include "game/services/ServicesLog.h"

#include "engine/assets/Reflect.h"

namespace Utils::Data {

namespace {

// Designer tables are text resources read through the engine's resource loader.
template <class T> T LoadTable(const char* name) {
  // A table that cannot be loaded becomes a default one, so start-up goes on and CalculateStars
  // then finds no limits and gives 0.
  InternalJsonDataProvider resources;
  return resources.Load<T>(name, false).value_or(T{});
}

} // namespace

InterlevelData* InterlevelData::Current() { return s_starting != nullptr ? s_starting : Instance(); }

void InterlevelData::Awake() {
  // The previous value is put back at the end, so a nested Awake does not clear the outer holder's
  // mark.
  InterlevelData* const outer = s_starting;
  s_starting = this;

  // Local owners keep each record alive while Init runs: a reset replaces the holder's record.
  auto config = std::make_shared<Utils::Data::ApplicationConfig>();
  ApplicationConfig = config;
  config->Init();

  auto profile = std::make_shared<PlayerProfile>();
  Profile = profile;
  profile->Init();

  ScoreConfig = LoadTable<Utils::Data::ScoreConfig>("ScoreConfig");
  ScenarioInventory = LoadTable<ScenarioInventories>("ScenarioInventories").Inventories;
  NextScene = "MainMenu";

  s_starting = outer;
}

int InterlevelData::CalculateStars(int level, float score) const {
  if (level < 0 || static_cast<size_t>(level) >= ScoreConfig.ScoreSteps.size() ||
      ScoreConfig.ScoreSteps[static_cast<size_t>(level)].Limits.size() < 3) {
    LogError("No three score limits for level " + std::to_string(level));
    return 0;
  }
  const auto& limits = ScoreConfig.ScoreSteps[static_cast<size_t>(level)].Limits;
  // With limits 100, 200, 300 a score of 200 passes the first two tests and earns 2.
  if (score < limits[0]) return 0;
  if (score < limits[1]) return 1;
  if (score < limits[2]) return 2;
  return 3;
}

void InterlevelData::RecordWonLevel(int level, float score) {
  if (!Profile) return;
  PlayerProfile& profile = *Profile;
  auto stored = profile.Scores.find(level);
  if (stored != profile.Scores.end() && score > stored->second) {
    stored->second = score;
    profile.Save();
    return;
  }
  // With Level 3 and no score for 3, winning 3 makes Level 4; winning it again can only raise its
  // score.
  if (level == profile.Level && stored == profile.Scores.end()) {
    profile.Level += 1;
    profile.Scores[level] = score;
  }
  profile.Save();
}

} // namespace Utils::Data

QUIVER_TYPE(Utils::Data::InterlevelData, "Utils.Data.InterlevelData") { type.Base<Engine::Behaviour>(); }
