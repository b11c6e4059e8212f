#pragma once

// Holds the provider of the game's writable data files, the table of logical file names and the
// rule that places a file in the persistent, app-private data directory.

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

class DataManager {
public:
  DataManager();

  // The run-long instance. Stand-in until the managers derive from the game's Singleton.
  static DataManager& Instance();

  // Logical name of a data set ("AppConfig", "Profile", "Localization"); callers always look
  // names up here rather than repeating the text.
  static const std::string& FileName(FileType type);

  // The persistent data directory joined with `path`. File providers add the extension.
  static std::string GetPath(const std::string& path);

  // The engine's persistent data directory ($XDG_DATA_HOME/quiver, else ~/.local/share/quiver,
  // unless --data-dir names another); created on first use. An empty path restores the default.
  static std::filesystem::path PersistentDataPath();
  static void SetPersistentDataPath(const std::filesystem::path& directory);

  // Provider of the writable files: a JsonDataProvider.
  std::shared_ptr<IDataProvider> Provider;

  // Provider of the packed string table; each call gives a new read-only provider.
  std::shared_ptr<IDataProvider> LocalizationProvider() const;
};

} // namespace Utils::Data
