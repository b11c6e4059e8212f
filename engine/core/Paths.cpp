/*
 * Works out where the game keeps its data and where its assets lie. The data path is the override
 * if one is set, else a folder chosen from the environment, and is created on request. Asset roots
 * come from an environment variable, then from folders located relative to the executable, then
 * from directories fixed at build time.
 */
#include "engine/core/Paths.h"

#include "engine/core/Log.h"

#include <cstdlib>
#include <filesystem>
#include <mutex>

namespace Engine {

namespace {
std::string& Override() {
  static std::string path;
  return path;
}

std::string DefaultPath() {
  // A variable that is set but empty counts as unset.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/quiver";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::string(home) + "/.local/share/quiver";
  return "quiver-data";
}
} // namespace

std::string Paths::PersistentDataPath() {
  std::string path = Override().empty() ? DefaultPath() : Override();
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Once per directory: every save asks for it, and one line says all there is to say.
  static std::mutex mutex; // asked from the analytics threads too
  static std::string reported;
  std::lock_guard lock(mutex);
  if (ec && reported != path) {
    reported = path;
    Log::Error("The data directory \"{}\" cannot be created: {}", path, ec.message());
  }
  // Returned even when the directory could not be created.
  return path;
}

void Paths::SetPersistentDataPath(const std::string& path) { Override() = path; }

std::string Paths::ExecutableDirectory() {
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : exe.parent_path().string();
}

std::vector<std::string> Paths::AssetRoots() {
  if (const char* env = std::getenv("QUIVER_ASSETS"); env && *env) return {env, QUIVER_GENERATED_ASSETS_DIR};
  const std::string exeDir = ExecutableDirectory();
  if (!exeDir.empty()) {
    const std::filesystem::path base(exeDir);
    // With the executable in /opt/game/bin, /opt/game/share/quiver/assets is tried first, then
    // /opt/game/bin/assets; a candidate counts only if it holds a scenes folder.
    for (const std::filesystem::path& candidate :
         {base / ".." / "share" / "quiver" / "assets", base / "assets"}) {
      std::error_code ec;
      // The installed folder holds the shipped and the generated assets together.
      if (std::filesystem::is_directory(candidate / "scenes", ec))
        return {std::filesystem::weakly_canonical(candidate, ec).string()};
    }
  }
  return {QUIVER_ASSETS_DIR, QUIVER_GENERATED_ASSETS_DIR};
}

} // namespace Engine
