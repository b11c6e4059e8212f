/*
 * Level-losing conditions that judge by what becomes of the level's models and scores. Those tied
 * to markers subscribe in OnCreated, because a marker's model exists only after conversion, and
 * then follow that model's OnDestruct to latch State, which the inherited GetState returns. The
 * duel condition instead sums score events from Init on, and the player's death is worked out
 * afresh at each call. The callbacks capture the component itself, so each subscription goes into
 * _subscriptions, which OnDestroy disposes.
 */
#include "game/scenario/conditions/ModelConditions.h"

#include "game/combat/DestructibleModel.h"
#include "game/combat/HumanModel.h"
#include "game/combat/PlayerModel.h"
#include "game/combat/events/CombatEvents.h"
#include "game/core/GameCore.h"
#include "game/core/LevelDataErrors.h"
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
  Core::LevelDataErrors::Report("Condition \"{}\": {} names no marker", condition.GetGameObject()->Name,
                                field);
}

// Calls onConverted with every destructible model the marker becomes (other kinds never count for
// these conditions); a missing marker is reported once, naming the field.
template <class OnConverted>
void WatchMarker(const Engine::Component& condition, Core::ModelAuthoring* marker, const std::string& field,
                 Engine::CompositeDisposable& subscriptions, OnConverted onConverted) {
  // An unnamed marker leaves the condition without a subscription from that field, so it can never
  // hold through it; the level still runs and the report names the field to fill in.
  if (!marker) {
    ReportMissingMarker(condition, field);
    return;
  }
  marker->OnConvert
      .Subscribe([onConverted](const std::shared_ptr<Models::ModelBase>& model) {
        if (auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model))
          onConverted(model, *unit);
      })
      .AddTo(subscriptions);
}

} // namespace

void DefendUnitsFailElement::OnCreated() {
  for (size_t i = 0; i < _authorings.size(); ++i) {
    WatchMarker(*this, _authorings[i].Get(), "_authorings[" + std::to_string(i) + "]", _subscriptions,
                [this](const std::shared_ptr<Models::ModelBase>& model, Models::DestructibleModel& unit) {
                  // The list is both the owner of the standing units and the count that decides
                  // the loss, so a unit must be in it before its destruction can be heard.
                  _spawnedModels.push_back(model);
                  // The callback keeps a bare pointer for comparison only; capturing the shared
                  // pointer would let the unit's own subscription hold the unit alive.
                  Models::ModelBase* raw = model.get();
                  unit.OnDestruct
                      .Subscribe([this, raw] {
                        // With two units converted, the first loss leaves one entry and State
                        // stays false; the second empties the list and loses the level. The test
                        // sits inside the callback, so a condition that never had a unit does not
                        // fail on its empty list.
                        std::erase_if(_spawnedModels, [raw](const auto& m) { return m.get() == raw; });
                        if (_spawnedModels.empty()) State = true;
                      })
                      .AddTo(_subscriptions);
                });
  }
}

void DestructionFailElement::OnCreated() {
  WatchMarker(*this, _authoring.Get(), "_authoring", _subscriptions,
              [this](const std::shared_ptr<Models::ModelBase>&, Models::DestructibleModel& object) {
                object.OnDestruct
                    .Subscribe([this] {
                      // The timer is added to _subscriptions too, so a condition destroyed during
                      // the delay is not judged afterwards.
                      Engine::Scheduler::Main().Timer(JudgeDelay, [this] { Judge(); }).AddTo(_subscriptions);
                    })
                    .AddTo(_subscriptions);
              });
}

// Gives a single verdict per destruction: one soldier with health above zero is enough to latch
// State, and if none is found, or there is no game core, State keeps its value.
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
  WatchMarker(*this, _authoring.Get(), "_authoring", _subscriptions,
              [this](const std::shared_ptr<Models::ModelBase>&, Models::DestructibleModel& unit) {
                unit.OnDestruct.Subscribe([this] { State = true; }).AddTo(_subscriptions);
              });
}

// Subscribes here rather than in OnCreated, so points scored before the level start do not count.
// A second call would add a second subscription and count each opponent point twice.
void TrainingDuelFailElement::Init(Game::Scenario::Scenario* scenario) {
  ScenarioStateElementBase::Init(scenario);
  Core::MessageBus::OnEvent<Core::AddScoreEvent>()
      .Subscribe([this](const Core::AddScoreEvent& e) {
        Core::GameCore* core = Core::GameCore::Instance();
        auto player = core ? core->GetModel<Models::PlayerModel>() : nullptr;
        const Models::Entity* playerEntity = player.get();
        // Only the player's own points are skipped. Without a player the pointer is null and the
        // second test lets every event count, even one without an owner. Opponent scores of 10, 12
        // and 8 sum to 30, which meets a TargetScore of 30 because GetState compares with <=.
        if (e.Owner.get() == playerEntity && playerEntity) return;
        _currentScore += e.Score;
      })
      .AddTo(_subscriptions);
}

// Leaves State unused: the registry is read at each call, so health restored by a revive makes the
// next answer false with nothing to reset. One player model above zero health is enough for that.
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

// _spawnedModels is not registered because the conversion callbacks fill it during play; only the
// markers are authored data.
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
