/*
 * Loads and saves the player's settings through the current data provider, while InterlevelData
 * holds the record in use. Every save, the reset included, ends in the static Save.
 */
#include "game/services/ApplicationConfig.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

namespace Utils::Data {

namespace {
const std::string& SettingsName() { return DataManager::FileName(FileType::AppConfig); }
} // namespace

void ApplicationConfig::Init() {
  auto provider = DataManager::CurrentProvider();
  if (!provider) return; // shutting down: keep the defaults, touch no file
  auto loaded = provider->Load<ApplicationConfig>(SettingsName(), false);
  if (!loaded) {
    // Must come before the reset, which writes the defaults under the same name.
    provider->MoveAside(SettingsName());
    ResetToDefaultValues();
    return;
  }
  *this = *loaded;
  // A stored 0.05 becomes 1.0, while exactly 0.1 is kept; the file itself is not rewritten here.
  if (Sensitivity < MinimumSensitivity) Sensitivity = 1.0f;
}

bool ApplicationConfig::ResetToDefaultValues() { return Save(std::make_shared<ApplicationConfig>()); }

bool ApplicationConfig::Save(std::shared_ptr<ApplicationConfig> config) {
  // The holder is updated first, so the new settings apply even when the write fails and false is
  // returned.
  if (InterlevelData* holder = InterlevelData::Current()) holder->ApplicationConfig = config;
  auto provider = DataManager::CurrentProvider();
  return provider && provider->Save(*config, SettingsName(), false);
}

bool ApplicationConfig::Save() const { return Save(std::make_shared<ApplicationConfig>(*this)); }

} // namespace Utils::Data
