/*
 * Moves a content rectangle by pointer drags and, between drags, lets it glide or spring back
 * frame by frame. OnBeginDrag records where pointer and content started, OnDrag computes the new
 * position from that grip, and LateUpdate takes over once _dragging is cleared. Both hand their
 * result to Move, the one place here that writes the content's position and raises OnValueChanged.
 * OffsetToBounds is the shared measure of how far a position leaves the viewport uncovered.
 * Velocity carries the speed of the drag into the glide.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/assets/Reflect.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/math/Mathf.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

QUIVER_ENUM(Engine::ScrollMovement, "Engine.ScrollMovement",
            {"Unrestricted", Engine::ScrollMovement::Unrestricted},
            {"Elastic", Engine::ScrollMovement::Elastic}, {"Clamped", Engine::ScrollMovement::Clamped});

QUIVER_TYPE(Engine::RectMask, "Engine.RectMask") { type.Base<Engine::Behaviour>(); }

QUIVER_TYPE(Engine::ScrollRect, "Engine.ScrollRect") {
  using Engine::ScrollRect;
  type.Base<Engine::Behaviour>();
  type.Field("Content", &ScrollRect::Content);
  type.Field("Viewport", &ScrollRect::Viewport);
  type.Field("Horizontal", &ScrollRect::Horizontal);
  type.Field("Vertical", &ScrollRect::Vertical);
  type.Field("MovementType", &ScrollRect::MovementType);
  type.Field("Elasticity", &ScrollRect::Elasticity);
  type.Field("Inertia", &ScrollRect::Inertia);
  type.Field("DecelerationRate", &ScrollRect::DecelerationRate);
}

namespace Engine {

// Settings only: the drag state, the velocities and the OnValueChanged listeners start fresh, so a
// copy made mid-drag is at rest. A new setting has to be added to this list or copies lose it.
ScrollRect::ScrollRect(const ScrollRect& other)
    : Behaviour(other), IInitializePotentialDragHandler(), IBeginDragHandler(), IDragHandler(),
      IEndDragHandler(), Content(other.Content), Viewport(other.Viewport), Horizontal(other.Horizontal),
      Vertical(other.Vertical), MovementType(other.MovementType), Elasticity(other.Elasticity),
      Inertia(other.Inertia), DecelerationRate(other.DecelerationRate) {}

RectTransform* ScrollRect::ViewRect() const {
  if (RectTransform* view = Viewport.Get()) return view;
  return GetComponent<RectTransform>();
}

// Pointer positions are pixels while anchored positions are canvas units: at a scale factor of 2 a
// 10 pixel drag moves the content 5 units. Without a canvas, or with a scale that is not positive,
// one pixel counts as one unit.
float ScrollRect::UnitsPerPixel() const {
  const RectTransform* view = ViewRect();
  Canvas* canvas = view ? view->RootCanvas() : nullptr;
  const float scale = canvas ? canvas->ScaleFactor() : 1.0f;
  return scale > 0.0f ? 1.0f / scale : 1.0f;
}

// Both rectangles are compared in the canvas's units: the content's rectangle moved to where
// the given position would put it.
Vector2 ScrollRect::OffsetToBounds(Vector2 anchoredPosition) const {
  RectTransform* content = Content.Get();
  RectTransform* view = ViewRect();
  if (content == nullptr || view == nullptr) return {0.0f, 0.0f};
  const Rect viewRect = view->CanvasRect();
  Rect contentRect = content->CanvasRect();
  const Vector2 shift = anchoredPosition - content->AnchoredPosition();
  contentRect.x += shift.x;
  contentRect.y += shift.y;
  Vector2 offset{0.0f, 0.0f};
  for (int axis = 0; axis < 2; ++axis) {
    const float vMin = axis == 0 ? viewRect.xMin() : viewRect.yMin();
    const float vMax = axis == 0 ? viewRect.xMax() : viewRect.yMax();
    const float cMin = axis == 0 ? contentRect.xMin() : contentRect.yMin();
    const float cMax = axis == 0 ? contentRect.xMax() : contentRect.yMax();
    float o = 0.0f;
    // With a view from 0 to 100, content from -150 to 70 ends 30 short and gets +30, while content
    // from 20 to 60 gets -20 and lands on the view's low edge.
    if (cMax - cMin < vMax - vMin)
      o = vMin - cMin; // smaller than the view: keep it at the start
    else if (cMin > vMin)
      o = vMin - cMin;
    else if (cMax < vMax)
      o = vMax - cMax;
    offset[axis] = o;
  }
  return offset;
}

Vector2 ScrollRect::Overshoot() const {
  RectTransform* content = Content.Get();
  return content ? -OffsetToBounds(content->AnchoredPosition()) : Vector2(0.0f);
}

void ScrollRect::Move(Vector2 position) {
  RectTransform* content = Content.Get();
  if (content == nullptr) return;
  const Vector2 current = content->AnchoredPosition();
  if (!Horizontal) position.x = current.x;
  if (!Vertical) position.y = current.y;
  if (MovementType == ScrollMovement::Clamped) position += OffsetToBounds(position);
  // LateUpdate ends here on every frame it runs through, so without this check listeners would
  // hear of changes while the content rests.
  if (position == current) return;
  content->SetAnchoredPosition(position);
  OnValueChanged.Invoke(NormalizedPosition());
}

Vector2 ScrollRect::NormalizedPosition() const {
  RectTransform* content = Content.Get();
  RectTransform* view = ViewRect();
  if (content == nullptr || view == nullptr) return {0.0f, 0.0f};
  const Rect v = view->CanvasRect(), c = content->CanvasRect();
  Vector2 out{0.0f, 0.0f};
  const float spanX = c.width - v.width, spanY = c.height - v.height;
  // A view from 0 to 100 over content from -50 to 250 has a span of 200 and reads 50 / 200 = 0.25.
  // Content no larger than the view reads 0, which also keeps the division off zero; the clamp
  // hides an elastic pull.
  out.x = spanX > 0.0f ? std::clamp((v.xMin() - c.xMin()) / spanX, 0.0f, 1.0f) : 0.0f;
  out.y = spanY > 0.0f ? std::clamp((v.yMin() - c.yMin()) / spanY, 0.0f, 1.0f) : 0.0f;
  return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
  RectTransform* content = Content.Get();
  RectTransform* view = ViewRect();
  if (content == nullptr || view == nullptr) return;
  const Rect v = view->CanvasRect(), c = content->CanvasRect();
  Vector2 target = content->AnchoredPosition();
  // The reverse of NormalizedPosition: with a span of 200, 0.25 puts the content's low edge 50
  // before the view's. An axis on which the content fits keeps its position.
  if (c.width > v.width)
    target.x += (v.xMin() - (c.width - v.width) * std::clamp(position.x, 0.0f, 1.0f)) - c.xMin();
  if (c.height > v.height)
    target.y += (v.yMin() - (c.height - v.height) * std::clamp(position.y, 0.0f, 1.0f)) - c.yMin();
  // A glide left running would carry the content away from the requested place.
  Velocity = {0.0f, 0.0f};
  Move(target);
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*data*/) { Velocity = {0.0f, 0.0f}; }

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* content = Content.Get();
  if (content == nullptr) return;
  _dragging = true;
  // From where the finger went down, so the content stays under it past the drag threshold.
  _pointerStart = data.PressPosition;
  _contentStart = content->AnchoredPosition();
  _lastDragPosition = data.Position;
  _lastDragTime = Time::UnscaledTime();
  Velocity = {0.0f, 0.0f};
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* content = Content.Get();
  if (!_dragging || content == nullptr) return;
  const float units = UnitsPerPixel();
  // Measured from the grip, not added up event by event, so easing or clamping in one event does
  // not build up in the next.
  Vector2 target = _contentStart + (data.Position - _pointerStart) * units;
  if (MovementType == ScrollMovement::Elastic) {
    // Past an edge the content follows the pointer ever more reluctantly.
    const Vector2 offset = OffsetToBounds(target);
    const Rect view = ViewRect()->CanvasRect();
    for (int axis = 0; axis < 2; ++axis) {
      if (offset[axis] == 0.0f) continue;
      const float size = axis == 0 ? view.width : view.height;
      const float over = -offset[axis];
      // The shown pull nears the view's size but never reaches it: 100 units past the edge of a
      // 100 unit view show as (1 - 1 / 1.55) * 100, about 35.
      const float eased = size > 0.0f ? (1.0f - 1.0f / (std::fabs(over) * 0.55f / size + 1.0f)) * size : 0.0f;
      target[axis] += offset[axis] + std::copysign(eased, over);
    }
  }
  // The speed of the last moves, smoothed, carries on as inertia when the pointer lets go.
  const double now = Time::UnscaledTime();
  const double dt = now - _lastDragTime;
  if (dt > 1e-4) {
    const Vector2 speed = (data.Position - _lastDragPosition) * units / static_cast<float>(dt);
    // Each sample closes half the gap: from rest, a steady 400 units per second reads 200, 300,
    // 350.
    Velocity = Velocity + (speed - Velocity) * 0.5f;
  }
  _lastDragPosition = data.Position;
  _lastDragTime = now;
  Move(target);
}

void ScrollRect::OnEndDrag(PointerEventData& /*data*/) {
  _dragging = false;
  if (!Inertia) Velocity = {0.0f, 0.0f};
  if (!Horizontal) Velocity.x = 0.0f;
  if (!Vertical) Velocity.y = 0.0f;
}

void ScrollRect::LateUpdate() {
  RectTransform* content = Content.Get();
  if (content == nullptr || _dragging) return;
  const float dt = Time::UnscaledDeltaTime();
  if (dt <= 0.0f) return;
  Vector2 position = content->AnchoredPosition();
  const Vector2 offset = OffsetToBounds(position);
  for (int axis = 0; axis < 2; ++axis) {
    if (MovementType == ScrollMovement::Elastic && offset[axis] != 0.0f) {
      // Spring back to the edge; the glide stops at once.
      float speed = _springVelocity[axis];
      position[axis] = Mathf::SmoothDamp(position[axis], position[axis] + offset[axis], speed,
                                         std::max(0.01f, Elasticity), dt);
      if (std::fabs(speed) < 1.0f && std::fabs(offset[axis]) < 0.5f) {
        position[axis] += offset[axis];
        speed = 0.0f;
      }
      _springVelocity[axis] = speed;
      Velocity[axis] = 0.0f;
    } else if (Inertia) {
      // The power makes the slowdown independent of frame rate: at 0.135, 1000 units per second
      // fall to about 367 after half a second, in one step or in thirty.
      Velocity[axis] *= std::pow(DecelerationRate, dt);
      if (std::fabs(Velocity[axis]) < 1.0f) Velocity[axis] = 0.0f;
      position[axis] += Velocity[axis] * dt;
      _springVelocity[axis] = 0.0f;
    } else {
      Velocity[axis] = 0.0f;
    }
  }
  if (MovementType == ScrollMovement::Clamped) {
    // Move clamps the position itself; this look ahead drops the speed on an axis that hit an
    // edge, which would otherwise keep pushing against it.
    const Vector2 clamp = OffsetToBounds(position);
    for (int axis = 0; axis < 2; ++axis)
      if (clamp[axis] != 0.0f) Velocity[axis] = 0.0f;
  }
  Move(position);
}

} // namespace Engine
