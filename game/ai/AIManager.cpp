#include "game/ai/AIManager.h"

#include "game/ai/AgentBase.h"
#include "game/ai/UnitIndex.h"
#include "game/ai/UnitQueries.h"
#include "game/combat/HumanModel.h"

#include "engine/assets/Reflect.h"

namespace Game::AI {

namespace {

AgentBase* AgentOf(Models::ModelBase* model) {
  Models::HumanModel* human = model->AsHuman();
  Models::IAgent* agent = human ? human->Agent().get() : nullptr;
  return agent && agent->IsDriven() ? static_cast<AgentBase*>(agent) : nullptr;
}

} // namespace

void AIManager::Awake() { _core = Game::Core::GameCore::Instance(); }

void AIManager::FixedUpdate() {
  if (!_core) _core = Game::Core::GameCore::Instance();
  if (Game::Core::GameCore* core = _core.Get()) Tick(core->ModelRegistry());
}

void AIManager::Tick(const Game::Core::GameCore::ModelList& registry) {
  // By index and with the count taken first: an action may take a model from the pool (an
  // arrow), which can grow the registry; new models join from the next step on.
  const size_t count = registry.size();
  // Where every unit stands, for the searches of this step's agents.
  UnitIndex& index = UnitIndex::Shared();
  index.Build(UnitQueries::Registry());
  for (size_t i = 0; i < count; ++i)
    if (AgentBase* agent = AgentOf(registry[i].get())) agent->Perceive();
  for (size_t i = 0; i < count; ++i) {
    AgentBase* agent = AgentOf(registry[i].get());
    // Read now, after the whole perceive pass and the earlier units' actions.
    if (agent && agent->IsActive()) agent->Action();
  }
  index.Clear();
}

} // namespace Game::AI

QUIVER_TYPE(Game::AI::AIManager, "Game.AI.AIManager") { type.Base<Engine::Behaviour>(); }
