/*
 * Registers the scripted actions under the names an agent's Init builds them from, and holds the
 * journal they all write to.
 */
#include "AITestKinds.h"

QUIVER_AGENT_ACTION(Tests::ScriptedAction, "Tests.AI.ScriptedAction") { type.Base<Game::AI::AgentAction>(); }
QUIVER_AGENT_ACTION(Tests::DerivedScriptedAction, "Tests.AI.DerivedScriptedAction") {
  type.Base<Tests::ScriptedAction>();
}

namespace Tests {

std::vector<std::string>& ActionJournal() {
  static std::vector<std::string> journal;
  return journal;
}

} // namespace Tests
