#pragma once

// What survives between levels and runs: the settings and profile records, the designer tables
// of star limits and starting arrows, and the scene the loading scene is to open next. A
// persistent singleton: created at start-up, it lives until the app ends.

#include "game/core/Singleton.h"
#include "game/services/ApplicationConfig.h"
#include "game/services/PlayerProfile.h"
#include "game/services/ScenarioInventory.h"
#include "game/services/ScoreConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Utils::Data {

class InterlevelData : public Game::Core::Singleton<InterlevelData> {
public:
  static constexpr const char* QualifiedName = "Utils.Data.InterlevelData";

  // The holder the records belong to: the one whose start-up is running, else Instance(). None
  // once the application is quitting.
  static InterlevelData* Current();

  std::shared_ptr<Utils::Data::ApplicationConfig> ApplicationConfig;
  std::shared_ptr<PlayerProfile> Profile;
  Utils::Data::ScoreConfig ScoreConfig;
  std::vector<Utils::Data::ScenarioInventory> ScenarioInventory;
  std::string NextScene;

  // Start-up: reads (or creates) the settings and the profile, loads the designer tables and
  // sets NextScene to "MainMenu".
  void Awake() override;

  // Stars (0 to 3) earned by `score` on `level`: a score equal to a limit earns that limit's star.
  // A level without three limits logs an error and earns none.
  int CalculateStars(int level, float score) const;

  // Applies a won level to the profile and saves it: a better score on a won level replaces the
  // old one; a first win of the highest open level opens the next; anything else changes nothing.
  void RecordWonLevel(int level, float score);

private:
  // Set while a holder's Awake runs: the records' Init and Save reach their holder through
  // Current() before Instance() has recorded it.
  static inline InterlevelData* s_starting = nullptr;
};

} // namespace Utils::Data
