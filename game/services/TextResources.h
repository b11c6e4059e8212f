#pragma once

// Read-only text resources packed with the game (the string table, designer data tables).
// Until the engine's resource loader serves them, they are the files "<assets>/<name><extension>"
// under the assets directory: $QUIVER_ASSETS if set, else the build's assets folder.

#include <filesystem>
#include <string>
#include <string_view>

namespace Utils::Data {

class TextResources {
public:
  // The text of resource `name`; throws std::runtime_error when there is none.
  static std::string Read(const std::string& name, std::string_view extension);

  static const std::filesystem::path& AssetsDirectory();
  static void SetAssetsDirectory(std::filesystem::path directory);
};

} // namespace Utils::Data
