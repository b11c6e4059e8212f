/*
 * Sets up the user's archer and keeps its arrows. Init takes health, damage multiplier and
 * material from the selected character, puts the standard arrow in the inventory and on the bow,
 * and then binds the arrow switcher and subscribes. After that a new CurrentArrow reaches the bow
 * and the message bus, and arrows announced on the bus come in through AddItem.
 */
#include "game/combat/PlayerModel.h"

#include "game/combat/ArrowSwitcherView.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/MessageBus.h"
#include "game/services/InterlevelData.h"
#include "game/views/IBow.h"
#include "game/views/PlayerView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Instantiate.h"

namespace Models {

namespace {
PlayerModel::CharacterSource& Source() {
  static PlayerModel::CharacterSource source;
  return source;
}

std::shared_ptr<Utils::Data::CharacterInfo> SelectedCharacter() {
  // A source that is set has the last word: when it returns null, the profile is not asked and
  // Init falls back to the default material.
  if (Source()) return Source()();
  auto* data = Utils::Data::InterlevelData::Current();
  if (!data || !data->Profile) return nullptr;
  return data->Profile->SelectedCharacter;
}
} // namespace

void PlayerModel::SetCharacterSource(CharacterSource source) { Source() = std::move(source); }

Views::PlayerView* PlayerModel::PlayerView() const { return dynamic_cast<Views::PlayerView*>(View()); }

void PlayerModel::Init(Views::ViewBase* view) {
  DestructibleModel::Init(view);
  if (auto character = SelectedCharacter()) {
    MaxHealth = static_cast<float>(character->MaxHealth);
    // Damage processing clamps health to the view's maximum, so the view needs the character's
    // value too. With 150 here and 100 left in the view, a hit of 10 would leave 100 instead of
    // 140.
    if (auto* dv = DestructibleView()) dv->MaxHealth = MaxHealth;
    SetHealth(MaxHealth);
    DamageMultiplier = character->DamageMultiplier;
    _materialName = character->Material;
  } else {
    _materialName = DefaultMaterial;
  }
  if (auto* pv = PlayerView()) pv->SetMaterial(_materialName);

  auto standard = std::make_shared<Items::Arrow>(StandardArrowName, 0, 0);
  AddItem(standard);
  CurrentArrow.Value(standard);

  auto self = std::static_pointer_cast<PlayerModel>(shared_from_this());
  if (auto* switcher = Engine::FindObjectOfType<Views::ArrowSwitcherView>()) switcher->Bind(self);

  std::weak_ptr<PlayerModel> weak = self;
  CurrentArrow
      .Subscribe([weak](const std::shared_ptr<Items::Arrow>& arrow) {
        auto me = weak.lock();
        if (!me) return;
        if (auto* pv = me->PlayerView())
          if (Views::IBow* bow = pv->Bow.Get()) bow->SetArrow(arrow);
        Game::Core::MessageBus::Publish(Game::Core::ArrowChangedEvent{});
      })
      .AddTo(_subscriptions);
  OnHealthChanged
      .Subscribe([weak](const float& health) {
        auto me = weak.lock();
        // Setting health to the maximum or above publishes nothing, so a full heal is silent.
        if (me && health < me->MaxHealth) Game::Core::MessageBus::Publish(Game::Core::HurtEvent{});
      })
      .AddTo(_subscriptions);
  Game::Core::MessageBus::OnEvent<Game::Core::AddArrowEvent>()
      .Subscribe([weak](const Game::Core::AddArrowEvent& e) {
        auto me = weak.lock();
        if (!me || e.Amount == 0) return;
        me->AddItem(std::make_shared<Items::Arrow>(e.Name, e.Amount, e.Priority));
      })
      .AddTo(_subscriptions);
}

// The base version is deliberately not called: the player is not destroyed, and only its running
// effects stop.
void PlayerModel::Destruct(const std::shared_ptr<Entity>&) { RemoveEffects(); }

void PlayerModel::AddItem(const std::shared_ptr<Items::Item>& item) {
  if (!item) return;
  std::weak_ptr<PlayerModel> weak = std::static_pointer_cast<PlayerModel>(shared_from_this());
  // Weak, because the model owns the item through Inventory and a strong reference back would keep
  // both alive.
  item->OnSpent = [weak](const std::shared_ptr<Items::Item>& spent) {
    if (auto me = weak.lock()) me->RemoveItem(spent);
  };
  for (const auto& entry : Inventory) {
    if (!entry->Equals(item.get())) continue;
    // An entry of 5 plus an item of 3 becomes 8; the passed object itself is not stored.
    entry->Amount.Value(entry->Amount.Value() + item->Amount.Value());
    return;
  }
  Inventory.Add(item);
}

void PlayerModel::RemoveItem(const std::shared_ptr<Items::Item>& item) { Inventory.Remove(item); }

std::shared_ptr<Items::Arrow> PlayerModel::FindArrow(const std::string& name) const {
  // An entry of that name that is not an arrow is passed over and the search goes on.
  for (const auto& entry : Inventory)
    if (entry->Name == name)
      if (auto arrow = std::dynamic_pointer_cast<Items::Arrow>(entry)) return arrow;
  return nullptr;
}

} // namespace Models

QUIVER_TYPE(Models::PlayerModel, "Models.PlayerModel") {
  type.Base<Models::DestructibleModel>();
  type.Creates<Models::ModelBase>();
}
