/*
 * Implements scalar clamping, interpolation, wrapping, damping and gradient noise as functions
 * that keep no state of their own; SmoothDamp carries its velocity through the caller's reference.
 * The angle functions rest on DeltaAngle, which in turn rests on Repeat, so a change to the
 * wrapping range reaches them all. Float-to-int conversions share one saturating helper, and
 * PerlinNoise combines hashed corner gradients with the unclamped Lerp.
 */
#include "engine/math/Mathf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace Engine::Mathf {

// NaN fails both comparisons and comes back unchanged.
float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
int Clamp(int value, int min, int max) { return value < min ? min : (value > max ? max : value); }
float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }

float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }

float InverseLerp(float a, float b, float value) {
  // Avoids dividing by zero. A descending range works too: a = 20, b = 10, value = 15 gives -5 /
  // -10 = 0.5.
  if (a == b) return 0.0f;
  return Clamp01((value - a) / (b - a));
}

float MoveTowards(float current, float target, float maxDelta) {
  if (std::fabs(target - current) <= maxDelta) return target;
  return current + Sign(target - current) * maxDelta;
}

bool Approximately(float a, float b) {
  // The comparison is strict, so the absolute floor is what makes 0 and 0 compare equal; the
  // relative term alone would be zero.
  return std::fabs(b - a) < std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

float Sign(float value) { return value >= 0.0f ? 1.0f : -1.0f; }

float Repeat(float t, float length) {
  if (length == 0.0f) return 0.0f;
  // Using floor rather than truncation brings negative input into range: t = -1 with length 360
  // gives -1 + 360 = 359.
  float r = t - std::floor(t / length) * length;
  // Float rounding can land exactly on `length` for tiny negative t; keep the half-open range.
  if (r >= length) r = 0.0f;
  return Clamp(r, 0.0f, length);
}

float PingPong(float t, float length) {
  // One full bounce takes twice the length. With length 3, t = 5 gives 3 - |5 - 3| = 1, on the way
  // back down.
  t = Repeat(t, length * 2.0f);
  return length - std::fabs(t - length);
}

float DeltaAngle(float current, float target) {
  // From 350 to 10 the raw difference -340 wraps to 20; from 10 to 350 it is 340, which the next
  // step turns into -20.
  float delta = Repeat(target - current, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  return delta;
}

float LerpAngle(float a, float b, float t) { return a + DeltaAngle(a, b) * Clamp01(t); }

float MoveTowardsAngle(float current, float target, float maxDelta) {
  float delta = DeltaAngle(current, target);
  if (-maxDelta < delta && delta < maxDelta) return target;
  // Moving towards current + delta instead of target takes the short way round. The result is not
  // wrapped, whereas the early return above hands back target exactly as given.
  return MoveTowards(current, current + delta, maxDelta);
}

float SmoothStep(float from, float to, float t) {
  t = Clamp01(t);
  t = -2.0f * t * t * t + 3.0f * t * t;
  return to * t + from * (1.0f - t);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, Infinity, deltaTime);
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
  // Closed-form approximation of a critically damped spring; cheap and stable for any frame time.
  smoothTime = std::max(0.0001f, smoothTime);
  // The minimum smoothTime keeps this division finite. From 0 towards 10 with no velocity,
  // smoothTime 1 and deltaTime 0.1, omega is 2, decay about 0.819 and temp -2, so output is 10 -
  // 12 * 0.819, about 0.17, and the velocity becomes about 3.28.
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  float change = current - target;
  float originalTarget = target;
  float maxChange = maxSpeed * smoothTime;
  // Limiting the distance limits the speed; an infinite maxSpeed leaves it unlimited. The target
  // is then shifted to match, which is why originalTarget was saved for the overshoot test.
  change = Clamp(change, -maxChange, maxChange);
  target = current - change;
  float temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  float output = target + (change + temp) * decay;
  // True when the output has crossed the real target, from either side, or when current started on
  // it and has not risen above it. The value then snaps to the target and the velocity becomes 0.
  if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
    output = originalTarget;
    currentVelocity = deltaTime > 0.0f ? (output - originalTarget) / deltaTime : 0.0f;
  }
  return output;
}

float Floor(float value) { return std::floor(value); }
float Ceil(float value) { return std::ceil(value); }
float Round(float value) { return std::round(value); }

namespace {
int SaturateToInt(float value) {
  // Casting NaN or an out-of-range float to int is undefined behaviour, so these cases are handled
  // before the cast. The upper literal rounds to 2147483648 as a float, hence >= rather than >.
  if (std::isnan(value)) return 0;
  if (value >= 2147483647.0f) return std::numeric_limits<int>::max();
  if (value <= -2147483648.0f) return std::numeric_limits<int>::min();
  return static_cast<int>(value);
}
}  // namespace

int FloorToInt(float value) { return SaturateToInt(std::floor(value)); }
int CeilToInt(float value) { return SaturateToInt(std::ceil(value)); }
int RoundToInt(float value) { return SaturateToInt(std::round(value)); }

namespace {
// The classic reference permutation; indices are masked to 0..255 on lookup.
constexpr uint8_t kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,
    69,  142, 8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,
    94,  252, 219, 203, 117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136,
    171, 168, 68,  175, 74,  165, 71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122,
    60,  211, 133, 230, 220, 105, 92,  41,  55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161,
    1,   216, 80,  73,  209, 76,  132, 187, 208, 89,  18,  169, 200, 196, 135, 130, 116, 188, 159, 86,
    164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250, 124, 123, 5,   202, 38,  147, 118, 126,
    255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189, 28,  42,  223, 183, 170, 213,
    119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,   129, 22,  39,  253,
    19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,  242, 193,
    238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,
    222, 114, 67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask lets callers pass sums such as Perm(xi) + yi + 1, which can reach 511, and makes the
// lattice wrap.
int Perm(int i) { return kPermutation[i & 255]; }

// First and second derivatives are zero at 0 and 1, so neighbouring cells join without a visible
// crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// One of four diagonal gradients (±1, ±1) picked by the hash.
float Gradient(int hash, float x, float y) {
  return ((hash & 1) ? -x : x) + ((hash & 2) ? -y : y);
}
}  // namespace

float PerlinNoise(float x, float y) {
  if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
  // The lattice repeats every 256 cells; reducing first keeps the integer part in range.
  x -= std::floor(x / 256.0f) * 256.0f;
  y -= std::floor(y / 256.0f) * 256.0f;
  float fx = std::floor(x);
  float fy = std::floor(y);
  // A tiny negative coordinate can round up to exactly 256 in the reduction above; the mask takes
  // that cell back to 0.
  int xi = static_cast<int>(fx) & 255;
  int yi = static_cast<int>(fy) & 255;
  x -= fx;
  y -= fy;
  float u = Fade(x);
  float v = Fade(y);
  // Hashes of the four cell corners: the first letter stands for x and the second for y, with b
  // meaning one cell further. Adjacent cells compute the same hash for a shared corner, which
  // keeps the noise continuous.
  int aa = Perm(Perm(xi) + yi);
  int ab = Perm(Perm(xi) + yi + 1);
  int ba = Perm(Perm(xi + 1) + yi);
  int bb = Perm(Perm(xi + 1) + yi + 1);
  float n = LerpUnclamped(LerpUnclamped(Gradient(aa, x, y), Gradient(ba, x - 1.0f, y), u),
                          LerpUnclamped(Gradient(ab, x, y - 1.0f), Gradient(bb, x - 1.0f, y - 1.0f), u), v);
  // Diagonal gradients keep |n| <= 1; shift it into 0..1.
  return Clamp01(0.5f + 0.5f * n);
}

}  // namespace Engine::Mathf
