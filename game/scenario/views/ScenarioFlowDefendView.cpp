/*
 * Ties a HUD marker to the unit that an authoring marker is converted into. Awake only subscribes
 * to the conversion; the model it delivers supplies the first health reading, the later changes, a
 * pivot if none was designed, and the fall that hides the marker. Following and pulsing are left
 * to the base view.
 */
#include "game/scenario/views/ScenarioFlowDefendView.h"

#include "game/combat/DestructibleModel.h"
#include "game/core/LevelDataErrors.h"
#include "game/core/ModelAuthoring.h"
#include "game/views/DestructibleView.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>

namespace Game::Scenario {

void ScenarioFlowDefendView::Awake() {
  ScenarioFlowElementView::Awake();
  Core::ModelAuthoring* marker = _authoring.Get();
  // The base Awake has already run, so the view still follows a designed pivot, only without
  // health.
  if (!marker) {
    Core::LevelDataErrors::Report("Defend marker \"{}\": _authoring names no marker", GetGameObject()->Name);
    return;
  }
  marker->OnConvert
      .Subscribe([this](const std::shared_ptr<Models::ModelBase>& model) {
        auto unit = std::dynamic_pointer_cast<Models::DestructibleModel>(model);
        if (!unit) return;
        const Views::DestructibleView* view = unit->DestructibleView();
        // The view's maximum wins over the model's. It is captured by value below, so the number
        // after the separator stays as it was at conversion.
        const float maximum = view ? view->MaxHealth : unit->MaxHealth;
        ShowHealth(unit->Health(), maximum);
        unit->OnHealthChanged.Subscribe([this, maximum](const float& health) { ShowHealth(health, maximum); })
            .AddTo(_subscriptions);
        // A unit without a view leaves the pivot empty, and the base LateUpdate then does nothing.
        if (!_trackingPivot && unit->View()) _trackingPivot = unit->View()->GetTransform();
        Engine::Ref<ScenarioFlowDefendView> self(this);
        unit->OnDestruct
            .Subscribe([self] {
              if (self) self->GetGameObject()->SetActive(false);
            })
            .AddTo(_subscriptions);
      })
      .AddTo(_subscriptions);
}

// The doubled backslash prints as one. Values are not rounded, so a health of 62.5 shows its
// fraction.
void ScenarioFlowDefendView::ShowHealth(float health, float maximum) const {
  if (Engine::Text* text = _health.Get()) text->SetText(fmt::format("{}\\{}", health, maximum));
}

void ScenarioFlowDefendView::Reflect(Engine::TypeBuilder<ScenarioFlowDefendView>& type) {
  type.Base<ScenarioFlowElementView>();
  type.Field("_health", &ScenarioFlowDefendView::_health);
  type.Field("_authoring", &ScenarioFlowDefendView::_authoring);
}

} // namespace Game::Scenario

QUIVER_TYPE(Game::Scenario::ScenarioFlowDefendView, "Game.Scenario.ScenarioFlowDefendView") {
  Game::Scenario::ScenarioFlowDefendView::Reflect(type);
}
