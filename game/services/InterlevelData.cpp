#include "game/services/InterlevelData.h"

#include "game/services/JsonDataProvider.h"
#include "game/services/ServicesLog.h"

namespace Utils::Data {

namespace {

InterlevelData* g_current = nullptr;

template <class T> T LoadTable(const char* name) {
  InternalJsonDataProvider resources;
  return resources.Load<T>(name, false).value_or(T{});
}

} // namespace

InterlevelData::InterlevelData() : _previous(g_current) {
  g_current = this;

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
}

InterlevelData::~InterlevelData() {
  if (g_current == this) g_current = _previous;
}

InterlevelData& InterlevelData::Instance() {
  if (g_current == nullptr) {
    static InterlevelData holder;
    if (g_current == nullptr) g_current = &holder;
  }
  return *g_current;
}

int InterlevelData::CalculateStars(int level, float score) const {
  if (level < 0 || static_cast<size_t>(level) >= ScoreConfig.ScoreSteps.size() ||
      ScoreConfig.ScoreSteps[static_cast<size_t>(level)].Limits.size() < 3) {
    LogError("No three score limits for level " + std::to_string(level));
    return 0;
  }
  const auto& limits = ScoreConfig.ScoreSteps[static_cast<size_t>(level)].Limits;
  if (score < limits[0]) return 0;
  if (score < limits[1]) return 1;
  if (score < limits[2]) return 2;
  return 3;
}

void InterlevelData::RecordWonLevel(int level, float score) {
  PlayerProfile& profile = *Profile;
  auto stored = profile.Scores.find(level);
  if (stored != profile.Scores.end() && score > stored->second) {
    stored->second = score;
    profile.Save();
    return;
  }
  if (level == profile.Level && stored == profile.Scores.end()) {
    profile.Level += 1;
    profile.Scores[level] = score;
  }
  profile.Save();
}

} // namespace Utils::Data
