#pragma once
// How a tween blends and offsets a value type: vectors and plain numbers with + - *, rotations by
// spherical interpolation, colours ({r, g, b, a} structs) per channel. Specialise `TweenValue` for
// another type.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

template <class T>
concept RgbaValue = requires(T c) {
  c.r;
  c.g;
  c.b;
  c.a;
};

template <class T>
struct TweenValue {
  // Unclamped: overshooting eases extrapolate.
  static T Lerp(const T& from, const T& to, float t) { return from + (to - from) * t; }
  static T Offset(const T& start, const T& by) { return start + by; }
};

template <>
struct TweenValue<glm::quat> {
  static glm::quat Lerp(const glm::quat& from, const glm::quat& to, float t) { return glm::slerp(from, to, t); }
  // A relative rotation turns further by `by` about the object's own axes.
  static glm::quat Offset(const glm::quat& start, const glm::quat& by) { return start * by; }
};

template <class T>
  requires RgbaValue<T>
struct TweenValue<T> {
  static T Lerp(const T& from, const T& to, float t) {
    T c = from;
    c.r = from.r + (to.r - from.r) * t;
    c.g = from.g + (to.g - from.g) * t;
    c.b = from.b + (to.b - from.b) * t;
    c.a = from.a + (to.a - from.a) * t;
    return c;
  }
  static T Offset(const T& start, const T& by) {
    T c = start;
    c.r = start.r + by.r;
    c.g = start.g + by.g;
    c.b = start.b + by.b;
    c.a = start.a + by.a;
    return c;
  }
};

} // namespace Engine
