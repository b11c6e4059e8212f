#pragma once
// Behaviours of the BattleSandbox sample scene: a side-coloured torso for the primitive soldiers,
// and the tally of the battle that the headless summary prints.
#include "game/core/Side.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <unordered_set>

namespace Engine {
class MeshRenderer;
}
namespace Models {
class ModelBase;
}

namespace Sandbox {

// Paints Renderer in the colour of the side of the model bound to this object's view, so that the
// two armies can be told apart (the art gives every kind one look for both sides).
class SideColour : public Engine::Behaviour {
public:
  Engine::Ref<Engine::MeshRenderer> Renderer;

  void LateUpdate() override;

private:
  // Run-time state; a copy paints afresh.
  struct Shown {
    Shown() = default;
    Shown(const Shown&) : Shown() {}
    Shown& operator=(const Shown&) = default;
    int Side = -1;
  };
  Shown _shown;
};

// Counts, every physics step, the soldiers of each side that died and the damage the player took:
// red_deaths, blue_deaths and player_damage (whole points) in the run's counters, next to the
// melee_blows and enemy_arrows the actions count themselves.
class BattleTally : public Engine::Behaviour {
public:
  BattleTally() = default;
  BattleTally(const BattleTally& other) : Behaviour(other) {}

  void Start() override;
  void FixedUpdate() override;

private:
  std::unordered_set<const Models::ModelBase*> _counted;
  float _playerHealth = -1.0f;
  double _playerDamage = 0.0;
};

} // namespace Sandbox
