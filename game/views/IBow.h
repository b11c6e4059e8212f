#pragma once
// What the player's model and view need of the bow on the player's rig. The aiming code derives
// its Bow from this and the player view template names it in its Bow field; without one the
// player simply has no bow to show (headless levels, tests).
#include "engine/core/Component.h"

#include <memory>

namespace Items {
class Arrow;
}
namespace Models {
class Entity;
}

namespace Views {

enum class BowAnimState : int { Idle = 0, Aim = 1, Fire = 2 };

class IBow : public Engine::Behaviour {
public:
  // The player model; set when the player view is bound.
  std::shared_ptr<Models::Entity> Owner;

  // The arrow type on the bow: every value of the player's current arrow.
  virtual void SetArrow(const std::shared_ptr<Items::Arrow>& arrow);
  virtual void SetBowAnimState(BowAnimState state);
};

} // namespace Views
