// Scalar helpers, noise, curves, the random generator, colours and rects.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Color.h"
#include "engine/math/Mathf.h"
#include "engine/math/Random.h"
#include "engine/math/Rect.h"

using namespace Engine;

TEST(Mathf, InterpolationClampsWhereDocumented) {
  struct Case {
    float T, Lerp, Unclamped, SmoothStep;
  };
  // From 10 to 20.
  const Case cases[] = {{0.0f, 10, 10, 10}, {0.25f, 12.5f, 12.5f, 11.5625f}, {1.5f, 20, 25, 20}, {-1.0f, 10, 0, 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    EXPECT_FLOAT_EQ(Mathf::Lerp(10, 20, c.T), c.Lerp);
    EXPECT_FLOAT_EQ(Mathf::LerpUnclamped(10, 20, c.T), c.Unclamped);
    // SmoothStep eases with 3t² - 2t³: at t = 0.25 that is 0.1875 - 0.03125 = 0.15625, hence 10 +
    // 1.5625. Outside 0 to 1 it clamps as Lerp does.
    EXPECT_FLOAT_EQ(Mathf::SmoothStep(10, 20, c.T), c.SmoothStep);
  }
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 12.5f), 0.25f);
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(10, 20, 30), 1.0f);
  // A descending range works too: (12.5 - 20) / (10 - 20) = 0.75.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(20, 10, 12.5f), 0.75f);
  // Equal ends leave no range to divide by; the answer is 0.
  EXPECT_FLOAT_EQ(Mathf::InverseLerp(5, 5, 7), 0.0f);
  EXPECT_EQ(Mathf::Clamp(7, 0, 5), 5);
  EXPECT_FLOAT_EQ(Mathf::Clamp(-0.5f, 0.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(Mathf::Clamp01(2.0f), 1.0f);
}

TEST(Mathf, MoveTowardsStopsOnTarget) {
  // The step is a distance without a sign. The target decides the direction, and a step longer
  // than the remaining gap lands on the target.
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, 10, 3), 3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(9, 10, 3), 10);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(0, -10, 3), -3);
  EXPECT_FLOAT_EQ(Mathf::MoveTowards(-9.5f, -10, 3), -10);
}

TEST(Mathf, AngleArithmeticTakesTheShortWay) {
  struct Case {
    float A, B, Delta;
  };
  const Case cases[] = {{10, 350, -20}, {350, 10, 20}, {0, 180, 180}, {0, 540, 180}, {-30, 30, 60}, {720, 0, 0}};
  // The difference is wrapped into a half turn either way: 350 - 10 = 340 becomes -20. Exactly
  // half a turn comes out as +180, also for 540.
  for (const Case& c : cases) EXPECT_FLOAT_EQ(Mathf::DeltaAngle(c.A, c.B), c.Delta) << c.A << " -> " << c.B;
  // The result is not wrapped: 350 plus half of the 20 degree gap is 360, not 0.
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 0.5f), 360);
  EXPECT_FLOAT_EQ(Mathf::LerpAngle(350, 10, 2.0f), 370);  // t clamped
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 5), 355);
  // A step of 50 exceeds the 20 degrees left, so the target is returned as it was given, 10 and
  // not 370.
  EXPECT_FLOAT_EQ(Mathf::MoveTowardsAngle(350, 10, 50), 10);
}

TEST(Mathf, RepeatPingPongSignAndRounding) {
  EXPECT_FLOAT_EQ(Mathf::Repeat(370, 360), 10);
  EXPECT_FLOAT_EQ(Mathf::Repeat(-1, 360), 359);
  // Near 360 a float cannot hold a difference as small as 1e-7, so a plain -1e-7 + 360 rounds to
  // 360. The result has to be kept below the length.
  EXPECT_LT(Mathf::Repeat(-1e-7f, 360), 360);  // never the length itself
  // The value runs up to 2 and back down, with a period of 4: 3 is one past the top, giving 1, and
  // 5 is one into the next round.
  EXPECT_FLOAT_EQ(Mathf::PingPong(3, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(5, 2), 1);
  EXPECT_FLOAT_EQ(Mathf::PingPong(1.5f, 2), 1.5f);
  // Zero counts as positive, so Sign has no third result.
  EXPECT_EQ(Mathf::Sign(0), 1);
  EXPECT_EQ(Mathf::Sign(-0.1f), -1);

  struct Case {
    float In;
    int Floor, Ceil, Round;
  };
  // Halves round away from zero.
  const Case cases[] = {{2.5f, 2, 3, 3}, {-2.5f, -3, -2, -3}, {1.4f, 1, 2, 1}, {-0.5f, -1, 0, -1}, {3.5f, 3, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.In);
    EXPECT_EQ(Mathf::FloorToInt(c.In), c.Floor);
    EXPECT_EQ(Mathf::CeilToInt(c.In), c.Ceil);
    // Rounding halves to even would give 2 for 2.5, so the first case tells the two rules apart.
    EXPECT_EQ(Mathf::RoundToInt(c.In), c.Round);
    EXPECT_FLOAT_EQ(Mathf::Round(c.In), static_cast<float>(c.Round));
  }
  // Converting a float that does not fit an int is undefined in C++, so values out of range stick
  // to the int limits and NaN becomes 0.
  EXPECT_EQ(Mathf::RoundToInt(1e20f), INT_MAX);
  EXPECT_EQ(Mathf::FloorToInt(-1e20f), INT_MIN);
  EXPECT_EQ(Mathf::RoundToInt(NAN), 0);
}

TEST(Mathf, Approximately) {
  EXPECT_TRUE(Mathf::Approximately(1.0f, 1.0f + 1e-7f));
  // The tolerance grows with the values: 0.5 is close at a million, while 0.001 is too far at 1.
  EXPECT_TRUE(Mathf::Approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(Mathf::Approximately(1.0f, 1.001f));
  EXPECT_TRUE(Mathf::Approximately(0.0f, 0.0f));
  // Near zero the tolerance is tiny as well, so even 1e-30 is told apart from 0.
  EXPECT_FALSE(Mathf::Approximately(0.0f, 1e-30f));
}

TEST(Mathf, SmoothDampConvergesWithoutOvershootAndHonoursSpeedLimit) {
  float x = 0, velocity = 0;
  for (int i = 0; i < 120; ++i) {
    // The velocity is carried from call to call through the reference, so each motion needs a
    // variable of its own. The loop covers 120 / 60 = 2 seconds, eight times the smoothing time.
    x = Mathf::SmoothDamp(x, 5, velocity, 0.25f, 1.0f / 60.0f);
    EXPECT_LE(x, 5.0f);
  }
  EXPECT_NEAR(x, 5.0f, 0.01f);
  // Even a huge frame step does not jump past the target.
  float y = 0, vy = 0;
  y = Mathf::SmoothDamp(y, 5, vy, 0.1f, 10.0f);
  EXPECT_LE(y, 5.0f);
  float z = 0, vz = 0;
  // With six arguments the fifth is the speed limit and the sixth the time step; with five, the
  // fifth is the time step.
  for (int i = 0; i < 10; ++i) z = Mathf::SmoothDamp(z, 100, vz, 0.1f, 2.0f, 0.1f);
  EXPECT_LE(z, 2.0f + 1e-3f);  // 1 s at most 2 units per second
}

TEST(Mathf, PerlinNoiseIsDeterministicContinuousAndInRange) {
  float lo = 1, hi = 0;
  for (int i = 0; i < 200; ++i) {
    for (int j = 0; j < 50; ++j) {
      // The uneven steps fall at many places inside the cells, on both sides of zero: x runs from
      // -20 to about 14.4 and y from -5 to about 9.3.
      float x = -20.0f + i * 0.173f, y = -5.0f + j * 0.291f;
      float n = Mathf::PerlinNoise(x, y);
      ASSERT_GE(n, 0.0f);
      ASSERT_LE(n, 1.0f);
      // lo starts at 1 and hi at 0, the wrong way round on purpose, so the first sample replaces
      // both.
      lo = std::min(lo, n);
      hi = std::max(hi, n);
      // Small steps give small changes, also across cell borders.
      EXPECT_LT(std::fabs(Mathf::PerlinNoise(x + 1e-3f, y) - n), 0.01f);
      EXPECT_LT(std::fabs(Mathf::PerlinNoise(x, y + 1e-3f) - n), 0.01f);
    }
  }
  EXPECT_GT(hi - lo, 0.5f);  // it actually varies
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(3.7f, 1.2f), Mathf::PerlinNoise(3.7f, 1.2f));
  // At whole-number coordinates the noise sits at its middle value, so sampling only there would
  // give a flat result.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(4, -7), 0.5f);
  // Continuous across whole numbers, where the lattice cell changes.
  EXPECT_NEAR(Mathf::PerlinNoise(2.0f - 1e-4f, 0.5f), Mathf::PerlinNoise(2.0f + 1e-4f, 0.5f), 1e-3f);
  // Smooth too: the slope does not jump at a cell border (no creases in flickering lights).
  for (float y : {0.3f, 0.5f, 0.8f}) {
    const float x0 = 3.0f, h = 0.01f;
    float left = (Mathf::PerlinNoise(x0, y) - Mathf::PerlinNoise(x0 - h, y)) / h;
    float right = (Mathf::PerlinNoise(x0 + h, y) - Mathf::PerlinNoise(x0, y)) / h;
    // Compares the slopes just left and just right of x = 3, each taken over a distance of 0.01.
    EXPECT_NEAR(left, right, 0.05f) << y;
  }
  // The pattern repeats after 256 units in x. The tolerance is there because 256.3 keeps fewer
  // digits of its fraction than 0.3 does.
  EXPECT_NEAR(Mathf::PerlinNoise(0.3f, 0.6f), Mathf::PerlinNoise(256.3f, 0.6f), 1e-3f);
  // A NaN coordinate gives the middle value instead of spreading NaN to the caller.
  EXPECT_FLOAT_EQ(Mathf::PerlinNoise(1e30f, NAN), 0.5f);
}

TEST(AnimationCurve, EvaluatesCubicHermiteBetweenKeys) {
  // Keys (0, 0) leaving with slope 1 and (2, 4) arriving with slope 3. With s = (t - 0) / 2:
  //   v = h10(s)*2*1 + h01(s)*4 + h11(s)*2*3.
  // s = 0.25: h10 = 0.140625, h01 = 0.15625, h11 = -0.046875 -> 0.28125 + 0.625 - 0.28125 = 0.625
  // s = 0.75: h10 = 0.046875, h01 = 0.84375, h11 = -0.140625 -> 0.09375 + 3.375 - 0.84375 = 2.625
  AnimationCurve curve({Keyframe(2, 4, 3, 0), Keyframe(0, 0, 0, 1)});  // out of order on purpose
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f), 0.625f);
  EXPECT_FLOAT_EQ(curve.Evaluate(1.5f), 2.625f);
  // Held at the ends.
  EXPECT_FLOAT_EQ(curve.Evaluate(-3), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(0), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 4);
  EXPECT_FLOAT_EQ(curve.Evaluate(9), 4);
}

TEST(AnimationCurve, KeysStaySortedAndSegmentsAreFound) {
  AnimationCurve curve;
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 0);  // empty
  EXPECT_EQ(curve.AddKey(1, 10), 0);
  EXPECT_FLOAT_EQ(curve.Evaluate(-5), 10);  // single key
  EXPECT_EQ(curve.AddKey(3, 30), 1);
  // AddKey returns the index the key got after sorting. Time 0 goes to the front and moves the
  // others up, so indices kept from earlier calls no longer fit.
  EXPECT_EQ(curve.AddKey(0, 0), 0);
  EXPECT_EQ(curve.AddKey(3, 99), -1);  // a key already sits there
  ASSERT_EQ(curve.Length(), 3);
  // The refused key did not overwrite the value at time 3.
  EXPECT_FLOAT_EQ(curve.Keys()[2].Value, 30);
  EXPECT_FLOAT_EQ(curve.Evaluate(1), 10);  // exactly on the middle key
  EXPECT_FLOAT_EQ(curve.Evaluate(2), 20);  // flat tangents: symmetric midpoint of 10..30
  // Index 1 is the key at time 1. Index 7 does not exist, and removing it changes nothing.
  curve.RemoveKey(1);
  curve.RemoveKey(7);
  EXPECT_EQ(curve.Length(), 2);
  EXPECT_FLOAT_EQ(curve.Evaluate(3), 30);

  // An infinite tangent makes a step.
  AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(1, 5)});
  // The first key's value is held for the whole segment, and the jump comes exactly at the second
  // key's time.
  EXPECT_FLOAT_EQ(step.Evaluate(0.99f), 1);
  EXPECT_FLOAT_EQ(step.Evaluate(1), 5);
}

TEST(AnimationCurve, Presets) {
  AnimationCurve linear = AnimationCurve::Linear(1, 2, 3, 6);
  // The slope is (6 - 2) / (3 - 1) = 2.
  for (float t : {1.0f, 1.5f, 2.2f, 3.0f}) EXPECT_NEAR(linear.Evaluate(t), 2 + (t - 1) * 2, 1e-5f) << t;
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_FLOAT_EQ(ease.Evaluate(0.5f), 0.5f);
  // Flat tangents at both ends make this the same cubic as SmoothStep, 0.15625 at a quarter.
  EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), Mathf::SmoothStep(0, 1, 0.25f));
  // Start and end at the same time leave a single key, in keeping with AddKey refusing a second
  // key at one time.
  EXPECT_EQ(AnimationCurve::Linear(2, 1, 2, 5).Length(), 1);
  AnimationCurve constant = AnimationCurve::Constant(0, 1, 7);
  EXPECT_FLOAT_EQ(constant.Evaluate(0.3f), 7);
  EXPECT_FLOAT_EQ(constant.Evaluate(-1), 7);
}

TEST(Random, SameSeedSameSequence) {
  // Mixes int, float and sphere draws, so the comparison covers all three drawing from the one
  // seeded state.
  auto draw = [](uint32_t seed) {
    Random::InitState(seed);
    std::vector<float> out;
    for (int i = 0; i < 50; ++i) {
      out.push_back(static_cast<float>(Random::Range(0, 1000)));
      out.push_back(Random::Range(-5.0f, 5.0f));
      out.push_back(Random::InsideUnitSphere().y);
    }
    return out;
  };
  EXPECT_EQ(draw(42), draw(42));
  EXPECT_NE(draw(42), draw(43));
  // mt19937 output is fixed by the language standard (its first draw for seed 5489 is
  // 3499211612), and the int mapping is our own, so this pins the sequence on every platform.
  Random::InitState(5489);
  // The 32-bit draw is scaled to the range: multiplying by 2^30 and dividing by 2^32 is a shift by
  // 2, giving 874802903. A remainder would keep the low bits and give another number.
  EXPECT_EQ(Random::Range(0, 1 << 30), static_cast<int>(3499211612u >> 2));
}

TEST(Random, IntRangeExcludesMax) {
  Random::InitState(7);
  struct Case {
    int Min, Max;
  };
  const Case cases[] = {{0, 10}, {-3, 2}, {0, 1}, {100, 103}};
  for (const Case& c : cases) {
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
      int v = Random::Range(c.Min, c.Max);
      ASSERT_GE(v, c.Min);
      ASSERT_LT(v, c.Max);
      seen.insert(v);
    }
    // Each value of the range must have turned up, the lowest and max - 1 included; 2000 draws are
    // plenty for at most 10 values.
    EXPECT_EQ(static_cast<int>(seen.size()), c.Max - c.Min) << c.Min << ".." << c.Max;
  }
  EXPECT_EQ(Random::Range(5, 5), 5);
  // An empty or reversed int range returns the first argument, whereas the float version accepts
  // its bounds in either order.
  EXPECT_EQ(Random::Range(7, 3), 7);
  // The width of this range, 4294967295, does not fit an int, so the mapping must not compute it
  // as one.
  for (int i = 0; i < 100; ++i) EXPECT_LT(Random::Range(INT_MIN, INT_MAX), INT_MAX);

  int counts[4] = {};
  for (int i = 0; i < 8000; ++i) ++counts[Random::Range(0, 4)];
  // An even spread puts 8000 / 4 = 2000 in each slot; 10 percent either way is allowed.
  for (int c : counts) EXPECT_NEAR(c, 2000, 200);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  EXPECT_EQ(Random::UnitFromBits(0), 0.0f);
  EXPECT_EQ(Random::UnitFromBits(0xFFFFFFFFu), 1.0f);
  // These seeds make a raw draw at the very top / bottom; Range must then give max / min exactly.
  Random::InitState(107631);
  // The discarded draws bring the generator to the extreme one. The test therefore depends on how
  // many raw draws Value uses up.
  for (int i = 0; i < 13; ++i) Random::Value();
  EXPECT_EQ(Random::Range(-0.1f, 0.3f), 0.3f);
  Random::InitState(749894);
  for (int i = 0; i < 3; ++i) Random::Value();
  EXPECT_EQ(Random::Range(-0.1f, 0.3f), -0.1f);

  Random::InitState(3);
  for (int i = 0; i < 5000; ++i) {
    float v = Random::Range(-0.1f, 0.3f);
    ASSERT_GE(v, -0.1f);
    ASSERT_LE(v, 0.3f);
    float swapped = Random::Range(5.0f, 1.0f);
    ASSERT_GE(swapped, 1.0f);
    ASSERT_LE(swapped, 5.0f);
  }
  EXPECT_EQ(Random::Range(2.5f, 2.5f), 2.5f);
}

TEST(Random, SpherePointsAreSpreadEvenly) {
  Random::InitState(11);
  const int n = 4000;
  float radiusSum = 0, circleSum = 0;
  Vector3 surfaceMean(0);
  for (int i = 0; i < n; ++i) {
    Vector3 in = Random::InsideUnitSphere();
    ASSERT_LE(Vec3::Magnitude(in), 1.0f + 1e-5f);
    radiusSum += Vec3::Magnitude(in);
    Vector3 on = Random::OnUnitSphere();
    ASSERT_NEAR(Vec3::Magnitude(on), 1.0f, 1e-5f);
    surfaceMean += on / float(n);
    Vector2 c = Random::InsideUnitCircle();
    ASSERT_LE(Vec2::Magnitude(c), 1.0f + 1e-5f);
    circleSum += Vec2::Magnitude(c);
  }
  // Uniform in volume / area: mean radius 3/4 in a ball, 2/3 in a disc.
  EXPECT_NEAR(radiusSum / n, 0.75f, 0.02f);
  EXPECT_NEAR(circleSum / n, 2.0f / 3.0f, 0.02f);
  // Evenly spread directions cancel out. For 4000 points the mean vector is typically about 1 /
  // sqrt(4000) = 0.016 long, well under the limit.
  EXPECT_LT(Vec3::Magnitude(surfaceMean), 0.06f);
}

TEST(Color, HexCodes) {
  struct Case {
    const char* Text;
    Color Expected;
  };
  const Case good[] = {{"#FF8000", {1, 128 / 255.0f, 0, 1}},
                       {"00ff0080", {0, 1, 0, 128 / 255.0f}},
                       {"#1a2B3c", {26 / 255.0f, 43 / 255.0f, 60 / 255.0f, 1}}};
  // The # is optional, letter case does not matter, and alpha is 1 unless a fourth pair is given.
  // 80 in hex is 128, hence 128 / 255.
  for (const Case& c : good) {
    auto parsed = Color::TryFromHex(c.Text);
    ASSERT_TRUE(parsed.has_value()) << c.Text;
    EXPECT_EQ(*parsed, c.Expected) << c.Text;
    EXPECT_EQ(Color::FromHex(c.Text), c.Expected);
  }
  // Only six or eight hex digits are accepted, so 5, 7 and 10 digits fail just as a non-hex letter
  // does.
  for (const char* bad : {"", "#", "#12345", "#1234567", "#GG0000", "#FF00FF00FF", "red"}) {
    EXPECT_FALSE(Color::TryFromHex(bad).has_value()) << bad;
    EXPECT_EQ(Color::FromHex(bad, Color::Red()), Color::Red()) << bad;
  }
}

TEST(Color, ArithmeticLerpAndBytes) {
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 0.5f), Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(Color::Lerp(Color::Black(), Color::White(), 3.0f), Color::White());
  EXPECT_EQ(Color::LerpUnclamped(Color::Clear(), Color(1, 1, 1, 1), 2.0f), Color(2, 2, 2, 2));
  EXPECT_EQ(Color(1, 0.5f, 0.25f, 1) * Color::Gray(), Color(0.5f, 0.25f, 0.125f, 1));
  // Alpha is added like the other channels, 1 + 1 = 2, and nothing is clamped.
  EXPECT_EQ(Color::Red() + Color::Blue(), Color(1, 0, 1, 2));
  EXPECT_EQ(2.0f * Color::Gray(), Color(1, 1, 1, 2));
  EXPECT_NE(Color::Red(), Color::Green());
  // Channels are clamped and then rounded: 0.5 * 255 = 127.5 becomes 128, -1 becomes 0 and 2
  // becomes 255.
  EXPECT_EQ(Color32::FromColor(Color(1, 0.5f, -1, 2)), Color32(255, 128, 0, 255));
  EXPECT_EQ(Color32::FromColor(Color32(12, 34, 56, 78).ToColor()), Color32(12, 34, 56, 78));
}

TEST(Rect, EdgesContainsAndOverlaps) {
  Rect r(1, 2, 4, 3);
  EXPECT_FLOAT_EQ(r.xMin(), 1);
  EXPECT_FLOAT_EQ(r.xMax(), 5);
  EXPECT_FLOAT_EQ(r.yMin(), 2);
  EXPECT_FLOAT_EQ(r.yMax(), 5);
  EXPECT_EQ(r.center(), Vector2(3, 3.5f));
  EXPECT_EQ(r.size(), Vector2(4, 3));
  EXPECT_TRUE(r.Contains({1, 2}));   // minimum edges inside
  EXPECT_FALSE(r.Contains({5, 3}));  // maximum edges outside
  EXPECT_FALSE(r.Contains({3, 5}));
  EXPECT_TRUE(r.Contains({4.99f, 4.99f}));
  EXPECT_TRUE(r.Overlaps(Rect(4, 4, 10, 10)));
  EXPECT_FALSE(r.Overlaps(Rect(5, 2, 1, 1)));  // only touching
  EXPECT_TRUE(r.Overlaps(Rect(2, 3, 1, 1)));   // fully inside
  // A negative size reaches back from the corner: x from 5 to 1 and y from 5 to 2, the same area
  // as r. The edges and Contains must sort the ends first.
  Rect flipped(5, 5, -4, -3);
  EXPECT_FLOAT_EQ(flipped.xMin(), 1);
  EXPECT_TRUE(flipped.Contains({2, 3}));
  EXPECT_EQ(Rect::MinMaxRect(1, 2, 5, 5), r);
}
