/*
 * Builds an action from its name through a registered maker, and returns null when no maker is
 * found.
 */
#include "game/ai/AgentAction.h"

namespace Game::AI {

std::unique_ptr<AgentAction> AgentAction::Create(const std::string& name, Models::ModelBase* model) {
  std::unique_ptr<AgentActionMaker> maker = Engine::TypeRegistry::Create<AgentActionMaker>(name);
  if (!maker || !maker->Make) return nullptr;
  return maker->Make(model);
}

} // namespace Game::AI
