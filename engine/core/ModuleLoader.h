#pragma once
// The desktop's optional modules: shared libraries of our own (the video decoder, the HTTP client)
// that carry the heavy libraries they are built on, opened the first time they are needed so that
// a run without them does not load those libraries at its start. A module lies beside the
// executable (the build folder) or in ../lib/quiver (an installed game).
#include <string>

namespace Engine {

class ModuleLoader {
public:
  // Opens the module file (once: later calls give the first answer) and returns what its entry
  // function gives; null with the reasons in `failure` when it cannot be opened or lacks the entry.
  static const void* Open(const std::string& file, const char* entry, std::string& failure);
};

} // namespace Engine
