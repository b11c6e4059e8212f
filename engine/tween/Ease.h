#pragma once
// Easing curves for tweens: each maps a linear fraction 0..1 onto the fraction of the change to
// apply. Level data names them by their enumerator names ("OutQuad").
#include <string_view>

namespace Engine {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InExpo,
  OutExpo,
  InOutExpo,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The ease every tween uses unless told otherwise.
constexpr Ease DefaultEase = Ease::OutQuad;
// How far the back eases overshoot.
constexpr float BackOvershoot = 1.70158f;

// Eased fraction for t (clamped to 0..1). Exactly 0 at t = 0 and exactly 1 at t = 1; back and
// elastic curves leave 0..1 in between.
float EaseValue(Ease ease, float t);

// Enumerator name ("OutBack"); "OutQuad" for a value out of range.
const char* EaseName(Ease ease);

// The ease with that enumerator name. An unknown name logs an error and gives OutQuad; `known`,
// when given, tells whether the name was found.
Ease FromName(std::string_view name, bool* known = nullptr);

} // namespace Engine
