#pragma once
// The behaviour of the BattleSandbox sample scene: the tally of the battle that the headless
// summary prints.
#include "game/core/Side.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <unordered_set>

namespace Models {
class ModelBase;
}

namespace Sandbox {

// Counts, every physics step, the soldiers of each side that died and the damage the player took:
// red_deaths, blue_deaths and player_damage (whole points) in the run's counters, next to the
// melee_blows and enemy_arrows the actions count themselves. Each soldier also gets the cloth of the
// side its marker gave it, since the sandbox puts some kinds on the side they do not usually fight
// for.
class BattleTally : public Engine::Behaviour {
public:
  BattleTally() = default;
  BattleTally(const BattleTally& other) : Behaviour(other) {}

  void Start() override;
  void FixedUpdate() override;

private:
  void Dress(const Models::ModelBase& soldier);

  std::unordered_set<const Models::ModelBase*> _counted;
  std::unordered_set<const Models::ModelBase*> _dressed;
  float _playerHealth = -1.0f;
  double _playerDamage = 0.0;
};

} // namespace Sandbox
