#pragma once
// A level for the action tests: a game core, flat ground with a navigation mesh (and whatever
// obstacles a test adds), soldiers, a player and training dummies made from the templates under
// tests/assets/AI, and a recorder of the icons the target indicators are given.
#include "game/ai/AgentBase.h"
#include "game/ai/HumanAgent.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/views/HudHooks.h"
#include "game/views/IndicatorIcon.h"

#include "support/EngineTest.h"

#include <memory>
#include <string>
#include <vector>

namespace Tests {

// Stands in for the HUD's target indicator and keeps every icon it was given.
class IconRecorder : public Views::ITargetIndicator {
public:
  std::vector<Views::IndicatorIcon> Icons;
  void SetIcon(Views::IndicatorIcon icon) override { Icons.push_back(icon); }
};

class AITest : public EngineTest {
protected:
  void SetUp() override;
  void TearDown() override;

  // Game core, models parent, interface parent, a 40 x 40 ground at y = 0 with a navigation mesh,
  // an AI manager, and the objects given (a JSON array's elements, may be empty).
  void LoadLevel(const std::string& objects = "", bool withManager = true);
  static Game::Core::GameCore* Core() { return Game::Core::GameCore::Instance(); }

  // A registered soldier from Views/AISoldier, handed out, on a side, with the listed actions.
  std::shared_ptr<Models::HumanModel> Soldier(Models::Side side, const Engine::Vector3& position,
                                              const std::vector<std::string>& actions,
                                              const std::string& variant = "AISoldier");
  std::shared_ptr<Models::PlayerModel> Player(const Engine::Vector3& position);
  std::shared_ptr<Models::DestructibleModel> Dummy(const Engine::Vector3& position);

  static Game::AI::AgentBase& AgentOf(const Models::HumanModel& model);
  template <class T> static T* ActionOf(const Models::HumanModel& model, size_t index = 0) {
    return dynamic_cast<T*>(AgentOf(model).Actions().at(index).get());
  }
  // One perceive and act pass over the registry, outside the frame loop (no navigation moves).
  static void Tick(int steps = 1);
  // Whole frames of one physics step each (the AI manager ticks, agents walk, physics runs).
  static void Seconds(double seconds);
  // The animation state last switched on at the soldier's view.
  static Views::AnimStates AnimOf(const Models::HumanModel& model);
  static IconRecorder* IconsOf(const Models::DestructibleModel& model);
  // Pooled arrow models that are in use.
  static std::vector<std::shared_ptr<Models::ModelBase>> FlyingArrows();

private:
  std::vector<std::string> _savedRoots;
};

} // namespace Tests
