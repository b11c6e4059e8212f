#pragma once
// Ends the fight: completes once every enemy soldier in play (except the listed exceptions) is
// down, or once every required object is destroyed, in which case every soldier of the level is
// struck down two seconds later (enemies earning the player their remaining health as score).
#include "game/scenario/flow/ScenarioFlowElement.h"

#include <memory>
#include <vector>

namespace Game::Core {
class ModelAuthoring;
}
namespace Models {
class HumanModel;
class DestructibleModel;
} // namespace Models

namespace Game::Scenario::FlowElements {

class ScenarioEndCheckFlowElement : public ScenarioFlowElement {
public:
  static constexpr float DestroyAllDelay = 2.0f;

  std::vector<Engine::Ref<Core::ModelAuthoring>> _exceptions;
  std::vector<Engine::Ref<Core::ModelAuthoring>> _required;

  void ElementUpdate() override;
  // Every soldier of the registry, either side, in play or pooled, takes its current health as
  // damage from the player.
  static void DestroyAllSoldiers();

protected:
  void OnCreated() override;

private:
  bool EnemiesBeaten() const;
  bool RequiredDestroyed() const;

  std::vector<std::shared_ptr<Models::HumanModel>> _exceptionModels;
  std::vector<std::shared_ptr<Models::DestructibleModel>> _requiredModels;
};

} // namespace Game::Scenario::FlowElements
