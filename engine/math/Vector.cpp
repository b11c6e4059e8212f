/*
 * Computes vector lengths, directions, angles, projections and damped motion on the glm types,
 * with free functions that keep no state between calls. The larger helpers are built from the
 * small ones: angles come from cross and dot products, stepping and distances from the magnitude,
 * plane projection from line projection. Inputs too short to have a direction are caught before a
 * division by their length. The damped follow is the one operation with memory, and its caller
 * holds that memory as a velocity passed back in on each call.
 */
#include "engine/math/Vector.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine {

namespace {
// Below this length a vector has no usable direction.
constexpr float kNormalizeEpsilon = 1e-5f;
}  // namespace

namespace Vec3 {

float Dot(const Vector3& a, const Vector3& b) { return glm::dot(a, b); }
Vector3 Cross(const Vector3& a, const Vector3& b) { return glm::cross(a, b); }
float Magnitude(const Vector3& v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(const Vector3& v) { return glm::dot(v, v); }

Vector3 Normalized(const Vector3& v) {
  float m = Magnitude(v);
  return m > kNormalizeEpsilon ? v / m : Zero();
}

float Distance(const Vector3& a, const Vector3& b) { return Magnitude(a - b); }
Vector3 Lerp(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) { return a + (b - a) * t; }

Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta) {
  Vector3 delta = target - current;
  float dist = Magnitude(delta);
  // The zero test guards the division below even for a negative delta, which moves away from the
  // target: from 0 towards 10, a delta of 3 gives 3 and a delta of -3 gives -3.
  if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
  return current + delta / dist * maxDistanceDelta;
}

float Angle(const Vector3& from, const Vector3& to) {
  // atan2 of |cross| and dot stays accurate near 0 and 180 where acos of the dot does not.
  if (SqrMagnitude(from) < 1e-15f || SqrMagnitude(to) < 1e-15f) return 0.0f;
  return std::atan2(Magnitude(Cross(from, to)), Dot(from, to)) * Mathf::Rad2Deg;
}

float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
  // Only the sign of the dot matters, so axis need not be unit length. Forward to Right has the
  // cross product (0, 1, 0), whose dot with Up is 1, hence +90.
  return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
}

Vector3 Project(const Vector3& v, const Vector3& onNormal) {
  float sqr = SqrMagnitude(onNormal);
  if (sqr < 1e-15f) return Zero();
  // Dividing by the squared length lets onNormal have any usable length: (3, 4, 0) onto (2, 0, 0)
  // gives 6 / 4 = 1.5, hence (3, 0, 0).
  return onNormal * (Dot(v, onNormal) / sqr);
}

// With a zero normal the projection is zero and v comes back unchanged.
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal) { return v - Project(v, planeNormal); }

Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
  // Subtracting the normal part twice flips it: (1, -1, 0) on the normal (0, 1, 0) has dot -1 and
  // becomes (1, 1, 0).
  return direction - 2.0f * Dot(direction, normal) * normal;
}

Vector3 ClampMagnitude(const Vector3& v, float maxLength) {
  float sqr = SqrMagnitude(v);
  // Comparing squares saves the root for vectors that are short enough. An infinite maxLength also
  // returns here, which the SmoothDamp without a speed limit depends on.
  if (sqr <= maxLength * maxLength) return v;
  return v * (maxLength / std::sqrt(sqr));
}

Vector3 Scale(const Vector3& a, const Vector3& b) { return a * b; }

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime) {
  return SmoothDamp(current, target, currentVelocity, smoothTime, Mathf::Infinity, deltaTime);
}

Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime) {
  // The floor keeps omega finite when smoothTime is zero or negative.
  smoothTime = std::max(0.0001f, smoothTime);
  float omega = 2.0f / smoothTime;
  float x = omega * deltaTime;
  // Rational approximation of exp(-x): at x = 1 it gives 1 / 2.715, about 0.368.
  float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
  Vector3 change = ClampMagnitude(current - target, maxSpeed * smoothTime);
  // When the offset was shortened, the step aims at a point nearer than the real target, which is
  // what limits the speed.
  Vector3 clampedTarget = current - change;
  Vector3 temp = (currentVelocity + omega * change) * deltaTime;
  currentVelocity = (currentVelocity - omega * temp) * decay;
  Vector3 output = clampedTarget + (change + temp) * decay;
  // Arriving past the target means the step overshot: stop exactly on it.
  if (Dot(target - current, output - target) > 0.0f) {
    output = target;
    currentVelocity = Zero();
  }
  return output;
}

}  // namespace Vec3

namespace Vec2 {

float Dot(const Vector2& a, const Vector2& b) { return glm::dot(a, b); }
float Magnitude(const Vector2& v) { return std::sqrt(glm::dot(v, v)); }
float SqrMagnitude(const Vector2& v) { return glm::dot(v, v); }

Vector2 Normalized(const Vector2& v) {
  float m = Magnitude(v);
  return m > kNormalizeEpsilon ? v / m : Zero();
}

float Distance(const Vector2& a, const Vector2& b) { return Magnitude(a - b); }
Vector2 Lerp(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * Mathf::Clamp01(t); }
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t) { return a + (b - a) * t; }

Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta) {
  Vector2 delta = target - current;
  float dist = Magnitude(delta);
  // Same guards as the Vec3 version: the zero test protects the division, whatever the sign of the
  // delta.
  if (dist == 0.0f || (maxDistanceDelta >= 0.0f && dist <= maxDistanceDelta)) return target;
  return current + delta / dist * maxDistanceDelta;
}

}  // namespace Vec2

}  // namespace Engine
