#pragma once
// A scroll view: dragging inside the viewport moves the content rectangle (horizontally,
// vertically or both); released, the content glides on and slows down (inertia). Clamped keeps
// the content covering the viewport; Elastic lets it be pulled past an edge and springs back.
// Presses on buttons inside still click unless the pointer moved past the drag threshold.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/math/Vector.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace Engine {

class RectTransform;

enum class ScrollMovement { Unrestricted, Elastic, Clamped };

class ScrollRect final : public Behaviour,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler {
public:
  ScrollRect() = default;
  ScrollRect(const ScrollRect& other);

  Ref<RectTransform> Content;
  // The visible window; this object's rectangle when not set.
  Ref<RectTransform> Viewport;
  bool Horizontal = true;
  bool Vertical = true;
  ScrollMovement MovementType = ScrollMovement::Elastic;
  // Seconds the content takes to spring back after being pulled past an edge.
  float Elasticity = 0.1f;
  bool Inertia = true;
  // Fraction of the speed kept after one second of gliding.
  float DecelerationRate = 0.135f;
  // Canvas units per second.
  Vector2 Velocity{0.0f, 0.0f};
  UiEvent<Vector2> OnValueChanged; // normalized position

  bool IsDragging() const { return _dragging; }
  // 0..1 on each axis: 0 shows the content's left (bottom) edge, 1 its right (top) edge.
  Vector2 NormalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  // How far the content lies past the viewport's edges (zero when it covers the viewport).
  Vector2 Overshoot() const;

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void LateUpdate() override;

private:
  RectTransform* ViewRect() const;
  float UnitsPerPixel() const;
  // Where the content's position would have to move to cover the viewport.
  Vector2 OffsetToBounds(Vector2 anchoredPosition) const;
  void Move(Vector2 anchoredPosition);

  bool _dragging = false;
  Vector2 _pointerStart{0.0f, 0.0f};
  Vector2 _contentStart{0.0f, 0.0f};
  Vector2 _lastDragPosition{0.0f, 0.0f};
  double _lastDragTime = 0.0;
  Vector2 _springVelocity{0.0f, 0.0f};
};

} // namespace Engine
