#pragma once
// Where the player's files live: $XDG_DATA_HOME/quiver (or ~/.local/share/quiver), unless the
// command line names another directory.
#include <string>

namespace Engine {

class Paths {
public:
  // Created on first use.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(const std::string& path);
};

} // namespace Engine
