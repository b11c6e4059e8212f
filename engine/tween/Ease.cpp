/*
 * Turns a linear fraction into an eased one and translates between ease values and their text
 * names. EaseValue clamps its input before calling Evaluate, whose curves do not guard against
 * fractions outside 0..1 themselves. Both name lookups scan the same table from the top. An ease
 * or a name that is not recognised ends up as DefaultEase instead of failing.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace Engine {

namespace {

constexpr double Pi = 3.14159265358979323846;

// Curves are evaluated in double so that the end points come out exactly 0 and 1 in float.
double OutBounce(double t) {
  // Four parabolas of the same steepness, each centred on its own low point. The added constants
  // make neighbours meet at 1: at t = 1 / 2.75 the first gives 7.5625 / 7.5625 = 1, and the second
  // gives 0.25 + 0.75 = 1. Changing one constant alone makes the curve jump.
  constexpr double n1 = 7.5625;
  constexpr double d1 = 2.75;
  if (t < 1.0 / d1) return n1 * t * t;
  if (t < 2.0 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

double Evaluate(Ease ease, double t) {
  constexpr double c1 = BackOvershoot;
  constexpr double c2 = c1 * 1.525;
  constexpr double c3 = c1 + 1.0;
  constexpr double c4 = 2.0 * Pi / 3.0;
  switch (ease) {
  case Ease::Linear: return t;
  case Ease::InSine: return 1.0 - std::cos(t * Pi / 2.0);
  case Ease::OutSine: return std::sin(t * Pi / 2.0);
  case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0) / 2.0;
  case Ease::InQuad: return t * t;
  case Ease::OutQuad: return 1.0 - (1.0 - t) * (1.0 - t);
  case Ease::InOutQuad: return t < 0.5 ? 2.0 * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 2.0) / 2.0;
  case Ease::InCubic: return t * t * t;
  case Ease::OutCubic: return 1.0 - std::pow(1.0 - t, 3.0);
  case Ease::InOutCubic: return t < 0.5 ? 4.0 * t * t * t : 1.0 - std::pow(-2.0 * t + 2.0, 3.0) / 2.0;
  case Ease::InQuart: return t * t * t * t;
  case Ease::OutQuart: return 1.0 - std::pow(1.0 - t, 4.0);
  case Ease::InOutQuart: return t < 0.5 ? 8.0 * std::pow(t, 4.0) : 1.0 - std::pow(-2.0 * t + 2.0, 4.0) / 2.0;
  // The exponential curves only approach their ends, so the ends are pinned.
  case Ease::InExpo: return t == 0.0 ? 0.0 : std::pow(2.0, 10.0 * t - 10.0);
  case Ease::OutExpo: return t == 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
  case Ease::InOutExpo:
    if (t == 0.0 || t == 1.0) return t;
    return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
  // At t = 1 this is c3 - c1, which is 1 whatever the overshoot; early on the second term wins and
  // the result dips below 0.
  case Ease::InBack: return c3 * t * t * t - c1 * t * t;
  case Ease::OutBack: return 1.0 + c3 * std::pow(t - 1.0, 3.0) + c1 * std::pow(t - 1.0, 2.0);
  case Ease::InOutBack:
    return t < 0.5 ? (std::pow(2.0 * t, 2.0) * ((c2 + 1.0) * 2.0 * t - c2)) / 2.0
                   : (std::pow(2.0 * t - 2.0, 2.0) * ((c2 + 1.0) * (t * 2.0 - 2.0) + c2) + 2.0) / 2.0;
  case Ease::InElastic:
    if (t == 0.0 || t == 1.0) return t;
    return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((t * 10.0 - 10.75) * c4);
  case Ease::OutElastic:
    if (t == 0.0 || t == 1.0) return t;
    // The sine swings once per 0.3 of t while the power of two damps it. At t = 0.15 the sine is
    // 1, so the value overshoots to about 1.354.
    return std::pow(2.0, -10.0 * t) * std::sin((t * 10.0 - 0.75) * c4) + 1.0;
  case Ease::InBounce: return 1.0 - OutBounce(1.0 - t);
  case Ease::OutBounce: return OutBounce(t);
  case Ease::InOutBounce: return t < 0.5 ? (1.0 - OutBounce(1.0 - 2.0 * t)) / 2.0 : (1.0 + OutBounce(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only by a value that is no enumerator. The default ease has a case above, so this
  // recurses once.
  return Evaluate(DefaultEase, t);
}

// The count must match the rows: a spare element would hold a null name, which FromName would then
// compare against. DefaultEase has to stay listed, or EaseName would recurse without end for an
// unlisted value.
constexpr std::array<std::pair<const char*, Ease>, 24> Names{{
    {"Linear", Ease::Linear},         {"InSine", Ease::InSine},         {"OutSine", Ease::OutSine},
    {"InOutSine", Ease::InOutSine},   {"InQuad", Ease::InQuad},         {"OutQuad", Ease::OutQuad},
    {"InOutQuad", Ease::InOutQuad},   {"InCubic", Ease::InCubic},       {"OutCubic", Ease::OutCubic},
    {"InOutCubic", Ease::InOutCubic}, {"InQuart", Ease::InQuart},       {"OutQuart", Ease::OutQuart},
    {"InOutQuart", Ease::InOutQuart}, {"InExpo", Ease::InExpo},         {"OutExpo", Ease::OutExpo},
    {"InOutExpo", Ease::InOutExpo},   {"InBack", Ease::InBack},         {"OutBack", Ease::OutBack},
    {"InOutBack", Ease::InOutBack},   {"InElastic", Ease::InElastic},   {"OutElastic", Ease::OutElastic},
    {"InBounce", Ease::InBounce},     {"OutBounce", Ease::OutBounce},   {"InOutBounce", Ease::InOutBounce},
}};

} // namespace

float EaseValue(Ease ease, float t) {
  // NaN lands on 0 rather than spreading into positions.
  const double clamped = t >= 1.0f ? 1.0 : (t > 0.0f ? static_cast<double>(t) : 0.0);
  return static_cast<float>(Evaluate(ease, clamped));
}

const char* EaseName(Ease ease) {
  for (const auto& [name, value] : Names)
    if (value == ease) return name;
  return EaseName(DefaultEase);
}

// The match is exact and case-sensitive, so "outQuad" takes the error path. `known` is written on
// both outcomes and tells a real "OutQuad" from the fallback.
Ease FromName(std::string_view name, bool* known) {
  for (const auto& [text, value] : Names) {
    if (name == text) {
      if (known) *known = true;
      return value;
    }
  }
  if (known) *known = false;
  Log::Error("Unknown ease \"{}\", using {}", std::string(name), EaseName(DefaultEase));
  return DefaultEase;
}

} // namespace Engine
