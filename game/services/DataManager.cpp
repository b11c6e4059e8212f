/*
 * Maps logical data set names to paths and hands out the providers that read and write them.
 * CurrentProvider goes through the singleton, while the file names and the directory are static
 * and work without an instance.
 */
#include "game/services/DataManager.h"

#include "game/services/JsonDataProvider.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Paths.h"

#include <map>

namespace Utils::Data {

DataManager::DataManager() : Provider(std::make_shared<JsonDataProvider>()) {}

// Copying the shared_ptr would leave both managers with one provider, so a new one is made.
DataManager::DataManager(const DataManager& other)
    : Singleton<DataManager>(other), Provider(std::make_shared<JsonDataProvider>()) {}

const std::string& DataManager::FileName(FileType type) {
  static const std::map<FileType, std::string> names{
      {FileType::AppConfig, "AppConfig"},
      {FileType::Localization, "Localization"},
      {FileType::Profile, "Profile"},
  };
  // Static, because the function returns a reference that must outlive the call; an unlisted type
  // gets this empty name.
  static const std::string unknown;
  auto found = names.find(type);
  return found != names.end() ? found->second : unknown;
}

std::string DataManager::GetPath(const std::string& path) { return (PersistentDataPath() / path).string(); }

std::filesystem::path DataManager::PersistentDataPath() { return Engine::Paths::PersistentDataPath(); }

void DataManager::SetPersistentDataPath(const std::filesystem::path& directory) {
  Engine::Paths::SetPersistentDataPath(directory.string());
}

std::shared_ptr<IDataProvider> DataManager::CurrentProvider() {
  // Instance() can give null, so callers must be ready for an empty pointer.
  DataManager* manager = Instance();
  return manager != nullptr ? manager->Provider : nullptr;
}

std::shared_ptr<IDataProvider> DataManager::LocalizationProvider() const {
  return std::make_shared<InternalJsonDataProvider>();
}

} // namespace Utils::Data

QUIVER_TYPE(Utils::Data::DataManager, "Utils.Data.DataManager") { type.Base<Engine::Behaviour>(); }
