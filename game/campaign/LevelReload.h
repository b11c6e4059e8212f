#pragma once
// F5 while playing reloads the current level from its file, so a designer can edit the JSON and
// look again. The file is checked first (as `--validate` checks it): an edit that does not parse
// or that the check faults keeps the running level and logs each fault.
#include <string>

namespace Game::Campaign {

class LevelReload {
public:
  // Reloads the active scene from disk; false (with the faults in the log) when the file is broken,
  // and the running scene then stays. Without an active scene, or one without a file, false.
  static bool Reload();
};

} // namespace Game::Campaign
