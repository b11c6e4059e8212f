#pragma once
// A HUD marker that follows a point of the world and pulses: its icon scales between 1 and
// 1 + `_scale` at `_speed`. It needs the HUD's world-to-canvas conversion to follow the point;
// without one it only pulses. `_worldOffset` lifts the followed point (above a unit's head), and a
// marker given `_completeStep` goes away once that step is done (a checkpoint reached).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/rx/Disposable.h"

namespace Engine {
class Image;
class Transform;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::Scenario {

namespace FlowElements {
class ScenarioFlowElement;
}
class IWorldToCanvas;

class ScenarioFlowElementView : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Transform> _trackingPivot;
  Engine::Ref<Engine::Image> _iconImage;
  float _speed = 5.0f;
  float _scale = 0.5f;
  Engine::Vector3 _worldOffset{0.0f};
  Engine::Ref<FlowElements::ScenarioFlowElement> _completeStep;

  // The icon's scale at game time t.
  float PulseScale(double t) const;

  void Awake() override;
  void LateUpdate() override;
  void OnDestroy() override { _viewSubscriptions.Dispose(); }

  static void Reflect(Engine::TypeBuilder<ScenarioFlowElementView>& type);

protected:
  Engine::CompositeDisposable _viewSubscriptions;

private:
  IWorldToCanvas* Converter();

  Engine::Ref<Engine::Component> _converter;
  int64_t _lastSearchFrame = -1000;
};

} // namespace Game::Scenario
