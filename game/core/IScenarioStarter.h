#pragma once
// What the game core needs of a level's scenario: a way to start it once every model exists.
namespace Game::Core {

class IScenarioStarter {
public:
  virtual ~IScenarioStarter() = default;
  virtual void StartScenario() = 0;
};

} // namespace Game::Core
