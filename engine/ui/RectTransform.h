#pragma once
// The layout rectangle of a widget, kept beside the object's Transform. Anchors are fractions of
// the parent rectangle (the nearest RectTransform above, or the screen for a root canvas); the
// pivot is the point of the rectangle that the anchored position places and that rotation and
// scale turn about. The computed rectangle is cached and recomputed when a value or the parent's
// rectangle changes. The Transform's local position is kept at the pivot (relative to the parent's
// pivot), so Transform::Position() of a widget on an overlay canvas reads screen pixels, and moving
// the Transform (or re-parenting with keepWorldPose) moves the anchored position with it. A plain
// Transform between two widgets counts as a point-sized parent at its origin.
#include "engine/core/Component.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector.h"

#include <cstdint>

namespace Engine {

class Canvas;

class RectTransform final : public Component {
public:
  // The object's RectTransform, added when it has none (widgets need one to be laid out). Widgets
  // call it when they start, after the code or file that made them has added what it wanted.
  static RectTransform* Require(GameObject* go);

  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Edge { Left, Right, Top, Bottom };

  RectTransform() = default;
  RectTransform(const RectTransform& other);

  const Vector2& AnchorMin() const { return _anchorMin; }
  const Vector2& AnchorMax() const { return _anchorMax; }
  const Vector2& Pivot() const { return _pivot; }
  const Vector2& AnchoredPosition() const;
  const Vector2& SizeDelta() const { return _sizeDelta; }
  void SetAnchorMin(const Vector2& v);
  void SetAnchorMax(const Vector2& v);
  void SetAnchors(const Vector2& min, const Vector2& max);
  void SetPivot(const Vector2& v);
  void SetAnchoredPosition(const Vector2& v);
  void SetSizeDelta(const Vector2& v);

  // Lower-left and upper-right corners relative to the anchor corners.
  Vector2 OffsetMin() const;
  Vector2 OffsetMax() const;
  void SetOffsetMin(const Vector2& v);
  void SetOffsetMax(const Vector2& v);

  // Makes the rectangle `size` wide (or high) whatever the anchors spread is.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  void SetSize(const Vector2& size);
  // Anchors to one parent edge and places the rectangle `inset` from it with the given size.
  void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

  // The rectangle relative to the pivot, in local units (canvas units unless scaled).
  Rect LocalRect() const;
  Vector2 Size() const { return LocalRect().size(); }
  // The four corners in screen pixels: lower-left, upper-left, upper-right, lower-right.
  void GetScreenCorners(Vector2 out[4]) const;
  // Bounding rectangle of the corners in screen pixels (origin bottom-left).
  Rect ScreenRect() const;
  // Bounding rectangle in the units of the root canvas, from its lower-left corner.
  Rect CanvasRect() const;
  // The canvas with no canvas above it that holds this widget; none outside canvases.
  Canvas* RootCanvas() const;

  // Increments whenever the computed rectangle or the pivot's place in the parent changes.
  uint64_t Version() const { return _version; }

  // Layout pass: recomputes against the given parent rectangle (the lazy accessors above find
  // it themselves). A root canvas's rectangle follows the screen instead.
  const Rect& Refresh(const Rect& parentRect) const;
  const Rect& RefreshForScreen(const Canvas& canvas) const;
  // The rectangle of the parent this widget lays out in (see the class comment).
  Rect ParentRect() const;
  // The canvas on this object when it has no canvas above it (its rectangle follows the screen).
  Canvas* ScreenDrivingCanvas() const;

  // Places the Transform as soon as the widget exists or changes parent.
  void Awake() override { EnsureUpToDate(); }
  void OnTransformParentChanged() override { EnsureUpToDate(); }

private:
  // Values change the layout at once, so Transforms (and keepWorldPose re-parenting) always see
  // current positions; the screen's size is picked up by the next layout pass or query.
  void Changed();
  void EnsureUpToDate() const;
  void RefreshChildren() const;

  Vector2 _anchorMin{0.5f, 0.5f};
  Vector2 _anchorMax{0.5f, 0.5f};
  Vector2 _pivot{0.5f, 0.5f};
  mutable Vector2 _anchoredPosition{0.0f, 0.0f};
  Vector2 _sizeDelta{100.0f, 100.0f};

  // Cache of the last layout.
  mutable bool _dirty = true;
  mutable bool _written = false; // the Transform's position was set by the layout
  mutable Rect _parentSeen;
  mutable Rect _rect;
  mutable Vector2 _writtenPosition{0.0f, 0.0f};
  mutable uint64_t _version = 0;
};

} // namespace Engine
