#include "game/services/PlayerProfile.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

namespace Utils::Data {

namespace {
const std::string& ProfileName() { return DataManager::FileName(FileType::Profile); }
} // namespace

void PlayerProfile::Init() {
  IDataProvider& provider = *DataManager::Instance().Provider;
  auto loaded = provider.Load<PlayerProfile>(ProfileName(), true);
  if (!loaded) {
    // Keep the unreadable file so the progress in it can still be recovered by hand.
    provider.MoveAside(ProfileName());
    ResetToDefaultValues();
    return;
  }
  Level = loaded->Level;
  Scores = std::move(loaded->Scores);
  Items = std::move(loaded->Items);
  // Every run starts with the default character until the player selects one again.
}

void PlayerProfile::ResetToDefaultValues() {
  InterlevelData::Instance().Profile = std::make_shared<PlayerProfile>();
  InterlevelData::Instance().Profile->Save();
}

bool PlayerProfile::Save() const {
  const auto& current = InterlevelData::Instance().Profile;
  if (!current) return false;
  return DataManager::Instance().Provider->Save(*current, ProfileName(), true);
}

} // namespace Utils::Data
