#pragma once
// The bus events of combat: damage, falls, hurts, score, the arrow inventory and the arrow
// statistics. Level data publishes them by their dotted names ("Game.Core.AddArrowEvent") and sets
// their plain properties (numbers, flags, texts) by name; the properties that name views or models
// are set only by code.
#include "game/core/GameEvent.h"

#include <memory>
#include <string>
#include <vector>

namespace Models {
class Entity;
}
namespace Views {
class ViewBase;
}

namespace Game::Core {

// An explosion (or any area blow): every destructible model whose view is listed and whose side
// differs from the owner's is hit for Damage with ScoreMultiplier.
class TakeDamageEvent : public GameEvent {
public:
  float Damage = 0.0f;
  std::vector<Views::ViewBase*> Views;
  std::shared_ptr<Models::Entity> Owner;
  int ScoreMultiplier = 1;
};

// A unit's hit zone is inside a fall zone; the soldier bound to View falls and dies.
class FallTriggerEvent : public GameEvent {
public:
  Views::ViewBase* View = nullptr;
};

// The player lost health (the fatal hit included).
class HurtEvent : public GameEvent {};

// Damage to an enemy earned Score for Owner (none: nobody's).
class AddScoreEvent : public GameEvent {
public:
  float Score = 0.0f;
  std::shared_ptr<Models::Entity> Owner;
};

// Gives the player Amount arrows of the type Name at the switcher priority Priority.
class AddArrowEvent : public GameEvent {
public:
  std::string Name;
  int Amount = 0;
  int Priority = 0;
};

// The player's current arrow has been set (also when the level starts).
class ArrowChangedEvent : public GameEvent {};

// Limits the arrow switcher: 0 cycles all slots, -1 keeps the first, n > 0 cycles the first n.
class LockArrowSwitchEvent : public GameEvent {
public:
  int Lock = 0;
};

// An arrow struck something (or a stuck arrow was taken back), for the shot statistics.
class ArrowHitEvent : public GameEvent {
public:
  std::string ArrowType;
  bool IsHit = false;
  bool IsHeadshot = false;
};

// One arrow of ArrowType was spent.
class ArrowUsedEvent : public GameEvent {
public:
  std::string ArrowType;
};

// The player asked to duck (published by the aim controller; the player view dodges).
class DodgeEvent : public GameEvent {};

// A training arrow passed the player while ducking.
class DodgeSuccessEvent : public GameEvent {};

// Moves the scene object whose transition helper carries this id.
class TransitionEvent : public GameEvent {
public:
  std::string TransitionHelperID;
};

} // namespace Game::Core
