#include "engine/input/KeyCode.h"

#include "engine/assets/JsonRead.h"

#include <array>

namespace Engine {

namespace {
constexpr std::array<const char*, KeyCodeCount> kNames{
#define QUIVER_KEYCODE_NAME(name) #name,
    QUIVER_KEYCODES(QUIVER_KEYCODE_NAME)
#undef QUIVER_KEYCODE_NAME
};

// Level data and settings may name keys, so the names are registered like any enumeration.
const bool s_registered = [] {
  std::vector<std::pair<std::string, KeyCode>> values;
  for (int i = 0; i < KeyCodeCount; ++i) values.emplace_back(kNames[i], static_cast<KeyCode>(i));
  RegisterEnum<KeyCode>("Engine.KeyCode", std::move(values));
  return true;
}();
} // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  for (int i = 0; i < KeyCodeCount; ++i)
    if (name == kNames[i]) return static_cast<KeyCode>(i);
  return std::nullopt;
}

const char* KeyCodeName(KeyCode key) {
  const int i = static_cast<int>(key);
  return i >= 0 && i < KeyCodeCount ? kNames[i] : "None";
}

} // namespace Engine
