#pragma once

// What survives between levels and runs: the settings and profile records, the designer tables
// of star limits and starting arrows, and the scene the loading scene is to open next.

#include "game/services/ApplicationConfig.h"
#include "game/services/PlayerProfile.h"
#include "game/services/ScenarioInventory.h"
#include "game/services/ScoreConfig.h"

#include <memory>
#include <string>
#include <vector>

namespace Utils::Data {

class InterlevelData {
public:
  // Start-up: reads (or creates) the settings and the profile, loads the designer tables and
  // sets NextScene to "MainMenu". The new holder becomes the one Instance() returns.
  InterlevelData();
  ~InterlevelData();
  InterlevelData(const InterlevelData&) = delete;
  InterlevelData& operator=(const InterlevelData&) = delete;

  // The live holder. Stand-in until the managers derive from the game's Singleton: the most
  // recently created holder that still exists, else one created on first use.
  static InterlevelData& Instance();

  std::shared_ptr<Utils::Data::ApplicationConfig> ApplicationConfig;
  std::shared_ptr<PlayerProfile> Profile;
  Utils::Data::ScoreConfig ScoreConfig;
  std::vector<Utils::Data::ScenarioInventory> ScenarioInventory;
  std::string NextScene;

  // Stars (0 to 3) earned by `score` on `level`: a score equal to a limit earns that limit's star.
  // A level without three limits logs an error and earns none.
  int CalculateStars(int level, float score) const;

  // Applies a won level to the profile and saves it: a better score on a won level replaces the
  // old one; a first win of the highest open level opens the next; anything else changes nothing.
  void RecordWonLevel(int level, float score);

private:
  InterlevelData* _previous = nullptr;
};

} // namespace Utils::Data
