/*
 * Waits, once started, for the player's current arrow to change and then completes the step. With
 * no player there is nothing to watch, so it logs an error and completes immediately.
 */
#include "game/scenario/flow/TutorialArrowSwitch.h"

#include "game/combat/PlayerModel.h"
#include "game/combat/items/Arrow.h"
#include "game/core/GameCore.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Log.h"

namespace Game::Scenario::FlowElements {

void TutorialArrowSwitch::Play() {
  // Drops the watch of an earlier Play, so one arrow change cannot complete the step twice.
  _d.Dispose();
  Core::GameCore* core = Core::GameCore::Instance();
  auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
  if (!player) {
    Engine::Log::Error("Step \"{}\": no player to switch arrows; the step completes at once",
                       GetGameObject()->Name);
    Complete();
    return;
  }
  _d = player->CurrentArrow.ObserveChanged().Subscribe([this](const std::shared_ptr<Items::Arrow>&) {
    // The watch ends before Complete, so a further switch no longer reaches this step.
    _d.Dispose();
    Complete();
  });
  _subscriptions.Add(_d);
}

} // namespace Game::Scenario::FlowElements

QUIVER_TYPE(Game::Scenario::FlowElements::TutorialArrowSwitch,
            "Game.Scenario.FlowElements.TutorialArrowSwitch") {
  type.Base<Game::Scenario::FlowElements::ScenarioFlowElement>();
}
