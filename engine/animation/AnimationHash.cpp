/*
 * Hashes a name to its CRC-32 one byte at a time, using a 256-entry table built at compile time.
 */
#include "engine/animation/AnimationHash.h"

#include <array>
#include <cstdint>

namespace Engine {

namespace {
constexpr std::array<uint32_t, 256> MakeTable() {
  std::array<uint32_t, 256> table{};
  for (uint32_t i = 0; i < 256; ++i) {
    uint32_t c = i;
    for (int k = 0; k < 8; ++k) c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    table[i] = c;
  }
  return table;
}
constexpr std::array<uint32_t, 256> Table = MakeTable();
} // namespace

// An empty name gives 0, as the two inversions cancel out.
int AnimationHash(std::string_view name) {
  uint32_t crc = 0xFFFFFFFFu;
  for (char ch : name) crc = Table[(crc ^ static_cast<unsigned char>(ch)) & 0xFFu] ^ (crc >> 8);
  return static_cast<int>(crc ^ 0xFFFFFFFFu);
}

} // namespace Engine
