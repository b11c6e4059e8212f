/*
 * Registers the combat events with the type registry, so that GameEventFactory can build them from
 * dotted names and fill their fields from text. Creates lets the registry hand out a new object as
 * a GameEvent, and Field ties a text name to a member. Level data is matched against these
 * strings, so changing one breaks the data that uses it, while renaming a C++ member does not.
 */
#include "game/combat/events/CombatEvents.h"

#include "engine/assets/Reflect.h"

using namespace Game::Core;

QUIVER_TYPE(TakeDamageEvent, "Game.Core.TakeDamageEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  // Views and Owner are not registered, so SetProperty answers UnknownProperty for them and they
  // stay empty.
  type.Field("Damage", &TakeDamageEvent::Damage);
  type.Field("ScoreMultiplier", &TakeDamageEvent::ScoreMultiplier);
}
// View is not registered, so an event made by name alone carries a null View.
QUIVER_TYPE(FallTriggerEvent, "Game.Core.FallTriggerEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
}
QUIVER_TYPE(HurtEvent, "Game.Core.HurtEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
}
QUIVER_TYPE(AddScoreEvent, "Game.Core.AddScoreEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  // Owner is not registered; an event built from data belongs to nobody.
  type.Field("Score", &AddScoreEvent::Score);
}
QUIVER_TYPE(AddArrowEvent, "Game.Core.AddArrowEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  type.Field("Name", &AddArrowEvent::Name);
  type.Field("Amount", &AddArrowEvent::Amount);
  type.Field("Priority", &AddArrowEvent::Priority);
}
QUIVER_TYPE(ArrowChangedEvent, "Game.Core.ArrowChangedEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
}
QUIVER_TYPE(LockArrowSwitchEvent, "Game.Core.LockArrowSwitchEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  type.Field("Lock", &LockArrowSwitchEvent::Lock);
}
QUIVER_TYPE(ArrowHitEvent, "Game.Core.ArrowHitEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  type.Field("ArrowType", &ArrowHitEvent::ArrowType);
  type.Field("IsHit", &ArrowHitEvent::IsHit);
  type.Field("IsHeadshot", &ArrowHitEvent::IsHeadshot);
}
QUIVER_TYPE(ArrowUsedEvent, "Game.Core.ArrowUsedEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  type.Field("ArrowType", &ArrowUsedEvent::ArrowType);
}
QUIVER_TYPE(DodgeEvent, "Game.Core.DodgeEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
}
QUIVER_TYPE(DodgeSuccessEvent, "Game.Core.DodgeSuccessEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
}
QUIVER_TYPE(TransitionEvent, "Game.Core.TransitionEvent") {
  type.Base<GameEvent>();
  type.Creates<GameEvent>();
  type.Field("TransitionHelperID", &TransitionEvent::TransitionHelperID);
}
