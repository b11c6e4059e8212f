#pragma once
// The widget system's frame work: lays out every enabled canvas (layout groups, then rectangles,
// top-down), lists the graphics in drawing order (canvases by SortingOrder, then hierarchy order
// with later siblings on top), finds the topmost graphic under a screen point, and turns the
// graphics into the interface draw list that the renderer puts over the 3D view.
#include "engine/math/Vector.h"
#include "engine/render/UiDrawList.h"
#include "engine/ui/UiMatrix.h"

#include <vector>

namespace Engine {

class Canvas;
class Graphic;
class GameObject;

class UiSystem {
public:
  struct Item {
    Graphic* Target = nullptr;
    Canvas* Owner = nullptr; // the canvas that draws it
    UiMatrix ToScreen;
    Rect LocalRect;
    float Alpha = 1.0f;
    bool BlocksRaycasts = true;
    // Set below a RectMask: the screen rectangle the graphic is cut to.
    bool Clipped = false;
    Rect Clip;
  };

  // Brings layouts up to date and rebuilds the list of graphics.
  static void Refresh();
  // The graphics of the last refresh, bottom first (valid until objects are destroyed).
  static const std::vector<Item>& Items();
  // Refreshes and finds the topmost graphic under the point that catches pointers; none when the
  // point is over no widget.
  static Graphic* Raycast(Vector2 screenPoint);
  // Refreshes and appends every canvas's triangles; the list is in screen pixels of a target of
  // the given size (the screen, or a render target of another resolution).
  static void BuildDrawList(UiDrawList& list, int targetWidth, int targetHeight);
};

} // namespace Engine
