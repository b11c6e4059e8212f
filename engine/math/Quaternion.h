#pragma once
// Rotation helpers on Quaternion (glm::quat). Left-handed, Y up, Z forward, X right, degrees.
// A positive angle about an axis turns clockwise when seen from the axis tip looking back at the
// origin: heading (about Y) turns +Z towards +X, pitch (about X) turns +Z down, roll (about Z)
// turns +X towards +Y. Apply a rotation to a vector with `q * v`; `a * b` applies b first.
#include "engine/math/Vector.h"

namespace Engine::Quat {

inline Quaternion Identity() { return Quaternion(1.0f, 0.0f, 0.0f, 0.0f); }

// q = yaw(y) * pitch(x) * roll(z): roll first, then pitch, then heading.
Quaternion Euler(float x, float y, float z);
Quaternion Euler(const Vector3& degrees);
// Reads back (pitch, heading, roll), each in [0, 360). At pitch ±90 heading and roll share one
// axis; the whole turn is then reported as heading with roll 0.
Vector3 EulerAngles(const Quaternion& q);

// Rotation by angle degrees about axis; a zero axis gives the identity.
Quaternion AngleAxis(float angle, const Vector3& axis);
// The inverse of AngleAxis: angle in [0, 180] degrees and a unit axis (Right for no rotation).
void ToAngleAxis(const Quaternion& q, float& angle, Vector3& axis);
// Rotation whose Forward is `forward` and whose Up lies in the plane of forward and `up`. A zero
// forward gives the identity; forward parallel to up turns Forward straight onto it.
Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vec3::Up());
// Shortest rotation turning direction `from` onto direction `to`.
Quaternion FromToRotation(const Vector3& from, const Vector3& to);

float Dot(const Quaternion& a, const Quaternion& b);
// Angle in degrees (0..180) of the rotation taking a to b.
float Angle(const Quaternion& a, const Quaternion& b);
Quaternion Normalize(const Quaternion& q);
Quaternion Inverse(const Quaternion& q);

// Spherical interpolation along the shorter arc; t clamped to 0..1.
Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
// Normalised linear blend along the shorter arc; cheaper than Slerp, t clamped to 0..1.
Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
// Turns from towards to by at most maxDegreesDelta without passing it.
Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta);

inline Vector3 Rotate(const Quaternion& q, const Vector3& v) { return q * v; }

}  // namespace Engine::Quat
