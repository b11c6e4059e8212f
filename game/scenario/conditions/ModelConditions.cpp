#include "game/scenario/conditions/ModelConditions.h"

#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/MessageBus.h"
#include "game/core/ModelAuthoring.h"
#include "game/scenario/Scenario.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/rx/Scheduler.h"

#include <algorithm>

namespace Game::Scenario::StateElements {

namespace {

void ReportMissingMarker(const Engine::Component& condition, const std::string& field) {
  Engine::Log::Error("Condition \"{}\": {} names no marker", condition.GetGameObject()->Name, field);
}

} // namespace

void DefendUnitsFailElement::OnCreated() {
  for (size_t i = 0; i < _authorings.size(); ++i) {
    Core::ModelAuthoring* marker = _authorings[i].Get();
    if (!marker) {
      ReportMissingMarker(*this, "_authorings[" + std::to_string(i) + "]");
      continue;
    }
    marker->OnConvert
        .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
          auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
          if (!unit) return;
          _spawnedModels.push_back(model);
          Models::ModelBase* raw = model.get();
          unit->OnDestruct
              .Subscribe([this, raw] {
                std::erase_if(_spawnedModels, [raw](const auto& m) { return m.get() == raw; });
                if (_spawnedModels.empty()) State = true;
              })
              .AddTo(_subscriptions);
        })
        .AddTo(_subscriptions);
  }
}

void DestructionFailElement::OnCreated() {
  Core::ModelAuthoring* marker = _authoring.Get();
  if (!marker) {
    ReportMissingMarker(*this, "_authoring");
    return;
  }
  marker->OnConvert
      .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
        auto object = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
        if (!object) return;
        object->OnDestruct
            .Subscribe([this] {
              Engine::Scheduler::Main().Timer(JudgeDelay, [this] { Judge(); }).AddTo(_subscriptions);
            })
            .AddTo(_subscriptions);
      })
      .AddTo(_subscriptions);
}

void DestructionFailElement::Judge() {
  Core::GameCore* core = Core::GameCore::Instance();
  if (!core) return;
  for (const auto& model : core->ModelRegistry()) {
    auto soldier = std::dynamic_pointer_cast<Models::HumanModel>(model);
    if (soldier && soldier->Health() > 0.0f) {
      State = true;
      return;
    }
  }
}

void WaveFailElement::OnCreated() {
  Core::ModelAuthoring* marker = _authoring.Get();
  if (!marker) {
    ReportMissingMarker(*this, "_authoring");
    return;
  }
  marker->OnConvert
      .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
        auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
        if (!unit) return; // not destructible: this condition never holds
        unit->OnDestruct.Subscribe([this] { State = true; }).AddTo(_subscriptions);
      })
      .AddTo(_subscriptions);
}

void TrainingDuelFailElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioStateElementBase::Init(scenario);
  Core::MessageBus::OnEvent<Core::AddScoreEvent>()
      .Subscribe([this](const Core::AddScoreEvent& e) {
        Core::GameCore* core = Core::GameCore::Instance();
        auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
        const Models::Entity* playerEntity = player.get();
        if (e.Owner.get() == playerEntity && playerEntity) return;
        _currentScore += e.Score;
      })
      .AddTo(_subscriptions);
}

bool PlayerDeathEndScenarioStateElement::GetState() {
  Core::GameCore* core = Core::GameCore::Instance();
  if (!core) return true;
  for (const auto& model : core->ModelRegistry()) {
    auto player = std::dynamic_pointer_cast<Models::PlayerModel>(model);
    if (player && player->Health() > 0.0f) return false;
  }
  return true;
}

} // namespace Game::Scenario::StateElements

namespace SE = Game::Scenario::StateElements;

QUIVER_TYPE(SE::DefendUnitsFailElement, "Game.Scenario.StateElements.DefendUnitsFailElement") {
  type.Base<SE::ScenarioStateElementBase>();
  type.Field("_authorings", &SE::DefendUnitsFailElement::_authorings);
}
QUIVER_TYPE(SE::DestructionFailElement, "Game.Scenario.StateElements.DestructionFailElement") {
  type.Base<SE::ScenarioStateElementBase>();
  type.Field("_authoring", &SE::DestructionFailElement::_authoring);
}
QUIVER_TYPE(SE::WaveFailElement, "Game.Scenario.StateElements.WaveFailElement") {
  type.Base<SE::ScenarioStateElementBase>();
  type.Field("_authoring", &SE::WaveFailElement::_authoring);
}
QUIVER_TYPE(SE::TrainingDuelFailElement, "Game.Scenario.StateElements.TrainingDuelFailElement") {
  type.Base<SE::ScenarioStateElementBase>();
  type.Field("TargetScore", &SE::TrainingDuelFailElement::TargetScore);
}
QUIVER_TYPE(SE::PlayerDeathEndScenarioStateElement,
            "Game.Scenario.StateElements.PlayerDeathEndScenarioStateElement") {
  type.Base<SE::ScenarioStateElementBase>();
}
