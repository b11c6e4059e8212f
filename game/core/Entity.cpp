/*
 * Gives every entity a random textual identity at construction and registers the type by name. The
 * ID is already set when a derived class's constructor body runs.
 */
#include "game/core/Entity.h"

#include "engine/assets/Reflect.h"

#include <array>
#include <cstdint>
#include <random>

namespace Models {

Entity::Entity() : ID(NewId()) {}

std::string Entity::NewId() {
  // Identities are drawn apart from the game's seeded generator, so they never shift its draws.
  thread_local std::mt19937_64 engine = [] {
    // Runs once per thread, so later calls only advance that thread's own engine and need no lock.
    std::random_device device;
    std::seed_seq seed{device(), device(), device(), device()};
    return std::mt19937_64(seed);
  }();
  std::array<std::uint8_t, 16> bytes;
  for (size_t i = 0; i < bytes.size(); i += 8) {
    // Two 64-bit draws fill the 16 bytes, lowest byte of each word first.
    std::uint64_t word = engine();
    for (size_t j = 0; j < 8; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
  static constexpr char digits[] = "0123456789abcdef";
  std::string id;
  id.reserve(36);
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id.push_back('-');
    id.push_back(digits[bytes[i] >> 4]);
    id.push_back(digits[bytes[i] & 0x0F]);
  }
  return id;
}

} // namespace Models

QUIVER_TYPE(Models::Entity, "Models.Entity") {}
