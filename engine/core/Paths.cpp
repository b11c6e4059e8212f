#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>

namespace Engine {

namespace {
std::string& Override() {
  static std::string path;
  return path;
}

std::string DefaultPath() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quiver";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/quiver";
  return "quiver-data";
}
} // namespace

std::string Paths::PersistentDataPath() {
  std::string path = Override().empty() ? DefaultPath() : Override();
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  if (ec) Log::Error("The data directory \"{}\" cannot be created: {}", path, ec.message());
  return path;
}

void Paths::SetPersistentDataPath(const std::string& path) { Override() = path; }

} // namespace Engine
