#pragma once
// Stand-ins for the agent tests: a unit model that carries an agent, and a scripted action whose
// answer and calls the test controls and records.
#include "game/ai/AgentAction.h"
#include "game/ai/AgentBase.h"
#include "game/ai/IAgent.h"
#include "game/core/ModelBase.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tests {

class AgentUnit : public Models::ModelBase, public Game::AI::IAgent {
public:
  Game::AI::AgentBase* Agent() const override { return _agent.get(); }
  void SetAgent(std::unique_ptr<Game::AI::AgentBase> agent) override { _agent = std::move(agent); }

private:
  std::unique_ptr<Game::AI::AgentBase> _agent;
};

// Every GetState and Run of the scripted actions, as "<label>?" and "<label>!".
std::vector<std::string>& ActionJournal();

class ScriptedAction : public Game::AI::AgentAction {
public:
  explicit ScriptedAction(Models::ModelBase* model) : AgentAction(model) {}
  std::string Label = "action";
  bool Answer = false;
  std::function<void()> OnRun;
  int Evaluations = 0;
  int Runs = 0;

  bool GetState() override {
    ++Evaluations;
    ActionJournal().push_back(Label + "?");
    return Answer;
  }
  void Run() override {
    ++Runs;
    ActionJournal().push_back(Label + "!");
    if (OnRun) OnRun();
  }
};

// A kind derived from the scripted one, to show that kind queries see derived kinds.
class DerivedScriptedAction : public ScriptedAction {
public:
  using ScriptedAction::ScriptedAction;
};

} // namespace Tests
