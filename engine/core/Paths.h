#pragma once
// Where the player's files live: $XDG_DATA_HOME/quiver (or ~/.local/share/quiver), unless the
// command line names another directory.
#include <string>
#include <vector>

namespace Engine {

class Paths {
public:
  // Created on first use.
  static std::string PersistentDataPath();
  static void SetPersistentDataPath(const std::string& path);

  // The folder of the running executable; empty when the system cannot say.
  static std::string ExecutableDirectory();
  // Where the game's assets are, in the order they are searched: $QUIVER_ASSETS when set; else
  // an installed layout beside the executable (EXE/../share/quiver/assets, or EXE/assets for a
  // copied folder) when it holds scenes; else the source tree's assets and the build's generated
  // ones, for developer builds.
  static std::vector<std::string> AssetRoots();
};

} // namespace Engine
