#pragma once
// A HUD marker that follows a point of the world and pulses: its icon scales between 1 and
// 1 + `_scale` at `_speed`. It needs the HUD's world-to-canvas conversion to follow the point;
// without one it only pulses.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace Engine {
class Image;
class Transform;
template <class T> class TypeBuilder;
} // namespace Engine

namespace Game::Scenario {

class IWorldToCanvas;

class ScenarioFlowElementView : public Engine::Behaviour {
public:
  Engine::Ref<Engine::Transform> _trackingPivot;
  Engine::Ref<Engine::Image> _iconImage;
  float _speed = 5.0f;
  float _scale = 0.5f;

  // The icon's scale at game time t.
  float PulseScale(double t) const;

  void LateUpdate() override;

  static void Reflect(Engine::TypeBuilder<ScenarioFlowElementView>& type);

private:
  IWorldToCanvas* Converter();

  Engine::Ref<Engine::Component> _converter;
  int64_t _lastSearchFrame = -1000;
};

} // namespace Game::Scenario
