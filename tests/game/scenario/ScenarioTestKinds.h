#pragma once
// Small steps, conditions and partners of the scenario tests, and a fixture that builds a level
// from JSON around a game core and a scenario, with a fresh data directory per test.
#include "game/scenario/Scenario.h"
#include "game/scenario/ScenarioHooks.h"
#include "game/scenario/conditions/ScenarioStateElementBase.h"
#include "game/scenario/flow/ScenarioFlowElement.h"

#include "engine/core/Component.h"
#include "engine/rx/Disposable.h"

#include "support/EngineTest.h"

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace Tests {

// A step that records its calls and completes when told (or inside Play when CompleteOnPlay).
class ProbeStep : public Game::Scenario::FlowElements::ScenarioFlowElement {
public:
  bool CompleteOnPlay = false;
  int Inits = 0;
  int Plays = 0;
  int Updates = 0;
  std::function<void(ProbeStep&)> OnUpdate;

  void Init(Game::Scenario::Scenario* scenario) override {
    ++Inits;
    ScenarioFlowElement::Init(scenario);
  }
  void Play() override {
    ++Plays;
    if (CompleteOnPlay) Complete();
  }
  void ElementUpdate() override {
    ++Updates;
    if (OnUpdate) OnUpdate(*this);
  }
  void Signal() { Complete(); }
};

// A condition whose answer the test sets; ClearedByRevive as configured.
class ProbeCondition : public Game::Scenario::StateElements::ScenarioStateElementBase {
public:
  bool Holds = false;
  bool Revivable = false;
  int Inits = 0;
  int Asks = 0;
  void Init(Game::Scenario::Scenario* scenario) override {
    ++Inits;
    ScenarioStateElementBase::Init(scenario);
  }
  bool GetState() override {
    ++Asks;
    return Holds;
  }
  bool ClearedByRevive() const override { return Revivable; }
};

// Stands in for the level's panel manager.
class ProbePanels : public Engine::Behaviour, public Game::Scenario::IScenarioPanels {
public:
  int EndGameShown = 0;
  double ShownAt = -1.0;
  void ShowEndGamePanel() override;
};

// Stands in for the HUD's map view; the test answers the callback.
class ProbeMap : public Engine::Behaviour, public Game::Scenario::IMapFlowView {
public:
  int Requests = 0;
  int LastIndex = -1;
  std::function<void()> Pending;
  void ShowMapPiece(int index, std::function<void()> onCompleted) override {
    ++Requests;
    LastIndex = index;
    Pending = std::move(onCompleted);
  }
};

// What the statistics sender was told.
struct SentStats {
  int Level;
  float Score;
  bool Successful;
};
std::vector<SentStats>& StatsJournal();

class ScenarioTest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // A level of a game core, a scenario object with id "scenario" (its fields from `scenarioFields`,
  // JSON members without braces) and the given further objects (a JSON array's members).
  static Engine::Scene* LoadLevel(const std::string& scenarioFields, const std::string& objects,
                                  const std::string& name = "Level");
  static Game::Scenario::Scenario* Runner();
  template <class T> static T* Find(const std::string& objectName);
  // Fields for the scenario that list the objects by name as steps / fail / success conditions.
  static std::string Steps(const std::vector<std::string>& ids);
  static std::string List(const std::string& field, const std::vector<std::string>& ids);

  // Makes the scenario test assets (pool table, unit and object templates) the first resource root.
  void UseLevelAssets();
  // The level's models of kind T that are in use, in registry order.
  template <class T> static std::vector<std::shared_ptr<T>> InUse();

  std::filesystem::path Dir;
  int LevelIndex = 0;

private:
  std::vector<std::string> _roots;
};

} // namespace Tests

#include "engine/core/GameObject.h"
#include "engine/core/Instantiate.h"

template <class T> T* Tests::ScenarioTest::Find(const std::string& objectName) {
  Engine::GameObject* object = Engine::FindObjectByName(objectName);
  return object ? object->GetComponent<T>() : nullptr;
}

#include "game/core/GameCore.h"

template <class T> std::vector<std::shared_ptr<T>> Tests::ScenarioTest::InUse() {
  std::vector<std::shared_ptr<T>> out;
  if (auto* core = Game::Core::GameCore::Instance())
    for (const auto& model : core->ModelRegistry())
      if (auto typed = std::dynamic_pointer_cast<T>(model); typed && model->IsInUse()) out.push_back(typed);
  return out;
}
