#include "game/services/PlayerProfile.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

namespace Utils::Data {

namespace {
const std::string& ProfileName() { return DataManager::FileName(FileType::Profile); }
} // namespace

void PlayerProfile::Init() {
  auto provider = DataManager::CurrentProvider();
  if (!provider) return; // shutting down: keep the empty profile, touch no file
  auto loaded = provider->Load<PlayerProfile>(ProfileName(), true);
  if (!loaded) {
    // Keep the unreadable file so the progress in it can still be recovered by hand.
    provider->MoveAside(ProfileName());
    ResetToDefaultValues();
    return;
  }
  Level = loaded->Level;
  Scores = std::move(loaded->Scores);
  Items = std::move(loaded->Items);
  // Every run starts with the default character until the player selects one again.
}

void PlayerProfile::ResetToDefaultValues() {
  InterlevelData* holder = InterlevelData::Current();
  if (holder == nullptr) return;
  holder->Profile = std::make_shared<PlayerProfile>();
  holder->Profile->Save();
}

bool PlayerProfile::Save() const {
  InterlevelData* holder = InterlevelData::Current();
  auto provider = DataManager::CurrentProvider();
  if (holder == nullptr || !holder->Profile || !provider) return false;
  return provider->Save(*holder->Profile, ProfileName(), true);
}

} // namespace Utils::Data
