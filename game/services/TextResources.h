#pragma once

// Read-only text resources packed with the game (the string table, designer data tables), served
// by the engine's resource loader: "<name>" is found under the asset roots like any other asset.

#include <string>
#include <string_view>

namespace Utils::Data {

class TextResources {
public:
  // The text of resource `name`. When both "<name><preferredExtension>" and another kind of text
  // file exist, the preferred one wins (an XML reader never gets the JSON twin). Throws
  // std::runtime_error when there is no such resource.
  static std::string Read(const std::string& name, std::string_view preferredExtension);
};

} // namespace Utils::Data
