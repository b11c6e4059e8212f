/*
 * Checks easing curves at their two ends and at chosen points between, and the mapping between
 * curves and their names. Two tables drive the loops: the list of eases for rules that hold for
 * all of them, and samples with an expected value for the shape of single curves. Names that are
 * not recognised must fall back to the default curve and report it.
 */
#include "engine/tween/Ease.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using Engine::Ease;
using Engine::EaseValue;

// Kept by hand. An ease missing here is skipped by the endpoint and name tests without any
// failure.
constexpr Ease AllEases[] = {
    Ease::Linear,    Ease::InSine,    Ease::OutSine,    Ease::InOutSine, Ease::InQuad,     Ease::OutQuad,
    Ease::InOutQuad, Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart, Ease::InExpo,   Ease::OutExpo,    Ease::InOutExpo, Ease::InBack,     Ease::OutBack,
    Ease::InOutBack, Ease::InElastic, Ease::OutElastic, Ease::InBounce,  Ease::OutBounce,  Ease::InOutBounce,
};

TEST(Ease, EveryCurveStartsAtExactlyZeroAndEndsAtExactlyOne) {
  for (Ease ease : AllEases) {
    SCOPED_TRACE(Engine::EaseName(ease));
    // Compared exactly, since an animation has to land on its end value. A bare exponential such
    // as 2^(10t - 10) would give about 0.001 at 0, so such curves need their ends treated
    // separately.
    EXPECT_EQ(EaseValue(ease, 0.0f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 1.0f), 1.0f);
    // Outside 0..1 the fraction is clamped.
    EXPECT_EQ(EaseValue(ease, -0.5f), 0.0f);
    EXPECT_EQ(EaseValue(ease, 2.0f), 1.0f);
  }
}

TEST(Ease, EveryNameReadsBackAsItsEase) {
  for (Ease ease : AllEases) {
    // Starts with the opposite of the expected result, so the check passes just when FromName
    // writes to it. The next test starts with true for the same reason.
    bool known = false;
    EXPECT_EQ(Engine::FromName(Engine::EaseName(ease), &known), ease) << Engine::EaseName(ease);
    EXPECT_TRUE(known);
  }
}

TEST(Ease, UnknownNameFallsBackToOutQuadAndSaysSo) {
  Engine::LogCapture log;
  bool known = true;
  EXPECT_EQ(Engine::FromName("Bogus", &known), Ease::OutQuad);
  EXPECT_FALSE(known);
  EXPECT_TRUE(log.Contains("Unknown ease \"Bogus\", using OutQuad"));
  // Names are matched exactly.
  EXPECT_EQ(Engine::FromName("outback", &known), Ease::OutQuad);
  EXPECT_FALSE(known);
}

TEST(Ease, DefaultIsOutQuad) { EXPECT_EQ(Engine::DefaultEase, Ease::OutQuad); }

struct Sample {
  Ease ease;
  float t;
  double expected;
};

// Sets how far the Back curves swing past their ends; with 0 the in curve would be plain t^3. The
// in-out sample scales it by 1.525.
constexpr double S = 1.70158;
// Has to stand above the sample table, whose entries use it: variables in one source file are
// initialised in order of definition.
const double Pi = std::acos(-1.0);

// Values worked out from the curve definitions, at points that tell neighbouring curves apart.
const Sample Samples[] = {
    {Ease::Linear, 0.3f, 0.3},
    {Ease::InSine, 0.5f, 1.0 - std::cos(Pi / 4.0)},
    {Ease::OutSine, 0.5f, std::sin(Pi / 4.0)},
    {Ease::InOutSine, 0.25f, (1.0 - std::cos(Pi / 4.0)) / 2.0},
    {Ease::InQuad, 0.5f, 0.25},
    {Ease::OutQuad, 0.5f, 0.75},
    {Ease::InOutQuad, 0.25f, 0.125},
    {Ease::InOutQuad, 0.75f, 0.875},
    {Ease::InCubic, 0.5f, 0.125},
    {Ease::OutCubic, 0.5f, 0.875},
    {Ease::InOutCubic, 0.25f, 0.0625},
    {Ease::InQuart, 0.5f, 0.0625},
    {Ease::OutQuart, 0.5f, 0.9375},
    {Ease::InOutQuart, 0.75f, 0.96875},
    {Ease::InExpo, 0.5f, std::pow(2.0, -5.0)},
    {Ease::OutExpo, 0.5f, 1.0 - std::pow(2.0, -5.0)},
    {Ease::InOutExpo, 0.25f, std::pow(2.0, -5.0) / 2.0},
    // Back: s = 1.70158; in = (s + 1) t^3 - s t^2 dips below zero, out overshoots above one.
    {Ease::InBack, 0.5f, (S + 1.0) * 0.125 - S * 0.25},
    {Ease::OutBack, 0.5f, 1.0 + (S + 1.0) * -0.125 + S * 0.25},
    {Ease::OutBack, 0.8f, 1.0 + (S + 1.0) * std::pow(-0.2, 3.0) + S * 0.04},
    {Ease::InOutBack, 0.25f, (0.25 * ((S * 1.525 + 1.0) * 0.5 - S * 1.525)) / 2.0},
    {Ease::OutElastic, 0.1f, std::pow(2.0, -1.0) * std::sin((1.0 - 0.75) * 2.0 * Pi / 3.0) + 1.0},
    {Ease::InElastic, 0.9f, -std::pow(2.0, -1.0) * std::sin((9.0 - 10.75) * 2.0 * Pi / 3.0)},
    {Ease::OutBounce, 0.25f, 7.5625 * 0.0625},
    {Ease::OutBounce, 0.5f, 7.5625 * std::pow(0.5 - 1.5 / 2.75, 2.0) + 0.75},
    {Ease::InBounce, 0.5f, 1.0 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2.0) + 0.75)},
    {Ease::InOutBounce, 0.25f, (1.0 - (7.5625 * std::pow(0.5 - 1.5 / 2.75, 2.0) + 0.75)) / 2.0},
};

TEST(Ease, CurvesMatchTheirFormulas) {
  for (const Sample& s : Samples) {
    SCOPED_TRACE(testing::Message() << Engine::EaseName(s.ease) << " at " << s.t);
    // Expected values are computed in double and the curves return float, hence the tolerance. As
    // an example, OutBounce at 0.5 is 7.5625 * (0.5 - 1.5 / 2.75)^2 + 0.75 = 0.015625 + 0.75 =
    // 0.765625, and InBounce at the same point is the rest up to one, 0.234375.
    EXPECT_NEAR(EaseValue(s.ease, s.t), s.expected, 1e-6);
  }
}

TEST(Ease, OutBackOvershootsOneAndInBackDipsBelowZero) {
  // The formula gives 1 - 2.70158 * 0.125 + 1.70158 * 0.25, about 1.088. InBack at 0.3 is about
  // 0.073 - 0.153 = -0.08.
  EXPECT_GT(EaseValue(Ease::OutBack, 0.5f), 1.08f);
  EXPECT_LT(EaseValue(Ease::InBack, 0.3f), 0.0f);
}

} // namespace
