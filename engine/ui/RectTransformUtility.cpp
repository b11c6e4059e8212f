/*
 * Converts between screen pixels and the local or canvas units of widgets, tests whether a point
 * hits a rectangle, and expresses the screen's safe area as anchors.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/device/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiMatrix.h"

namespace Engine {

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                                              Vector2& local) {
  rect.LocalRect(); // brings the chain of Transforms up to date
  UiMatrix inverse;
  // A matrix without an inverse, such as one with a zero scale, leaves no local point to report.
  if (!UiMatrix::WorldOf(rect.GetTransform()).Inverse(inverse)) {
    local = Vector2(0.0f);
    return false;
  }
  local = inverse.Apply(screenPoint);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
  Vector2 local;
  // A failed conversion counts as a miss, so the zeroed point is never tested.
  return ScreenPointToLocalPointInRectangle(rect, screenPoint, local) && rect.LocalRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToCanvasPosition(const RectTransform& canvasRect,
                                                    const Vector3& screenPoint) {
  const Vector2 size = canvasRect.Size();
  // With a screen 1920 wide and a canvas of 960 units, pixel 480 becomes 240, counted from the
  // lower-left corner.
  return {screenPoint.x * size.x / Screen::Width(), screenPoint.y * size.y / Screen::Height()};
}

void RectTransformUtility::SafeAreaAnchors(Vector2& anchorMin, Vector2& anchorMax) {
  const Rect safe = Screen::SafeArea();
  const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
  anchorMin = safe.position() / screen;
  // On a screen 2000 high, an area from 100 to 1900 gives 0.05 and 0.95.
  anchorMax = (safe.position() + safe.size()) / screen;
}

} // namespace Engine
