/*
 * Walks the model registry every physics step, dresses each soldier the first time it is seen in
 * use and counts its death once, then compares the player's health with the last reading. The two
 * pointer sets are what make dressing and counting happen once per soldier.
 */
#include "game/samples/BattleSandboxComponents.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/core/ViewBase.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStats.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

QUIVER_TYPE(Sandbox::BattleTally, "Sandbox.BattleTally") { type.Base<Engine::Behaviour>(); }

namespace Sandbox {

namespace {
const char* const Counters[] = {"melee_blows", "enemy_arrows", "red_deaths", "blue_deaths", "player_damage"};
}

void BattleTally::Dress(const Models::ModelBase& soldier) {
  static const char* const Friend = "Materials/CombatFriendCloth";
  static const char* const Enemy = "Materials/CombatEnemyCloth";
  auto friendCloth = Engine::Resources::Load<Engine::Material>(Friend);
  auto enemyCloth = Engine::Resources::Load<Engine::Material>(Enemy);
  const auto side = soldier.Side.Value();
  // A neutral soldier has no cloth to wear, and without both materials there is nothing to compare
  // or swap.
  if (!soldier.View() || !friendCloth || !enemyCloth || side == Models::Side::Neutral) return;
  const auto& wanted = side == Models::Side::Blue ? friendCloth : enemyCloth;
  // Only renderers already wearing one of the two cloths change; skin, weapons and other materials
  // stay as they are.
  for (auto* renderer : soldier.View()->GetGameObject()->GetComponentsInChildren<Engine::MeshRenderer>(true))
    if (renderer->SharedMaterial() == friendCloth || renderer->SharedMaterial() == enemyCloth)
      renderer->SetSharedMaterial(wanted);
}

void BattleTally::Start() {
  // Writing each value back makes the counter present in the run while keeping what was counted
  // before this Start.
  for (const char* name : Counters) Engine::RunStats::Set(name, Engine::RunStats::Get(name));
}

void BattleTally::FixedUpdate() {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return;
  for (const auto& model : core->ModelRegistry()) {
    auto* soldier = dynamic_cast<Models::HumanModel*>(model.get());
    if (!soldier || !soldier->IsInUse()) continue;
    if (_dressed.insert(soldier).second) Dress(*soldier);
    if (soldier->Health() > 0.0f || _counted.count(soldier)) continue;
    _counted.insert(soldier);
    if (soldier->Side.Value() == Models::Side::Red) Engine::RunStats::Add("red_deaths");
    if (soldier->Side.Value() == Models::Side::Blue) Engine::RunStats::Add("blue_deaths");
  }
  if (auto player = core->GetModel<Models::PlayerModel>()) {
    const float health = player->Health();
    // Healing is not subtracted: health going 100, 70, 90, 80 gives 30 + 10 = 40 damage. The
    // initial -1 means no reading yet, so the first one adds nothing.
    if (_playerHealth >= 0.0f && health < _playerHealth) _playerDamage += _playerHealth - health;
    _playerHealth = health;
    // Rounded only for output; the sum keeps its fractions, so three hits of 0.4 show as 1.
    Engine::RunStats::Set("player_damage", static_cast<int64_t>(std::lround(_playerDamage)));
  }
}

} // namespace Sandbox
