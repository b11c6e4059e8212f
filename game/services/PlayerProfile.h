#pragma once

// The player's progress, stored DES-enciphered as "Profile.json": the highest open level, the best
// score of each won level, and the selected character.

#include "game/services/CharacterInfo.h"
#include "game/services/ItemData.h"
#include "game/services/Reflection.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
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

  // Saves the holder's current profile, which need not be this record. The stored progress is
  // merged, never lowered: another game's won levels and better scores stay.
  bool Save() const;

  // Mends stored values out of range: a negative level becomes 0, one past the last level
  // (`levelCount`, when known: above 0) becomes the last; scores of levels that do not exist are
  // dropped, a negative or non-finite score becomes 0. One text per mend. The game's level count
  // is the length of the scene list (resource "SceneInfos").
  std::vector<std::string> RepairValues(int levelCount);

  // The stored progress `stored` joined with `mine`: the higher open level, each level's better
  // score; the items and the selected character are `mine`'s where it changed them since `base`
  // (what this process last read or wrote), else the stored ones.
  static PlayerProfile MergeProgress(const PlayerProfile& stored, const PlayerProfile* base,
                                     const PlayerProfile& mine);

  // True for the run when the profile could not be read because its key file cannot be: the
  // stored profile is then kept as it is and nothing is saved over it.
  static bool IsLeftUntouched();

  static constexpr const char* TypeName = "PlayerProfile";
  static constexpr auto Fields() {
    using R = PlayerProfile;
    return std::make_tuple(Field("Level", &R::Level), Field("Scores", &R::Scores), Field("Items", &R::Items),
                           Field("SelectedCharacter", &R::SelectedCharacter));
  }
};

} // namespace Utils::Data
