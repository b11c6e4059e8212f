#pragma once

// An advisory lock over the files of one data directory, shared by every game process that uses
// it: a save reads the stored file, merges and writes it back while holding the lock, so two games
// on one directory never overwrite each other's changes. It is an flock on "Quiver.lock" in the
// directory; within a process the lock is re-entrant and serialises the threads that take it.

#include <filesystem>
#include <string>

namespace Utils::Data {

class DataDirectoryLock {
public:
  static constexpr const char* FileName = "Quiver.lock";

  // Blocks until the lock over `directory` is held. When the lock file cannot be opened (a
  // read-only directory), goes on without it: the save that follows fails on its own and says so.
  explicit DataDirectoryLock(const std::filesystem::path& directory);
  // The lock over the persistent data directory.
  DataDirectoryLock();
  ~DataDirectoryLock();
  DataDirectoryLock(const DataDirectoryLock&) = delete;
  DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

  // Whether the other processes are shut out (false only when the lock file could not be opened).
  bool Held() const { return _held; }

private:
  bool _outermost = false;
  bool _held = false;
};

} // namespace Utils::Data
