/*
 * The clip table is included twice, each time with another meaning for QUIVER_CLIP, which gives
 * full rows and a bare list of types in the same order. Lookups by type index the rows through
 * Row; the lookup by name scans them.
 */
#include "game/audio/ClipType.h"

#include <array>

namespace Audio {
namespace {

struct ClipTypeRow {
  ClipType Type;
  std::string_view Name;
  std::string_view Path;
  std::string_view MixerGroup;
};

constexpr std::array kRows = {
#define QUIVER_CLIP(member, value, path, group) ClipTypeRow{ClipType::member, #member, path, group},
#include "game/audio/ClipTypeTable.inc"
#undef QUIVER_CLIP
};

// Kept apart from the rows because AllClipTypes hands out a span, which needs the types side by
// side in memory.
constexpr std::array kTypes = {
#define QUIVER_CLIP(member, value, path, group) ClipType::member,
#include "game/audio/ClipTypeTable.inc"
#undef QUIVER_CLIP
};

// Lookups index the rows by value, which holds because the numbers run 0, 1, 2, ... in order.
constexpr bool RowsAreDense() {
  // Values 0, 1, 3 would fail at i = 2 and stop the build, before Row could return a neighbour's
  // data.
  for (std::size_t i = 0; i < kRows.size(); ++i)
    if (static_cast<std::size_t>(kRows[i].Type) != i) return false;
  return true;
}
static_assert(RowsAreDense(), "ClipTypeTable.inc must list the values 0, 1, 2, ... in order");

const ClipTypeRow* Row(ClipType type) {
  const auto index = static_cast<std::size_t>(type);
  return index < kRows.size() ? &kRows[index] : nullptr;
}

} // namespace

std::span<const ClipType> AllClipTypes() { return kTypes; }

std::string_view ClipTypeName(ClipType type) {
  const ClipTypeRow* row = Row(type);
  return row ? row->Name : std::string_view{};
}

std::string_view ClipTypePath(ClipType type) {
  const ClipTypeRow* row = Row(type);
  return row ? row->Path : std::string_view{};
}

std::string_view ClipTypeMixerGroup(ClipType type) {
  const ClipTypeRow* row = Row(type);
  return row ? row->MixerGroup : std::string_view{};
}

std::optional<ClipType> ClipTypeFromName(std::string_view name) {
  for (const ClipTypeRow& row : kRows)
    if (row.Name == name) return row.Type;
  return std::nullopt;
}

} // namespace Audio
