#pragma once
// An arrow at the edge of the screen that points at a tracked target while the target or its
// marker is off screen (or behind the camera), or the warning variant for a ranged attacker about to shoot.
// Its anchored position is measured from the centre of the indicator container.
#include "game/views/HudHooks.h"

#include "engine/core/Object.h"
#include "engine/math/Vector.h"

namespace Engine {
class Image;
class RectTransform;
} // namespace Engine

namespace UI {

class TargetIndicator : public Views::ITargetIndicator {
public:
  TargetIndicator() = default;
  TargetIndicator(const TargetIndicator& other)
      : ITargetIndicator(other), _indicatorImage(other._indicatorImage), _warningImage(other._warningImage) {}

  // Designer values.
  Engine::Ref<Engine::Image> _indicatorImage;
  Engine::Ref<Engine::Image> _warningImage;

  void SetTrackedTransform(Engine::Transform* tracked) override;
  void SetMarkerPoint(Engine::Transform* pivot, const Engine::Vector3& offset) override;
  void SetIndicatorVisibility(bool state) override;
  void SetIcon(Views::IndicatorIcon icon) override;

  // Half-extents of the area the arrow moves in, for the current canvas.
  float BorderX() const { return _borderX; }
  float BorderY() const { return _borderY; }
  bool TargetVisible() const { return _targetVisible; }

  void Start() override;
  void LateUpdate() override;

private:
  void MeasureBorders();
  void ShowImages(bool indicator, bool warning);

  Engine::Ref<Engine::RectTransform> _rect;
  Engine::Ref<Engine::RectTransform> _canvasRect;
  float _borderX = 0.0f;
  float _borderY = 0.0f;
  Engine::Ref<Engine::Transform> _trackedTransform;
  Engine::Ref<Engine::Transform> _markerPivot;
  Engine::Vector3 _markerOffset{0.0f};
  Views::IndicatorIcon _currentIconType = Views::IndicatorIcon::Direction;
  bool _state = false;
  bool _targetVisible = true;
};

} // namespace UI
