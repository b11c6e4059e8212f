#pragma once
// Scalar helpers used across gameplay code: clamping, interpolation, angle arithmetic, easing and
// a smooth 2D noise. Angles are in degrees unless a name says otherwise.
#include <limits>

namespace Engine::Mathf {

inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
// Smallest positive float; the absolute floor of Approximately.
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float Infinity = std::numeric_limits<float>::infinity();
inline constexpr float NegativeInfinity = -std::numeric_limits<float>::infinity();

float Clamp(float value, float min, float max);
int Clamp(int value, int min, int max);
float Clamp01(float value);

// t is clamped to 0..1.
float Lerp(float a, float b, float t);
float LerpUnclamped(float a, float b, float t);
// Where value lies between a and b, clamped to 0..1; 0 when a == b.
float InverseLerp(float a, float b, float value);
// Steps current towards target by at most maxDelta, never past it.
float MoveTowards(float current, float target, float maxDelta);

// Equal within a relative tolerance of 1e-6 (with a tiny absolute floor for values near zero).
bool Approximately(float a, float b);
// 1 for zero and positive values, -1 for negative ones.
float Sign(float value);

// Shortest signed difference target - current, in (-180, 180].
float DeltaAngle(float current, float target);
// Interpolates along the shortest way round; t clamped to 0..1.
float LerpAngle(float a, float b, float t);
float MoveTowardsAngle(float current, float target, float maxDelta);

// Wraps t into [0, length).
float Repeat(float t, float length);
// Bounces t back and forth between 0 and length.
float PingPong(float t, float length);
// Hermite ease from `from` to `to`; t clamped to 0..1.
float SmoothStep(float from, float to, float t);

// Critically damped spring towards target reaching it in roughly smoothTime seconds. The caller
// keeps `currentVelocity` between calls. Never overshoots the target.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float deltaTime);
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);

float Floor(float value);
float Ceil(float value);
// Halves round away from zero (2.5 -> 3, -2.5 -> -3), for Round and RoundToInt alike.
float Round(float value);
// Results outside the int range saturate; NaN gives 0.
int FloorToInt(float value);
int CeilToInt(float value);
int RoundToInt(float value);

// Classic 2D gradient noise, deterministic and continuous, roughly in 0..1 (0.5 at whole-number
// coordinates). Repeats every 256 units on each axis.
float PerlinNoise(float x, float y);

}  // namespace Engine::Mathf
