#pragma once
// Axis-aligned 2D rectangle (screen or UI space) given by its corner and size.
#include "engine/math/Vector.h"

namespace Engine {

struct Rect {
  float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;

  constexpr Rect() = default;
  constexpr Rect(float left, float bottom, float w, float h) : x(left), y(bottom), width(w), height(h) {}
  static constexpr Rect MinMaxRect(float xMin, float yMin, float xMax, float yMax) {
    return {xMin, yMin, xMax - xMin, yMax - yMin};
  }

  // With a negative width or height the minimum and maximum swap sides.
  constexpr float xMin() const { return width < 0.0f ? x + width : x; }
  constexpr float xMax() const { return width < 0.0f ? x : x + width; }
  constexpr float yMin() const { return height < 0.0f ? y + height : y; }
  constexpr float yMax() const { return height < 0.0f ? y : y + height; }
  constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  constexpr Vector2 size() const { return {width, height}; }
  constexpr Vector2 position() const { return {x, y}; }

  // Minimum edges inside, maximum edges outside, so tiled rects never both claim a point.
  constexpr bool Contains(const Vector2& p) const {
    return p.x >= xMin() && p.x < xMax() && p.y >= yMin() && p.y < yMax();
  }
  // True when the interiors intersect; rects that only touch do not overlap.
  constexpr bool Overlaps(const Rect& o) const {
    return o.xMax() > xMin() && o.xMin() < xMax() && o.yMax() > yMin() && o.yMin() < yMax();
  }

  friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

}  // namespace Engine
