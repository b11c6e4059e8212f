#pragma once
// A HUD marker over a unit the player must defend, with the unit's health as "current\maximum".
// It hooks its marker when it wakes, so before the game core converts the markers. Without a
// designed pivot it follows the unit itself, and it goes away when the unit falls.
#include "game/scenario/views/ScenarioFlowElementView.h"

#include "engine/rx/Disposable.h"

namespace Engine {
class Text;
}
namespace Game::Core {
class ModelAuthoring;
}

namespace Game::Scenario {

class ScenarioFlowDefendView : public ScenarioFlowElementView {
public:
  Engine::Ref<Engine::Text> _health;
  Engine::Ref<Core::ModelAuthoring> _authoring;

  void Awake() override;
  void OnDestroy() override {
    _subscriptions.Dispose();
    ScenarioFlowElementView::OnDestroy();
  }

  static void Reflect(Engine::TypeBuilder<ScenarioFlowDefendView>& type);

private:
  void ShowHealth(float health, float maximum) const;

  Engine::CompositeDisposable _subscriptions;
};

} // namespace Game::Scenario
