/*
 * Polls the model registry each frame to decide whether the fight is over. Marker conversion fills
 * the exception and required lists that the checks read. Beaten enemies are tested first, and the
 * required objects matter only while an enemy still stands. Either outcome signals once, and the
 * second also schedules the strike on all soldiers.
 */
#include "game/scenario/flow/ScenarioEndCheckFlowElement.h"

#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/core/GameCore.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/ModelAuthoring.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/Scheduler.h"

#include <algorithm>

namespace Game::Scenario::FlowElements {

void ScenarioEndCheckFlowElement::OnCreated() {
  // Both lists are hooked the same way; field only names the list in the error report.
  auto hook = [this](const std::vector<Engine::Ref<Core::ModelAuthoring>>& markers, const char* field,
                     auto onModel) {
    for (size_t i = 0; i < markers.size(); ++i) {
      Core::ModelAuthoring* marker = markers[i].Get();
      if (!marker) {
        Core::LevelDataErrors::Report("Step \"{}\": {}[{}] names no marker", GetGameObject()->Name, field, i);
        continue;
      }
      marker->OnConvert.Subscribe(onModel).AddTo(_subscriptions);
    }
  };
  hook(_exceptions, "_exceptions", [this](const std::shared_ptr<Models::ModelBase>& model) {
    if (auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model))
      _exceptionModels.push_back(soldier);
  });
  hook(_required, "_required", [this](const std::shared_ptr<Models::ModelBase>& model) {
    if (auto object = std::dynamic_pointer_cast<Models::DestructibleModel>(model))
      _requiredModels.push_back(object);
  });
}

// Resting pooled soldiers are Neutral, so this looks at the enemies in play (and the fallen ones
// still fading out, at health 0).
bool ScenarioEndCheckFlowElement::EnemiesBeaten() const {
  Core::GameCore* core = Core::GameCore::Instance();
  // With no core there is nobody to fight, so the step ends rather than waits.
  if (!core) return true;
  for (const auto& model : core->ModelRegistry()) {
    auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model);
    if (!soldier || soldier->Side.Value() != Models::Side::Red) continue;
    // Exceptions are matched by object identity, so one may stay standing without holding up the
    // end.
    if (std::find(_exceptionModels.begin(), _exceptionModels.end(), soldier) != _exceptionModels.end())
      continue;
    if (soldier->Health() > 0.0f) return false;
  }
  return true;
}

bool ScenarioEndCheckFlowElement::RequiredDestroyed() const {
  // all_of is true for an empty range, so without this check a step with no required objects would
  // end the fight on its first frame.
  if (_requiredModels.empty()) return false;
  return std::all_of(_requiredModels.begin(), _requiredModels.end(),
                     [](const auto& object) { return object->Health() <= 0.0f; });
}

void ScenarioEndCheckFlowElement::ElementUpdate() {
  // Both conditions tend to stay true, so a further update would otherwise signal again.
  if (Completed) return;
  if (EnemiesBeaten()) {
    Completed = true;
    Complete();
    return;
  }
  if (!RequiredDestroyed()) return;
  Completed = true;
  // Held in _subscriptions, so the strike is cancelled if the step is destroyed within the delay.
  Engine::Scheduler::Main().Timer(DestroyAllDelay, [] { DestroyAllSoldiers(); }).AddTo(_subscriptions);
  Complete();
}

void ScenarioEndCheckFlowElement::DestroyAllSoldiers() {
  Core::GameCore* core = Core::GameCore::Instance();
  if (!core) return;
  std::shared_ptr<Models::PlayerModel> player = core->GetModel<Models::PlayerModel>();
  const auto& registry = core->ModelRegistry();
  // With the count taken first and access by index, models added during the hits are not struck
  // and do not upset the loop; the registry must not shrink meanwhile.
  const size_t count = registry.size();
  for (size_t i = 0; i < count; ++i) {
    auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(registry[i]);
    // Damage equals what is left: a soldier at 40 takes 40, one already at 0 takes 0.
    if (soldier) soldier->Hit(soldier->Health(), player, 1);
  }
}

} // namespace Game::Scenario::FlowElements

namespace FE = Game::Scenario::FlowElements;

QUIVER_TYPE(FE::ScenarioEndCheckFlowElement, "Game.Scenario.FlowElements.ScenarioEndCheckFlowElement") {
  type.Base<FE::ScenarioFlowElement>();
  type.Field("_exceptions", &FE::ScenarioEndCheckFlowElement::_exceptions);
  type.Field("_required", &FE::ScenarioEndCheckFlowElement::_required);
}
