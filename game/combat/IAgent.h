#pragma once
// What a soldier model needs of the AI agent that drives it: an on/off switch (off while hurt,
// fallen or dead). The AI plugs its agents in with HumanModel::SetAgentFactory; without a factory
// a soldier gets a PassiveAgent that only remembers the switch, so models work with no AI at all.
#include <memory>
#include <string>
#include <vector>

namespace Models {

class HumanModel;

class IAgent {
public:
  virtual ~IAgent() = default;
  virtual bool IsActive() const = 0;
  virtual void SetIsActive(bool active) = 0;
  // True for the AI's own agents (Game::AI::AgentBase), which the AI drives every step.
  virtual bool IsDriven() const { return false; }
};

class PassiveAgent : public IAgent {
public:
  bool IsActive() const override { return _active; }
  void SetIsActive(bool active) override { _active = active; }

private:
  bool _active = false;
};

// Makes the agent of a soldier from the names of its view's AgentActions.
using AgentFactory = std::shared_ptr<IAgent> (*)(const std::shared_ptr<HumanModel>& model,
                                                 const std::vector<std::string>& actions);

} // namespace Models
