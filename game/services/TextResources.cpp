#include "game/services/TextResources.h"

#include "game/services/FileStorage.h"

#include <cstdlib>
#include <stdexcept>

namespace Utils::Data {

namespace {

std::filesystem::path DefaultAssetsDirectory() {
  if (const char* assets = std::getenv("QUIVER_ASSETS"); assets != nullptr && *assets != '\0') return assets;
#ifdef QUIVER_ASSETS_DIR
  return QUIVER_ASSETS_DIR;
#else
  return "assets";
#endif
}

std::filesystem::path& Directory() {
  static std::filesystem::path directory = DefaultAssetsDirectory();
  return directory;
}

} // namespace

std::string TextResources::Read(const std::string& name, std::string_view extension) {
  std::filesystem::path file = Directory() / name;
  file += std::string(extension);
  std::error_code error;
  if (!std::filesystem::is_regular_file(file, error)) {
    throw std::runtime_error("Text resource \"" + name + "\" not found");
  }
  return FileStorage::ReadAll(file);
}

const std::filesystem::path& TextResources::AssetsDirectory() { return Directory(); }

void TextResources::SetAssetsDirectory(std::filesystem::path directory) {
  Directory() = std::move(directory);
}

} // namespace Utils::Data
