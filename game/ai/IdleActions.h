#pragma once
// Standing still: the idle action is always willing and shows the idle animation; the "if not
// attacked" kind stands only until the unit is first hurt, then never again.
#include "game/ai/AgentAction.h"

namespace Game::AI {

class IdleAction : public AgentAction {
public:
  using AgentAction::AgentAction;
  bool GetState() override { return true; }
  void Run() override;
};

class IdleIfNotAttackedAction : public IdleAction {
public:
  using IdleAction::IdleAction;
  bool GetState() override;

private:
  bool _isAttacked = false;
};

// Always selected and does nothing: it holds the unit (and every action after it) during a wave.
class WaveAttackAction : public AgentAction {
public:
  using AgentAction::AgentAction;
  bool GetState() override { return true; }
  void Run() override {}
};

} // namespace Game::AI
