/*
 * Constant tables tie each group to its name and its clips; lookups by group index them through
 * Row, while the lookup by name scans them. They last for the whole run, so callers may keep the
 * spans and views they get.
 */
#include "game/audio/ClipGroup.h"

#include <array>

namespace Audio {
namespace {

using enum ClipType;

constexpr std::array kDeath = {Death1, Death2, Death3, Death4, Death5, Death6, Death7, Death8, Death9};
constexpr std::array kArrowWhoosh = {ArrowWhoosh1, ArrowWhoosh2, ArrowWhoosh3,
                                     ArrowWhoosh4, ArrowWhoosh5, ArrowWhoosh6};
constexpr std::array kPain = {Pain1, Pain2, Pain3, Pain4, Pain5};
constexpr std::array kMetalHit = {MetalHit1, MetalHit2, MetalHit3, MetalHit4, MetalHit5, MetalHit6};
constexpr std::array kFleshHit = {FleshHit1, FleshHit2, FleshHit3, FleshHit4, FleshHit5, FleshHit6};

struct GroupRow {
  ClipGroup Group;
  std::string_view Name;
  std::span<const ClipType> Members;
};

// Row takes the group's number as an index, so the rows must follow the enumeration's order: Pain
// is 3 and has to be the fourth row.
constexpr std::array kGroups = {
    GroupRow{ClipGroup::None, "None", {}},
    GroupRow{ClipGroup::Death, "Death", kDeath},
    GroupRow{ClipGroup::ArrowWhoosh, "ArrowWhoosh", kArrowWhoosh},
    GroupRow{ClipGroup::Pain, "Pain", kPain},
    GroupRow{ClipGroup::MetalHit, "MetalHit", kMetalHit},
    GroupRow{ClipGroup::FleshHit, "FleshHit", kFleshHit},
};

// A negative number becomes a huge index in the unsigned cast, so the single upper bound turns it
// away too.
const GroupRow* Row(ClipGroup group) {
  const auto index = static_cast<std::size_t>(group);
  return index < kGroups.size() ? &kGroups[index] : nullptr;
}

} // namespace

std::span<const ClipType> ClipGroupMembers(ClipGroup group) {
  const GroupRow* row = Row(group);
  return row ? row->Members : std::span<const ClipType>{};
}

std::string_view ClipGroupName(ClipGroup group) {
  const GroupRow* row = Row(group);
  return row ? row->Name : std::string_view{};
}

std::optional<ClipGroup> ClipGroupFromName(std::string_view name) {
  for (const GroupRow& row : kGroups)
    if (row.Name == name) return row.Group;
  return std::nullopt;
}

} // namespace Audio
