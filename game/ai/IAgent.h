#pragma once
// The face of a model that carries an AI agent. The soldier model implements it; the player and
// the objects do not. The model owns its agent for its whole life, across pool reuse.
#include <memory>

namespace Game::AI {

class AgentBase;

class IAgent {
public:
  virtual ~IAgent() = default;
  // None until the model has created its agent.
  virtual AgentBase* Agent() const = 0;
  virtual void SetAgent(std::unique_ptr<AgentBase> agent) = 0;
};

} // namespace Game::AI
