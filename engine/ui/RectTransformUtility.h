#pragma once
// Conversions between screen pixels and widget rectangles.
#include "engine/math/Vector.h"

namespace Engine {

class RectTransform;

class RectTransformUtility {
public:
  // The screen point in the rectangle's local space (relative to its pivot); false when the
  // rectangle is squashed flat and has no such point.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                 Vector2& local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);
  // A world point that the camera has projected to the screen (pixels, origin bottom-left, z the
  // depth, as from Camera::WorldToScreenPoint) in the units of a screen-filling canvas rectangle,
  // measured from its lower-left corner.
  static Vector2 WorldToCanvasPosition(const RectTransform& canvasRect, const Vector3& screenPoint);
  // The safe area as anchor fractions of the screen, for a container that must avoid notches.
  static void SafeAreaAnchors(Vector2& anchorMin, Vector2& anchorMax);
};

} // namespace Engine
