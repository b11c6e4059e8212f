#pragma once
// Mistakes in a level's data (a step that names nothing, an unknown pool kind, a map piece the map
// lacks): each is one error line in the log and is counted, so that a headless run whose level
// logged one ends with a failing exit code after its summary and CI and designers see it.
#include "engine/core/Log.h"

#include <cstdint>
#include <string>

namespace Game::Core {

class LevelDataErrors {
public:
  // The summary counter ("level_data_errors=") that counts them.
  static constexpr const char* CounterName = "level_data_errors";

  template <class... Args> static void Report(fmt::format_string<Args...> format, Args&&... args) {
    Report(fmt::format(format, std::forward<Args>(args)...));
  }
  static void Report(const std::string& text);
  // How many have been reported in this run, with the errors of the scene and template readers.
  static int64_t Count();
};

} // namespace Game::Core
