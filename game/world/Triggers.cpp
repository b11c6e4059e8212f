/*
 * Translates physics contacts into messages on the bus, keeping no state between calls.
 * FallTrigger climbs from a touching hit zone to the view that owns it, while DodgeCounter climbs
 * from the touching object to an arrow view and filters by arrow kind.
 */
#include "game/world/Triggers.h"

#include "game/combat/events/CombatEvents.h"
#include "game/combat/items/Arrow.h"
#include "game/core/MessageBus.h"
#include "game/core/ViewBase.h"
#include "game/views/ArrowView.h"
#include "game/world/DestructibleElement.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace ViewHelpers {

void FallTrigger::OnTriggerStay(Engine::Collider* other) {
  if (!other) return;
  Engine::GameObject* object = other->GetGameObject();
  if (!object->GetComponent<DestructibleElement>()) return;
  auto* view = object->GetComponentInParent<Views::ViewBase>(true);
  if (!view) return;
  // Nothing here remembers earlier reports, so a subscriber must cope with repeats: a unit with
  // two hit zones inside is reported twice per step.
  Game::Core::FallTriggerEvent fall;
  fall.View = view;
  Game::Core::MessageBus::Publish(fall);
}

void DodgeCounter::OnTriggerEnter(Engine::Collider* other) {
  if (other) Check(other->GetGameObject());
}

// Sharing Check with the trigger callback makes the count work for solid and trigger colliders
// alike.
void DodgeCounter::OnCollisionEnter(const Engine::Collision& collision) {
  if (collision.Other) Check(collision.Other->GetGameObject());
}

void DodgeCounter::Check(Engine::GameObject* object) {
  auto* arrowView = object->GetComponentInParent<Views::ArrowView>(true);
  // A view may have no arrow bound, and its kind cannot be read then.
  if (!arrowView || !arrowView->Arrow) return;
  if (arrowView->Arrow->PoolableType != Game::Pooling::PoolableType::TrainingArrow) return;
  Game::Core::MessageBus::Publish(Game::Core::DodgeSuccessEvent{});
}

} // namespace ViewHelpers

QUIVER_TYPE(ViewHelpers::FallTrigger, "ViewHelpers.FallTrigger") { type.Base<Engine::Behaviour>(); }
QUIVER_TYPE(ViewHelpers::DodgeCounter, "ViewHelpers.DodgeCounter") { type.Base<Engine::Behaviour>(); }
