#pragma once
// Stand-ins for the agent tests: a unit model that carries an agent, and a scripted action whose
// answer and calls the test controls and records.
#include "game/ai/AgentAction.h"
#include "game/ai/AgentBase.h"
#include "game/combat/HumanModel.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Tests {

// A soldier model without a view: enough for the selection machinery.
using AgentUnit = Models::HumanModel;

inline Game::AI::AgentBase& AgentOf(const AgentUnit& unit) {
  return *dynamic_cast<Game::AI::AgentBase*>(unit.Agent().get());
}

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
