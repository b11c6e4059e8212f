#pragma once
// Where a level stands: still being played, lost, or won.
#include <cstdint>

namespace Game::Scenario {

enum class ScenarioState : std::int32_t {
  InProgress = 0,
  Failed = 1,
  Successful = 2,
};

// "InProgress", "Failed" or "Successful".
const char* ScenarioStateName(ScenarioState state);

} // namespace Game::Scenario
