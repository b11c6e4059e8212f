#pragma once

// Saving a record that more than one game may hold: under the data directory's lock, the save
// reads what the file holds now, lets the caller merge its own record into that, and writes the
// result, so that a change another game saved meanwhile is not overwritten with stale data.
// Also keeps, per file, what this process last read or wrote: the caller's merge tells its own
// changes from the values it merely loaded.

#include "game/services/DataDirectoryLock.h"
#include "game/services/IDataProvider.h"

#include <functional>
#include <optional>
#include <string>

namespace Utils::Data {

// What this process last read from or wrote to one stored file, or nothing (not read yet, or
// another data directory since).
template <class T> class LastStored {
public:
  const T* For(const std::string& file) const { return _record && _file == file ? &*_record : nullptr; }
  void Set(const std::string& file, const T& record) {
    _file = file;
    _record = record;
  }
  void Reset() { _record.reset(); }

private:
  std::string _file;
  std::optional<T> _record;
};

// Writes merge(stored) under `path`, where `stored` is the record the file holds now; `mine`
// alone when there is no readable file (a damaged one is kept aside first). Holds the lock for
// the read and the write.
template <Reflected T>
bool SaveMerged(IDataProvider& provider, const std::string& path, bool encipher, const T& mine,
                const std::function<T(const T& stored)>& merge) {
  DataDirectoryLock lock;
  if (!provider.Exists(path)) return provider.Save(mine, path, encipher);
  std::optional<T> stored = provider.Load<T>(path, encipher);
  if (!stored) {
    provider.MoveAside(path);
    return provider.Save(mine, path, encipher);
  }
  return provider.Save(merge(*stored), path, encipher);
}

} // namespace Utils::Data
