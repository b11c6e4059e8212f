#pragma once
// Small model, view and scene kinds of the game-core tests, and a fixture whose resources are the
// test pool table and view templates under tests/assets/GameCore.
#include "game/core/GameCore.h"
#include "game/core/GameEvent.h"
#include "game/core/IScenarioStarter.h"
#include "game/core/ModelAuthoring.h"
#include "game/core/ModelBase.h"
#include "game/core/ViewBase.h"

#include "engine/core/Component.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace Tests {

// Every physics-step hook and reset of the soldier kinds, in call order.
std::vector<std::string>& ModelJournal();

class SoldierModel : public Models::ModelBase {
public:
  std::string Name = "soldier";
  int PhysicsSteps = 0;
  int Resets = 0;
  void OnPhysicsStep() override {
    ++PhysicsSteps;
    ModelJournal().push_back(Name);
  }
  void Reset() override {
    ++Resets;
    ModelBase::Reset();
  }
};

class EliteSoldierModel : public SoldierModel {};

class CrateModel : public Models::ModelBase {};

// Never registered with a pool table or created: the level has none of it.
class AbsentModel : public Models::ModelBase {};

class SoldierView : public Views::ViewBase {
public:
  std::shared_ptr<Models::Entity> Bound;
  int Binds = 0;
  void Bind(std::shared_ptr<Models::Entity> entity) override {
    ++Binds;
    Bound = std::move(entity);
  }
};

// A scenario that records what the level looked like when it was started.
class FakeScenario : public Engine::Behaviour, public Game::Core::IScenarioStarter {
public:
  FakeScenario() = default;
  FakeScenario(const FakeScenario& other) : Behaviour(other) {}

  int Starts = 0;
  size_t ModelsAtStart = 0;
  int64_t StartFrame = -1;
  int Completions = 0;
  int64_t CompletionFrame = -1;
  int StartsBeforeCompletion = -1;

  void Awake() override;
  void StartScenario() override;

private:
  Engine::CompositeDisposable _subscriptions;
};

// Notes how many models the level had when it woke (none without a game core).
class AwakeProbe : public Engine::Behaviour {
public:
  AwakeProbe() = default;
  AwakeProbe(const AwakeProbe& other) : Behaviour(other) {}

  long ModelsAtAwake = -1;
  void Awake() override;
};

// Links to a marker and learns its model through OnConvert, as scenario steps do.
class ConvertListener : public Engine::Behaviour {
public:
  ConvertListener() = default;
  ConvertListener(const ConvertListener& other) : Behaviour(other), Marker(other.Marker) {}

  Engine::Ref<Game::Core::ModelAuthoring> Marker;
  std::vector<std::shared_ptr<Models::ModelBase>> Converted;
  void Awake() override;

private:
  Engine::CompositeDisposable _subscriptions;
};

// An event with one property of every accepted value type.
class ProbeEvent : public Game::Core::GameEvent {
public:
  bool Flag = false;
  int Count = 0;
  float Speed = 0.0f;
  std::string Label;
};

class DerivedProbeEvent : public ProbeEvent {};

class GameCoreTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Loads a level made of the given objects (JSON array text) plus a game core whose models
  // parent is an object with id "models".
  static Engine::Scene* LoadLevel(const std::string& name, const std::string& objects);
  static Game::Core::GameCore* Core() { return Game::Core::GameCore::Instance(); }

private:
  std::vector<std::string> _savedRoots;
};

} // namespace Tests
