#pragma once

// The player's progress, stored DES-enciphered as "Profile.json": the highest open level, the best
// score of each won level, and the selected character.

#include "game/services/CharacterInfo.h"
#include "game/services/ItemData.h"
#include "game/services/Reflection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

namespace Utils::Data {

struct PlayerProfile {
  std::int32_t Level = 0;                           // highest open level = number of levels won in order
  std::map<std::int32_t, float> Scores;             // best score per won level, keys 0 .. Level - 1
  std::vector<ItemData> Items;                      // reserved, always empty
  std::shared_ptr<CharacterInfo> SelectedCharacter; // none: the default character

  // Fills Level, Scores and Items from the profile file (the selected character is deliberately
  // not restored); with no readable file, keeps a damaged one aside and starts a new profile.
  void Init();

  // Makes a new, empty profile the holder's and saves it.
  static void ResetToDefaultValues();

  // Saves the holder's current profile, which need not be this record.
  bool Save() const;

  static constexpr const char* TypeName = "PlayerProfile";
  static constexpr auto Fields() {
    using R = PlayerProfile;
    return std::make_tuple(Field("Level", &R::Level), Field("Scores", &R::Scores), Field("Items", &R::Items),
                           Field("SelectedCharacter", &R::SelectedCharacter));
  }
};

} // namespace Utils::Data
