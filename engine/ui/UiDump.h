#pragma once
// Writes the widget tree of every canvas as JSON, for tests and tools that find widgets by name
// and press them with scripted input: for each widget its object path, name, kind, rectangle in
// screen pixels (origin top-left), whether it is active, shown (every canvas above enabled) and
// interactable, and its text if it has one.
#include <string>

namespace Engine {

class UiDump {
public:
  static std::string ToJson();
  // False (and an error line) when the file cannot be written.
  static bool Write(const std::string& file);
};

} // namespace Engine
