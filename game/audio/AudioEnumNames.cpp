// Level data names clip types and clip groups by their member names ("BowDraw", "Pain").
#include "game/audio/ClipGroup.h"
#include "game/audio/ClipType.h"

#include "engine/assets/JsonRead.h"

#include <string>
#include <utility>
#include <vector>

namespace {

// The constant exists for its initialiser: running the lambda at static initialisation registers
// both enums without an explicit call.
const bool s_registered = [] {
  std::vector<std::pair<std::string, Audio::ClipType>> types;
  for (Audio::ClipType type : Audio::AllClipTypes()) types.emplace_back(Audio::ClipTypeName(type), type);
  Engine::RegisterEnum<Audio::ClipType>("Audio.ClipType", std::move(types));

  std::vector<std::pair<std::string, Audio::ClipGroup>> groups;
  // Groups are counted up from 0 until a value has no name, so they must be numbered without gaps:
  // one nameless value would cut off those after it.
  for (int i = 0;; ++i) {
    const auto group = static_cast<Audio::ClipGroup>(i);
    const std::string_view name = Audio::ClipGroupName(group);
    if (name.empty()) break;
    groups.emplace_back(name, group);
  }
  Engine::RegisterEnum<Audio::ClipGroup>("Audio.ClipGroup", std::move(groups));
  return true;
}();

} // namespace
