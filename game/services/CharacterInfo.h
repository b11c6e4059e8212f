#pragma once

#include "game/services/Reflection.h"

#include <cstdint>
#include <string>

namespace Utils::Data {

// A playable character: the player's health and damage factor with it and the look it wears.
// Stored in the profile as the selected character.
struct CharacterInfo {
  std::string ID;
  std::int32_t MaxHealth = 0;
  float DamageMultiplier = 0.0f;
  std::string Material;

  bool operator==(const CharacterInfo&) const = default;

  static constexpr const char* TypeName = "CharacterInfo";
  static constexpr auto Fields() {
    using R = CharacterInfo;
    return std::make_tuple(Field("ID", &R::ID), Field("MaxHealth", &R::MaxHealth),
                           Field("DamageMultiplier", &R::DamageMultiplier), Field("Material", &R::Material));
  }
};

} // namespace Utils::Data
