#pragma once
// Base of every fail and success condition of a level. The runner asks GetState() once per frame
// while the level is in progress; most conditions latch their answer in State.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Scenario {
class Scenario;
}

namespace Game::Scenario::StateElements {

class ScenarioStateElementBase : public Engine::Behaviour {
public:
  // The latched answer of the conditions that set it.
  bool State = false;

  // Called once by the runner at the level start, after the steps' Init.
  virtual void Init(Game::Scenario::Scenario* scenario) { _scenario = scenario; }
  virtual bool GetState() { return State; }
  // Whether a revive undoes what made this condition hold (only the player's death is); a level
  // lost through any other condition would be lost again at once after a revive.
  virtual bool ClearedByRevive() const { return false; }

  void EnsureCreated();
  void Awake() override { EnsureCreated(); }
  void OnDestroy() override { _subscriptions.Dispose(); }

  static void Reflect(Engine::TypeBuilder<ScenarioStateElementBase>& type);

protected:
  // Hooks markers; runs before the level's markers are converted.
  virtual void OnCreated() {}

  Engine::Ref<Game::Scenario::Scenario> _scenario;
  Engine::CompositeDisposable _subscriptions;

private:
  bool _created = false;
};

} // namespace Game::Scenario::StateElements
