#pragma once
// Every sound of the game by name: the clip type callers ask the audio manager for, the resource
// path its clip loads from and the mixer group it plays through. The table lives in
// ClipTypeTable.inc, which the build-time sound generator reads as well.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace Audio {

enum class ClipType : int {
#define QUIVER_CLIP(member, value, path, group) member = value,
#include "game/audio/ClipTypeTable.inc"
#undef QUIVER_CLIP
};

// Every member, `None` first, in numeric order.
std::span<const ClipType> AllClipTypes();

// The member's name as written in the enumeration ("BowDraw"); empty for a value outside it.
std::string_view ClipTypeName(ClipType type);

// Resource path of the member's clip ("Audio/BowDraw"); empty for `None` and for a value
// outside the enumeration.
std::string_view ClipTypePath(ClipType type);

// Mixer group the member plays through: "SFX" or "Music"; empty for `None` and unknown values.
std::string_view ClipTypeMixerGroup(ClipType type);

// The member with this exact name, if there is one (data files name clips by member).
std::optional<ClipType> ClipTypeFromName(std::string_view name);

} // namespace Audio
