#pragma once
// Vector types of the engine (glm underneath) and the helpers gameplay code uses on them. The
// space is left-handed: X right, Y up, Z forward; angles at this API are in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Engine {

using Vector2 = glm::vec2;
using Vector3 = glm::vec3;
using Vector4 = glm::vec4;
using Quaternion = glm::quat;

namespace Vec3 {

constexpr Vector3 Zero() { return {0.0f, 0.0f, 0.0f}; }
constexpr Vector3 One() { return {1.0f, 1.0f, 1.0f}; }
constexpr Vector3 Up() { return {0.0f, 1.0f, 0.0f}; }
constexpr Vector3 Down() { return {0.0f, -1.0f, 0.0f}; }
constexpr Vector3 Forward() { return {0.0f, 0.0f, 1.0f}; }
constexpr Vector3 Back() { return {0.0f, 0.0f, -1.0f}; }
constexpr Vector3 Right() { return {1.0f, 0.0f, 0.0f}; }
constexpr Vector3 Left() { return {-1.0f, 0.0f, 0.0f}; }

float Dot(const Vector3& a, const Vector3& b);
// Component formula as usual; in this left-handed space Cross(Up, Forward) == Right.
Vector3 Cross(const Vector3& a, const Vector3& b);
float Magnitude(const Vector3& v);
float SqrMagnitude(const Vector3& v);
// Unit vector along v; a (near) zero vector stays zero.
Vector3 Normalized(const Vector3& v);
float Distance(const Vector3& a, const Vector3& b);
// t clamped to 0..1.
Vector3 Lerp(const Vector3& a, const Vector3& b, float t);
Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t);
// Moves current towards target by at most maxDistanceDelta, never past it.
Vector3 MoveTowards(const Vector3& current, const Vector3& target, float maxDistanceDelta);
// Unsigned angle in degrees, 0..180; 0 when either vector is zero.
float Angle(const Vector3& from, const Vector3& to);
// Angle from `from` to `to` in -180..180, signed in the sense of Quat::AngleAxis about `axis`
// (Forward to Right about Up is +90).
float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis);
// Projection of v onto the line along onNormal; zero when onNormal is zero.
Vector3 Project(const Vector3& v, const Vector3& onNormal);
Vector3 ProjectOnPlane(const Vector3& v, const Vector3& planeNormal);
// Mirror of direction about the plane with the given unit normal.
Vector3 Reflect(const Vector3& direction, const Vector3& normal);
// v shortened to at most maxLength.
Vector3 ClampMagnitude(const Vector3& v, float maxLength);
// Component-wise product.
Vector3 Scale(const Vector3& a, const Vector3& b);
// Spring-like follow (see Mathf::SmoothDamp), per component with a shared speed limit.
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float deltaTime);
Vector3 SmoothDamp(const Vector3& current, const Vector3& target, Vector3& currentVelocity, float smoothTime,
                   float maxSpeed, float deltaTime);

}  // namespace Vec3

namespace Vec2 {

constexpr Vector2 Zero() { return {0.0f, 0.0f}; }
constexpr Vector2 One() { return {1.0f, 1.0f}; }
constexpr Vector2 Up() { return {0.0f, 1.0f}; }
constexpr Vector2 Right() { return {1.0f, 0.0f}; }

float Dot(const Vector2& a, const Vector2& b);
float Magnitude(const Vector2& v);
float SqrMagnitude(const Vector2& v);
Vector2 Normalized(const Vector2& v);
float Distance(const Vector2& a, const Vector2& b);
Vector2 Lerp(const Vector2& a, const Vector2& b, float t);
Vector2 LerpUnclamped(const Vector2& a, const Vector2& b, float t);
Vector2 MoveTowards(const Vector2& current, const Vector2& target, float maxDistanceDelta);

}  // namespace Vec2

}  // namespace Engine
