/*
 * Turns anchors, pivot, anchored position and size delta into a rectangle around the pivot and a
 * local position for the Transform. Setters mark the cache dirty and lay out at once; queries go
 * through EnsureUpToDate, which first updates the nearest widget above and then calls Refresh, or
 * RefreshForScreen for a root canvas. A changed rectangle travels down through RefreshChildren.
 * The cache also remembers the position it last wrote, so a Transform found elsewhere counts as
 * moved from outside and the anchored position follows it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/assets/Reflect.h"
#include "engine/core/Transform.h"
#include "engine/device/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiMatrix.h"

#include <algorithm>

QUIVER_TYPE(Engine::RectTransform, "Engine.RectTransform") {
  using Engine::RectTransform;
  using Engine::Vector2;
  type.Base<Engine::Component>();
  type.Property<Vector2>("AnchorMin", [](RectTransform& r, Vector2 v) { r.SetAnchorMin(v); });
  type.Property<Vector2>("AnchorMax", [](RectTransform& r, Vector2 v) { r.SetAnchorMax(v); });
  type.Property<Vector2>("Pivot", [](RectTransform& r, Vector2 v) { r.SetPivot(v); });
  type.Property<Vector2>("AnchoredPosition", [](RectTransform& r, Vector2 v) { r.SetAnchoredPosition(v); });
  type.Property<Vector2>("SizeDelta", [](RectTransform& r, Vector2 v) { r.SetSizeDelta(v); });
  // Designers may give the corners instead of position and size (applied after them).
  type.Property<Vector2>("OffsetMin", [](RectTransform& r, Vector2 v) { r.SetOffsetMin(v); });
  type.Property<Vector2>("OffsetMax", [](RectTransform& r, Vector2 v) { r.SetOffsetMax(v); });
}

namespace Engine {

// Reads the position through the accessor so that a Transform move not yet taken over is copied
// too. The cache members keep their defaults, so the copy computes its own layout.
RectTransform::RectTransform(const RectTransform& other)
    : Component(other), _anchorMin(other._anchorMin), _anchorMax(other._anchorMax), _pivot(other._pivot),
      _anchoredPosition(other.AnchoredPosition()), _sizeDelta(other._sizeDelta) {}

const Vector2& RectTransform::AnchoredPosition() const {
  // A move of the Transform since the last layout is taken over here.
  if (_written && GetGameObject()) EnsureUpToDate();
  return _anchoredPosition;
}

// Without an object the value is just marked dirty; Awake runs the first layout.
void RectTransform::Changed() {
  _dirty = true;
  if (GetGameObject()) EnsureUpToDate();
}

void RectTransform::SetAnchorMin(const Vector2& v) {
  if (v == _anchorMin) return;
  _anchorMin = v;
  Changed();
}
void RectTransform::SetAnchorMax(const Vector2& v) {
  if (v == _anchorMax) return;
  _anchorMax = v;
  Changed();
}
// Each setter lays out by itself, so when both values change there is a layout in between with the
// new minimum and the old maximum.
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}
void RectTransform::SetPivot(const Vector2& v) {
  if (v == _pivot) return;
  _pivot = v;
  Changed();
}
// There is no early return for an equal value. Clearing _written makes the next layout count as a
// resize, which raises the version and refreshes the children, so callers that repeat a position
// should compare first.
void RectTransform::SetAnchoredPosition(const Vector2& v) {
  // An explicit position wins over a Transform move that the layout has not seen yet.
  _written = false;
  _anchoredPosition = v;
  Changed();
}
void RectTransform::SetSizeDelta(const Vector2& v) {
  if (v == _sizeDelta) return;
  _sizeDelta = v;
  Changed();
}

Vector2 RectTransform::OffsetMin() const { return AnchoredPosition() - _sizeDelta * _pivot; }
Vector2 RectTransform::OffsetMax() const {
  return AnchoredPosition() + _sizeDelta * (Vector2(1.0f) - _pivot);
}

// Moves the lower-left corner and keeps the upper-right one. On one axis with position 10, size
// delta 100 and pivot 0.5 the offsets are -40 and 60; setting the minimum to -20 gives position 20
// and delta 80, and the maximum is still 60. The position is worked out before SetSizeDelta
// changes the values it depends on.
void RectTransform::SetOffsetMin(const Vector2& v) {
  const Vector2 offset = v - OffsetMin();
  const Vector2 position = AnchoredPosition() + offset * (Vector2(1.0f) - _pivot);
  SetSizeDelta(_sizeDelta - offset);
  SetAnchoredPosition(position);
}

// The mirror case: the lower-left corner stays. From the same start, a maximum of 80 gives
// position 20 and delta 120, with the minimum still -40.
void RectTransform::SetOffsetMax(const Vector2& v) {
  const Vector2 offset = v - OffsetMax();
  const Vector2 position = AnchoredPosition() + offset * _pivot;
  SetSizeDelta(_sizeDelta + offset);
  SetAnchoredPosition(position);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const int i = static_cast<int>(axis);
  const Vector2 parentSize = ParentRect().size();
  Vector2 delta = _sizeDelta;
  // The anchors already span part of the parent, and the delta supplies the rest: in a parent of
  // 400 with anchors 0.25 and 0.75, a size of 300 needs 100 and a size of 150 needs -50.
  delta[i] = size - parentSize[i] * (_anchorMax[i] - _anchorMin[i]);
  SetSizeDelta(delta);
}

void RectTransform::SetSize(const Vector2& size) {
  SetSizeWithCurrentAnchors(Axis::Horizontal, size.x);
  SetSizeWithCurrentAnchors(Axis::Vertical, size.y);
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
  const int i = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
  const bool farEdge = edge == Edge::Top || edge == Edge::Right;
  Vector2 min = _anchorMin, max = _anchorMax, delta = _sizeDelta, position = AnchoredPosition();
  min[i] = max[i] = farEdge ? 1.0f : 0.0f;
  delta[i] = size;
  // Offsets from a far edge point back into the parent. With inset 10, size 100 and pivot 0.5 the
  // right edge gives -60 and the left edge 60.
  position[i] = farEdge ? -inset - size * (1.0f - _pivot[i]) : inset + size * _pivot[i];
  SetAnchors(min, max);
  SetSizeDelta(delta);
  SetAnchoredPosition(position);
}

RectTransform* RectTransform::Require(GameObject* go) {
  if (auto* r = go->GetComponent<RectTransform>()) return r;
  return go->AddComponent<RectTransform>();
}

Canvas* RectTransform::ScreenDrivingCanvas() const {
  Canvas* canvas = GetComponent<Canvas>();
  return canvas && canvas->IsRootCanvas() ? canvas : nullptr;
}

Rect RectTransform::ParentRect() const {
  const Transform* parent = GetTransform() ? GetTransform()->Parent() : nullptr;
  if (!parent) return Rect();
  // A plain Transform in between gives a point-sized parent at its origin.
  const auto* parentRect = parent->GetGameObject()->GetComponent<RectTransform>();
  return parentRect ? parentRect->LocalRect() : Rect();
}

void RectTransform::EnsureUpToDate() const {
  if (!GetGameObject()) return;
  if (const Canvas* canvas = ScreenDrivingCanvas()) {
    RefreshForScreen(*canvas);
    return;
  }
  // The widget above (even across plain Transforms) places its Transform first.
  bool direct = true;
  for (const Transform* p = GetTransform()->Parent(); p; p = p->Parent(), direct = false) {
    if (const auto* above = p->GetGameObject()->GetComponent<RectTransform>()) {
      // The call is needed even when the rectangle goes unused, because it brings the Transforms
      // above up to date.
      const Rect parentRect = above->LocalRect();
      Refresh(direct ? parentRect : Rect());
      return;
    }
  }
  Refresh(Rect());
}

// Stops at direct children: a widget below a plain Transform lays out against a point-sized
// parent, so this rectangle does not affect it. Root canvases are skipped because they follow the
// screen.
void RectTransform::RefreshChildren() const {
  for (const Transform* child : GetTransform()->Children()) {
    const GameObject* go = child->GetGameObject();
    const auto* r = go->GetComponent<RectTransform>();
    if (!r) continue;
    if (const auto* c = go->GetComponent<Canvas>(); c && c->IsRootCanvas()) continue;
    r->Refresh(_rect);
  }
}

Rect RectTransform::LocalRect() const {
  EnsureUpToDate();
  return _rect;
}

const Rect& RectTransform::Refresh(const Rect& parentRect) const {
  Transform* t = GetTransform();
  const Vector3 local = t->LocalPosition();
  // A difference from the last written position means other code moved the Transform. Depth is not
  // compared, and the layout keeps it.
  const bool moved = _written && (local.x != _writtenPosition.x || local.y != _writtenPosition.y);
  if (!_dirty && !moved && _written && parentRect == _parentSeen) return _rect;

  const Vector2 parentMin = parentRect.position();
  const Vector2 parentSize = parentRect.size();
  // The parent's rectangle is relative to its pivot, and so are these points. A parent 400 wide
  // with pivot 0.5 starts at -200; anchors at 1 lie at 200, and an anchored position of -60 puts
  // the pivot at 140.
  const Vector2 anchorMin = parentMin + _anchorMin * parentSize;
  const Vector2 anchorMax = parentMin + _anchorMax * parentSize;
  const Vector2 reference = anchorMin + (anchorMax - anchorMin) * _pivot;
  // Solves the placement backwards, so the layout below reproduces the moved position instead of
  // undoing it.
  if (moved) _anchoredPosition = Vector2(local) - reference;

  const Vector2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
  const Rect rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
  const Vector2 position = reference + _anchoredPosition;
  const bool resized = !_written || rect != _rect;
  if (resized || position != _writtenPosition) ++_version;
  // Stored before the children are refreshed, since RefreshChildren hands them _rect.
  _rect = rect;
  _parentSeen = parentRect;
  _dirty = false;
  _writtenPosition = position;
  _written = true;
  if (local.x != position.x || local.y != position.y) t->SetLocalPosition(Vector3(position, local.z));
  // A mere move needs no pass over the children, whose positions are relative to this Transform.
  if (resized) RefreshChildren();
  return _rect;
}

// Ignores anchors, size delta and anchored position. A 1920 by 1080 screen at scale 2 gives 960 by
// 540 units, with a pivot of 0.5 placed at pixel (960, 540).
const Rect& RectTransform::RefreshForScreen(const Canvas& canvas) const {
  Transform* t = GetTransform();
  const float scale = canvas.ScaleFactor();
  const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  const Vector2 size = screen / scale;
  const Rect rect(-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y);
  const bool resized = !_written || rect != _rect;
  if (resized) ++_version;
  _rect = rect;
  _dirty = false;
  _written = true;

  // The canvas maps its units onto the screen: pivot at its place in pixels, one unit = scale px.
  const Vector3 position(_pivot * screen, 0.0f);
  Vector3 localScale(scale, scale, 1.0f);
  const Quaternion identity(1, 0, 0, 0);
  if (const Transform* parent = t->Parent()) {
    const Vector3 parentScale = parent->LossyScale();
    // Cancels the parent's scale: scale 2 under a parent of 0.5 needs a local scale of 4. A zero
    // axis counts as 1 to avoid dividing by zero.
    localScale /= Vector3(parentScale.x != 0 ? parentScale.x : 1, parentScale.y != 0 ? parentScale.y : 1,
                          parentScale.z != 0 ? parentScale.z : 1);
    if (t->Position() != position) t->SetPosition(position);
    if (t->Rotation() != identity) t->SetRotation(identity);
  } else {
    if (t->LocalPosition() != position) t->SetLocalPosition(position);
    if (t->LocalRotation() != identity) t->SetLocalRotation(identity);
  }
  if (t->LocalScale() != localScale) t->SetLocalScale(localScale);
  // Read back from the Transform, because under a parent the local position can differ from the
  // pixel position.
  _writtenPosition = Vector2(t->LocalPosition());
  if (resized) RefreshChildren();
  return _rect;
}

void RectTransform::GetScreenCorners(Vector2 out[4]) const {
  // Must come before WorldOf, as it updates the Transforms that the matrix is built from.
  const Rect r = LocalRect();
  const UiMatrix m = UiMatrix::WorldOf(GetTransform());
  out[0] = m.Apply({r.xMin(), r.yMin()});
  out[1] = m.Apply({r.xMin(), r.yMax()});
  out[2] = m.Apply({r.xMax(), r.yMax()});
  out[3] = m.Apply({r.xMax(), r.yMin()});
}

Rect RectTransform::ScreenRect() const {
  Vector2 c[4];
  GetScreenCorners(c);
  Vector2 lo = c[0], hi = c[0];
  // A rotated widget gets larger bounds: a square of 100 turned by 45 degrees measures about 141.
  for (int i = 1; i < 4; ++i) lo = glm::min(lo, c[i]), hi = glm::max(hi, c[i]);
  return Rect::MinMaxRect(lo.x, lo.y, hi.x, hi.y);
}

Rect RectTransform::CanvasRect() const {
  const Rect screen = ScreenRect();
  const Canvas* root = RootCanvas();
  const float s = root ? root->ScaleFactor() : 1.0f;
  return Rect(screen.x / s, screen.y / s, screen.width / s, screen.height / s);
}

Canvas* RectTransform::RootCanvas() const {
  Canvas* found = nullptr;
  // Climbs to the top without stopping at the first match, so the outermost canvas wins.
  for (const GameObject* go = GetGameObject(); go; go = go->ParentObject())
    if (auto* c = go->GetComponent<Canvas>()) found = c;
  return found;
}

} // namespace Engine
