/*
 * Gives a marker's model its own starting health once the base conversion is done; a marker at 0
 * or below, or a model without a destructible view, is left as it was.
 */
#include "game/combat/DestructibleModelAuthoring.h"

#include "game/combat/DestructibleModel.h"
#include "game/views/DestructibleView.h"

#include "engine/assets/Reflect.h"

namespace Game::Core {

void DestructibleModelAuthoring::PostConvert(const std::shared_ptr<Models::ModelBase>& model) {
  ModelAuthoring::PostConvert(model);
  if (Health <= 0.0f) return;
  auto* destructible = dynamic_cast<Models::DestructibleModel*>(model.get());
  if (!destructible) return;
  auto* view = destructible->DestructibleView();
  if (!view) return;
  // Damage processing clamps to the view's maximum: with 100 left there and 250 here, a first hit
  // of 10 would leave 100, not 240.
  view->MaxHealth = Health;
  destructible->MaxHealth = Health;
  destructible->SetHealth(Health);
}

} // namespace Game::Core

QUIVER_TYPE(Game::Core::DestructibleModelAuthoring, "Game.Core.DestructibleModelAuthoring") {
  type.Base<Game::Core::ModelAuthoring>();
  type.Field("Health", &Game::Core::DestructibleModelAuthoring::Health);
}
