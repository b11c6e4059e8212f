/*
 * Loads a shared module with dlopen from the first place that yields an API pointer, and remembers
 * the outcome, good or bad, per file name. One lock covers both lookup and loading, so concurrent
 * callers do not load the same module twice.
 */
#include "engine/core/ModuleLoader.h"

#include "engine/core/Paths.h"

#include <dlfcn.h>

#include <filesystem>
#include <map>
#include <mutex>

namespace Engine {

namespace {
struct Opened {
  const void* Api = nullptr;
  std::string Failure;
};
} // namespace

const void* ModuleLoader::Open(const std::string& file, const char* entry, std::string& failure) {
  static std::mutex mutex; // asked from worker threads too
  static std::map<std::string, Opened> opened;
  std::lock_guard lock(mutex);
  if (auto it = opened.find(file); it != opened.end()) {
    failure = it->second.Failure;
    return it->second.Api;
  }
  Opened& result = opened[file];
  const std::filesystem::path exe(Paths::ExecutableDirectory());
  std::string reasons;
  const auto note = [&](const std::string& why) { reasons += (reasons.empty() ? "" : "; ") + why; };
  for (const std::filesystem::path& path :
       {exe / file, exe / ".." / "lib" / "quiver" / file, std::filesystem::path(file)}) {
    void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
      if (const char* why = dlerror()) note(why);
      continue;
    }
    using Entry = const void* (*)();
    if (const auto function = reinterpret_cast<Entry>(dlsym(handle, entry))) {
      result.Api = function();
      // The handle stays open on success, since closing it could unmap the module the pointer
      // refers to. An entry that returns null counts as a miss, and the next path is tried.
      if (result.Api) return result.Api;
    }
    note(path.string() + " has no " + entry);
    dlclose(handle);
  }
  result.Failure = file + " cannot be opened: " + reasons;
  failure = result.Failure;
  return nullptr;
}

} // namespace Engine
