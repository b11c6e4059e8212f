#include "game/services/DataReports.h"

#include "game/services/DataManager.h"
#include "game/services/InterlevelData.h"

namespace Utils::Data {

namespace {

// The record as stored in its file, or the holder's record when the file cannot be read back.
template <class T> std::string Stored(FileType type, bool decrypt, const T& inMemory) {
  auto stored = DataManager::Instance().Provider->Load<T>(DataManager::FileName(type), decrypt);
  return ToJson(stored ? *stored : inMemory).dump(2);
}

} // namespace

std::string DataReports::Settings() {
  InterlevelData holder;
  return Stored(FileType::AppConfig, false, *holder.ApplicationConfig);
}

std::string DataReports::Profile() {
  InterlevelData holder;
  return Stored(FileType::Profile, true, *holder.Profile);
}

} // namespace Utils::Data
