#pragma once
// The one scene component that drives every agent of a level. On each physics step it lets every
// agent of the game core's registry perceive, then lets every agent that is still active act, both
// in registry order: all units evaluate before any unit acts, and a unit switched off during the
// act pass (killed by an earlier unit, say) does not act in that step.
#include "game/core/GameCore.h"
#include "game/core/Singleton.h"

#include "engine/core/Object.h"

namespace Game::AI {

class AIManager : public Game::Core::Singleton<AIManager> {
public:
  static constexpr const char* QualifiedName = "Game.AI.AIManager";

  AIManager() = default;
  // A copy finds its own level's registry when it wakes.
  AIManager(const AIManager& other) : Singleton<AIManager>(other) {}

  void Awake() override;
  void FixedUpdate() override;

  // Both passes over the given registry; the physics step calls it with the level's.
  static void Tick(const Game::Core::GameCore::ModelList& registry);

private:
  Engine::Ref<Game::Core::GameCore> _core;
};

} // namespace Game::AI
