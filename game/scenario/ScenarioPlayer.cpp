// The player's side of the runner: score ownership, the arrow supply and the revive.
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioHooks.h"
#include "game/scenario/UnitThreat.h"
#include "game/services/InterlevelData.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

#include <limits>

namespace Game::Scenario {

namespace {

// Null when there is no GameCore, so callers need only test the result. The shared pointer keeps
// the model alive while they work with it.
std::shared_ptr<Models::PlayerModel> PlayerOfTheLevel() {
  Core::GameCore* core = Core::GameCore::Instance();
  return core ? core->GetModel<Models::PlayerModel>() : nullptr;
}

void PublishArrows(const char* name, int amount, int priority) {
  Core::AddArrowEvent arrows;
  arrows.Name = name;
  arrows.Amount = amount;
  arrows.Priority = priority;
  Core::MessageBus::Publish(arrows);
}

} // namespace

// Adds up the level score from AddScoreEvent messages, counting only those whose owner is the
// current player. Writing through Score.Value is how the observers of Score, such as the score
// condition and the duel display, get the new total.
void Scenario::SubscribePlayerScore() {
  Core::MessageBus::OnEvent<Core::AddScoreEvent>()
      .Subscribe([this](const Core::AddScoreEvent& e) {
        // Looked up for each event instead of captured, so the handler holds no player that has
        // since been replaced and does not need one to exist at subscription time.
        std::shared_ptr<Models::PlayerModel> player = PlayerOfTheLevel();
        // Score of friendly soldiers, of nobody, or in a level without a player is not the player's.
        if (!player || !e.Owner || e.Owner.get() != static_cast<const Models::Entity*>(player.get())) return;
        Score.Value(Score.Value() + e.Score);
      })
      .AddTo(_subscriptions);
}

// The fire and heavy supply goes out before the level is looked up, so a scene that is not a
// listed level still gets it. A listed level then publishes its own amounts on top, with the same
// priority for each arrow name.
void Scenario::GiveArrowSupply() const {
  PublishArrows("FireArrow", 99999, 2);
  PublishArrows("HeavyArrow", 99999, 1);
  const int level = ScenarioHooks::CurrentLevelIndex();
  Utils::Data::InterlevelData* data = Utils::Data::InterlevelData::Current();
  // With five inventory entries, levels 0 to 4 pass; −1 (not a listed level) and 5 end in the
  // warning.
  if (!data || level < 0 || static_cast<size_t>(level) >= data->ScenarioInventory.size()) {
    Engine::Log::Warning(
        "Scenario \"{}\": no starting arrows for level {}; only the fire and heavy supply is given",
        GetGameObject()->Name, level);
    return;
  }
  const Utils::Data::ScenarioInventory& supply = data->ScenarioInventory[static_cast<size_t>(level)];
  PublishArrows("StandartArrow", supply.Standart, 0);
  PublishArrows("FireArrow", supply.Fire, 2);
  PublishArrows("HeavyArrow", supply.Heavy, 1);
}

// Heals to full health first, so the revive succeeds even when the clearing of nearby attackers is
// switched off or cannot run.
void Scenario::RevivePlayer() const {
  std::shared_ptr<Models::PlayerModel> player = PlayerOfTheLevel();
  if (!player) return;
  player->Heal(player->MaxHealth);
  if (!KillMeleeUnitsInRange) return;
  Core::GameCore* core = Core::GameCore::Instance();
  const Engine::Transform* playerNode = player->Transform();
  if (!core || !playerNode) return;
  const Engine::Vector3 playerPosition = playerNode->Position();
  // By index over a copy of the count: the kills may make the registry grow (pooled effects).
  const auto& registry = core->ModelRegistry();
  const size_t count = registry.size();
  for (size_t i = 0; i < count; ++i) {
    // This shared pointer owns the soldier through the Hit below, so a registry that reallocates
    // meanwhile cannot invalidate it.
    auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(registry[i]);
    if (!soldier || !soldier->IsInUse() || soldier->Side.Value() != Models::Side::Red) continue;
    if (!UnitThreat::HasAttackAction(*soldier) || !soldier->Transform()) continue;
    // The bound is exclusive: with a KillRange of 5, a soldier at 4.9 is destroyed and one at
    // exactly 5 is spared.
    if (glm::distance(soldier->Transform()->Position(), playerPosition) >= KillRange) continue;
    // Destroys it without earning anyone score.
    soldier->Hit(std::numeric_limits<float>::max(), nullptr, 0);
  }
}

} // namespace Game::Scenario
