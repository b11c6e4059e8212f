#pragma once
// The archer the user controls: one per level. Its maximum health and damage multiplier come from
// the selected character; it carries the arrow inventory and the arrow on the bow, and every
// damaging hit on it publishes a HurtEvent. At zero health it stays where it is: the level's fail
// conditions watch its health and a revive heals it.
#include "game/combat/DestructibleModel.h"
#include "game/combat/items/Arrow.h"
#include "game/combat/items/Item.h"

#include "engine/rx/ReactiveCollection.h"
#include "engine/rx/ReactiveProperty.h"

#include <functional>
#include <string>

namespace Utils::Data {
struct CharacterInfo;
}
namespace Views {
class PlayerView;
}

namespace Models {

class PlayerModel : public DestructibleModel {
public:
  static constexpr const char* DefaultMaterial = "DefaultCharacter";
  static constexpr const char* StandardArrowName = "StandartArrow";

  const PlayerModel* AsPlayer() const override { return this; }

  // The player's arrows, in order of addition.
  Engine::ReactiveCollection<std::shared_ptr<Items::Item>> Inventory;
  // The arrow on the bow; set by the arrow switcher.
  Engine::ReactiveProperty<std::shared_ptr<Items::Arrow>> CurrentArrow;

  // Adds to an equal entry's amount, or appends the item; a spent item leaves by itself.
  void AddItem(const std::shared_ptr<Items::Item>& item);
  void RemoveItem(const std::shared_ptr<Items::Item>& item);
  // The inventory entry that is an arrow of that name, or none.
  std::shared_ptr<Items::Arrow> FindArrow(const std::string& name) const;

  void Init(Views::ViewBase* view) override;
  void Destruct(const std::shared_ptr<Entity>& owner) override;

  Views::PlayerView* PlayerView() const;
  // The material the player's body wears ("DefaultCharacter" without a selected character).
  const std::string& MaterialName() const { return _materialName; }

  // Where the selected character comes from; by default the player profile. Tests and tools may
  // set another source (none restores the profile).
  using CharacterSource = std::function<std::shared_ptr<Utils::Data::CharacterInfo>()>;
  static void SetCharacterSource(CharacterSource source);

private:
  std::string _materialName = DefaultMaterial;
};

} // namespace Models
