#pragma once
// Sets of interchangeable sounds: a request by group plays one member chosen at random, so that
// repeated hits, deaths and whooshes do not all sound the same.
#include "game/audio/ClipType.h"

#include <optional>
#include <span>
#include <string_view>

namespace Audio {

enum class ClipGroup : int {
  None = 0,
  Death = 1,
  ArrowWhoosh = 2,
  Pain = 3,
  MetalHit = 4,
  FleshHit = 5,
};

// The group's clip types in list order; empty for `None` and values outside the enumeration.
std::span<const ClipType> ClipGroupMembers(ClipGroup group);

// The member's name as written in the enumeration; empty for a value outside it.
std::string_view ClipGroupName(ClipGroup group);
std::optional<ClipGroup> ClipGroupFromName(std::string_view name);

} // namespace Audio
