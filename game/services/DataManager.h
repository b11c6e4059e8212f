#pragma once

// Holds the provider of the game's writable data files, the table of logical file names and the
// rule that places a file in the persistent, app-private data directory. A persistent singleton:
// created on first use, it lives for the whole run.

#include "game/core/Singleton.h"
#include "game/services/IDataProvider.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

namespace Utils::Data {

enum class FileType : std::int32_t {
  AppConfig = 0,
  Profile = 1,
  Localization = 2,
};

class DataManager : public Game::Core::Singleton<DataManager> {
public:
  static constexpr const char* QualifiedName = "Utils.Data.DataManager";

  DataManager();
  // A copy gets a provider of its own.
  DataManager(const DataManager& other);

  // Logical name of a data set ("AppConfig", "Profile", "Localization"); callers always look
  // names up here rather than repeating the text.
  static const std::string& FileName(FileType type);

  // The persistent data directory joined with `path`. File providers add the extension.
  static std::string GetPath(const std::string& path);

  // The engine's persistent data directory ($XDG_DATA_HOME/quiver, else ~/.local/share/quiver,
  // unless --data-dir names another); created on first use. An empty path restores the default.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& directory);

  // The living manager's provider of the writable files; none once the application is quitting.
  static std::shared_ptr<IDataProvider> CurrentProvider();

  // Provider of the writable files: a JsonDataProvider.
  std::shared_ptr<IDataProvider> Provider;

  // Provider of the packed string table; each call gives a new read-only provider.
  std::shared_ptr<IDataProvider> LocalizationProvider() const;
};

} // namespace Utils::Data
