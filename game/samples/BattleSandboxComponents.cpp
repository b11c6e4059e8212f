#include "game/samples/BattleSandboxComponents.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/views/DestructibleView.h"

#include "engine/assets/Reflect.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/RunStats.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include <cmath>

QUIVER_TYPE(Sandbox::SideColour, "Sandbox.SideColour") {
  type.Base<Engine::Behaviour>();
  type.Field("Renderer", &Sandbox::SideColour::Renderer);
}
QUIVER_TYPE(Sandbox::BattleTally, "Sandbox.BattleTally") { type.Base<Engine::Behaviour>(); }

namespace Sandbox {

namespace {
const char* const Counters[] = {"melee_blows", "enemy_arrows", "red_deaths", "blue_deaths", "player_damage"};
}

void SideColour::LateUpdate() {
  Engine::MeshRenderer* renderer = Renderer.Get();
  auto* view = GetComponent<Views::DestructibleView>();
  auto* model = view ? dynamic_cast<Models::ModelBase*>(view->BoundEntity().get()) : nullptr;
  if (!renderer || !model) return;
  const auto side = model->Side.Value();
  if (static_cast<int>(side) == _shown.Side) return;
  _shown.Side = static_cast<int>(side);
  const char* material = side == Models::Side::Red    ? "Materials/BattleRed"
                         : side == Models::Side::Blue ? "Materials/BattleBlue"
                                                      : "Materials/BattleStone";
  if (auto asset = Engine::Resources::Load<Engine::Material>(material)) renderer->SetSharedMaterial(asset);
}

void BattleTally::Start() {
  for (const char* name : Counters) Engine::RunStats::Set(name, Engine::RunStats::Get(name));
}

void BattleTally::FixedUpdate() {
  Game::Core::GameCore* core = Game::Core::GameCore::Instance();
  if (!core) return;
  for (const auto& model : core->ModelRegistry()) {
    auto* soldier = dynamic_cast<Models::HumanModel*>(model.get());
    if (!soldier || !soldier->IsInUse() || soldier->Health() > 0.0f || _counted.count(soldier)) continue;
    _counted.insert(soldier);
    if (soldier->Side.Value() == Models::Side::Red) Engine::RunStats::Add("red_deaths");
    if (soldier->Side.Value() == Models::Side::Blue) Engine::RunStats::Add("blue_deaths");
  }
  if (auto player = core->GetModel<Models::PlayerModel>()) {
    const float health = player->Health();
    if (_playerHealth >= 0.0f && health < _playerHealth) _playerDamage += _playerHealth - health;
    _playerHealth = health;
    Engine::RunStats::Set("player_damage", static_cast<int64_t>(std::lround(_playerDamage)));
  }
}

} // namespace Sandbox
