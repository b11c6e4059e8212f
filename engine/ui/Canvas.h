#pragma once
// A screen-space overlay: the widgets below it are drawn over the 3D view, canvases in order of
// SortingOrder (higher on top). A canvas inside another canvas draws with its parent in hierarchy
// order unless it overrides the sorting; disabling a canvas hides (and stops input to) everything
// below it while its objects stay active.
#include "engine/core/Component.h"

#include <vector>

namespace Engine {

class RectTransform;

class Canvas final : public Behaviour {
public:
  int SortingOrder = 0;
  // For a canvas inside another one: draw as a canvas of its own, placed by SortingOrder.
  bool OverrideSorting = false;

  // True when no canvas sits above this one.
  bool IsRootCanvas() const;
  Canvas* RootCanvas();
  // Screen pixels per canvas unit: the root canvas's scaler decides (1 without one).
  float ScaleFactor() const;
  RectTransform* GetRectTransform() const;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

  // Enabled canvases in enabling order (the widget system sorts them itself).
  static const std::vector<Canvas*>& AllEnabled();
};

} // namespace Engine
