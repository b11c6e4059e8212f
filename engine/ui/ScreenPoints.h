#pragma once
// Points of the 3D scene that the game draws for the player and a player reads off the screen
// (the aim preview's landing point): each has a source that says where it is on screen now, or
// that it is not shown. The widget dump lists them beside the widgets, in a canvas "Screen
// Points", so tools and the on-screen playtester see them where a person does.
#include "engine/math/Vector.h"

#include <functional>
#include <string>
#include <vector>

namespace Engine {

struct UiWidgetInfo;

class ScreenPoints {
public:
  // True with the point in screen pixels (origin top-left, y down) when it is shown now.
  using Source = std::function<bool(Vector2& topLeft)>;
  static constexpr const char* CanvasName = "Screen Points";

  // One point per owner and name; adding again replaces the source.
  static void Add(const void* owner, const std::string& name, Source source);
  static void Remove(const void* owner);
  // The points shown now, as widgets of kind "Point" with an empty rectangle at the point.
  static void Collect(std::vector<UiWidgetInfo>& out);
};

} // namespace Engine
