#include "FuzzSupport.h"

#include "engine/assets/Resources.h"
#include "engine/core/Log.h"
#include "engine/core/Paths.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace Fuzz {

namespace {

std::string& DataDirectory() {
  static std::string directory;
  return directory;
}

void RemoveDataDirectory() {
  std::error_code ignored;
  if (!DataDirectory().empty()) std::filesystem::remove_all(DataDirectory(), ignored);
}

} // namespace

void SetUpOnce() {
  static bool done = false;
  if (done) return;
  done = true;

  Engine::Log::SetLevel("off");
  // The key settings come from the environment too; fuzzing uses the shipped key.
  ::unsetenv("QUIVER_PROFILE_KEY");
  ::unsetenv("QUIVER_PROFILE_IV");

  // In memory where the system has it: the targets that write files (the outbox syncs every
  // rewrite) run at the speed of their parsing, not of the disk.
  char memory[] = "/dev/shm/quiver-fuzz-XXXXXX";
  char disk[] = "/tmp/quiver-fuzz-XXXXXX";
  const char* made = ::mkdtemp(memory);
  if (made == nullptr) made = ::mkdtemp(disk);
  if (made == nullptr) Fail("no temporary data directory");
  DataDirectory() = made;
  Engine::Paths::SetPersistentDataPath(DataDirectory());
  std::atexit(RemoveDataDirectory);

  // Asset paths from the input are looked up under the shipped assets only; the resource loader
  // refuses ".." and absolute paths, so nothing outside that folder is ever opened.
  Engine::Resources::SetRoots({QUIVER_ASSETS_DIR});
}

void Fail(const char* what) {
  std::fprintf(stderr, "fuzz property broken: %s\n", what);
  std::abort();
}

} // namespace Fuzz
