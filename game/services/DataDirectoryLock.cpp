#include "game/services/DataDirectoryLock.h"

#include "engine/core/Paths.h"

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/file.h>
#include <unistd.h>

namespace Utils::Data {

namespace {

// flock belongs to an open file: two descriptors of one process would shut each other out, so a
// process takes it once and its threads queue on a mutex instead.
std::recursive_mutex& ProcessMutex() {
  static std::recursive_mutex mutex;
  return mutex;
}

thread_local int t_depth = 0;
thread_local int t_fd = -1;

} // namespace

DataDirectoryLock::DataDirectoryLock() : DataDirectoryLock(Engine::Paths::PersistentDataPath()) {}

DataDirectoryLock::DataDirectoryLock(const std::filesystem::path& directory) {
  ProcessMutex().lock();
  if (t_depth++ > 0) {
    _held = t_fd >= 0;
    return;
  }
  _outermost = true;
  std::error_code ignored;
  std::filesystem::create_directories(directory, ignored);
  const std::filesystem::path file = directory / FileName;
  t_fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  if (t_fd < 0) return;
  while (::flock(t_fd, LOCK_EX) != 0) {
    if (errno != EINTR) {
      ::close(t_fd);
      t_fd = -1;
      return;
    }
  }
  _held = true;
}

DataDirectoryLock::~DataDirectoryLock() {
  if (--t_depth == 0 && _outermost && t_fd >= 0) {
    ::flock(t_fd, LOCK_UN);
    ::close(t_fd);
    t_fd = -1;
  }
  ProcessMutex().unlock();
}

} // namespace Utils::Data
