#pragma once
// Base of every step of a level's script. The runner initialises every step at the level start,
// plays the current one, forwards the per-frame update to it and moves on when the step raises
// OnComplete. Steps that follow designer markers hook the markers' OnConvert when they are created
// (OnCreated), which is before the game core converts the markers.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/rx/Disposable.h"
#include "engine/rx/ReactiveProperty.h"
#include "engine/rx/Subject.h"

#include <string>

namespace Engine {
template <class T> class TypeBuilder;
}

namespace Game::Scenario {
class Scenario;
}

namespace Game::Scenario::FlowElements {

class ScenarioFlowElement : public Engine::Behaviour {
public:
  // The completion signal; the runner's handler advances the flow by one step per signal.
  Engine::Signal OnComplete;
  // True: the next step starts at once after the signal; false: one second later.
  bool Atomic = false;
  // Set by steps that must not signal twice.
  bool Completed = false;
  Engine::Ref<Game::Scenario::Scenario> Scenario;
  // Localization key of the objective line shown while the step is current; empty: none.
  std::string ObjectiveDescriptionKey;
  // An optional progress line ("2/3") that replaces the objective line whenever it is not empty.
  Engine::ReactiveProperty<std::string> SubObjectives;

  // Called once by the runner at the level start, before any step plays.
  virtual void Init(Game::Scenario::Scenario* scenario);
  // Called when the step becomes current.
  virtual void Play() {}
  // Called every frame while the step is current and the level is in progress.
  virtual void ElementUpdate() {}
  // Why the step cannot run as its data stands (a unit without an agent, no map to show, a tutorial
  // chain that plays itself), asked by the runner just before it plays the step; empty when it
  // can run. The runner reports the reason and moves past the step rather than wait on it for ever.
  virtual std::string Unresolved() const { return {}; }

  // Runs OnCreated once; the runner calls it too, for steps on objects that have not woken.
  void EnsureCreated();

  void Awake() override;
  void OnDestroy() override;

  static void Reflect(Engine::TypeBuilder<ScenarioFlowElement>& type);

protected:
  // Hooks markers and other partners; runs before the level's markers are converted.
  virtual void OnCreated() {}
  void Complete() { OnComplete.OnNext(); }

  // Everything the step subscribed to or scheduled; ended when the step is destroyed, so no timer
  // or handler of a step outlives its scene.
  Engine::CompositeDisposable _subscriptions;

private:
  bool _created = false;
};

} // namespace Game::Scenario::FlowElements
