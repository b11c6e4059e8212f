#include "game/world/DestructibleElement.h"

#include "game/combat/items/Arrow.h"
#include "game/effects/BurnEffect.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace ViewHelpers {

using Game::Pooling::PoolableType;

BlastNote& BlastNote::Last() {
  static BlastNote note;
  return note;
}

const DamageMaskItem* DestructibleElement::FindEntry(PoolableType arrow) const {
  for (const auto& item : DamageMaskItems)
    if (item.Arrow == arrow) return &item;
  return nullptr;
}

void DestructibleElement::TakeDamage(const Engine::Vector3& position, const Items::Arrow* arrow,
                                     const std::shared_ptr<Models::Entity>& owner) {
  if (!arrow) return;
  const DamageMaskItem* item = FindEntry(arrow->PoolableType);
  if (!item) return;
  OnDamage.OnNext(DamageReport{static_cast<float>(item->Damage), position, owner, ScoreMultiplier});
  if (arrow->PoolableType == PoolableType::FireArrow) {
    auto burn = std::make_shared<Game::Effects::BurnEffect>(Game::Effects::BurnEffect::FireArrowDamage,
                                                            Game::Effects::BurnEffect::FireArrowScoreMult,
                                                            Game::Effects::BurnEffect::FireArrowDuration);
    OnAddEffect.OnNext(EffectReport{std::move(burn), owner});
  }
}

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::DamageMaskItem, "ViewHelpers.DamageMaskItem") {
  type.Field("Arrow", &ViewHelpers::DamageMaskItem::Arrow);
  type.Field("Damage", &ViewHelpers::DamageMaskItem::Damage);
}
QUIVER_TYPE(ViewHelpers::DestructibleElement, "ViewHelpers.DestructibleElement") {
  type.Base<Engine::Behaviour>();
  type.Field("DamageMaskItems", &ViewHelpers::DestructibleElement::DamageMaskItems);
  type.Field("ScoreMultiplier", &ViewHelpers::DestructibleElement::ScoreMultiplier);
}
QUIVER_TYPE(ViewHelpers::FollowDestructibleElement, "ViewHelpers.FollowDestructibleElement") {
  type.Base<ViewHelpers::DestructibleElement>();
}
