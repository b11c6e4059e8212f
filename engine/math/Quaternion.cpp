#include "engine/math/Quaternion.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Mathf.h"

namespace Engine::Quat {

namespace {
// Wraps degrees into [0, 360) without ever returning 360 itself.
float Wrap360(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r < 0.0) r += 360.0;
  float f = static_cast<float>(r);
  return f >= 360.0f ? 0.0f : f;
}
}  // namespace

Quaternion AngleAxis(float angle, const Vector3& axis) {
  // glm's rotation formula, applied to these coordinates, gives exactly the left-handed sense
  // documented in the header (AngleAxis(90, Up) * Forward == Right).
  Vector3 n = Vec3::Normalized(axis);
  if (n == Vec3::Zero()) return Identity();
  float half = angle * Mathf::Deg2Rad * 0.5f;
  return Quaternion(std::cos(half), n * std::sin(half));
}

Quaternion Euler(float x, float y, float z) {
  return AngleAxis(y, Vec3::Up()) * AngleAxis(x, Vec3::Right()) * AngleAxis(z, Vec3::Forward());
}

Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }

Vector3 EulerAngles(const Quaternion& q) {
  // Rotation matrix entries of R = Ry(y) Rx(x) Rz(z), in double for accuracy near the poles:
  //   m12 = -sin x, m02 = sin y cos x, m22 = cos y cos x, m10 = cos x sin z, m11 = cos x cos z.
  double n = std::sqrt(double(q.w) * q.w + double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
  if (n == 0.0 || !std::isfinite(n)) return Vec3::Zero();
  double w = q.w / n, x = q.x / n, y = q.y / n, z = q.z / n;
  double m12 = 2.0 * (y * z - w * x);
  double m02 = 2.0 * (x * z + w * y);
  double m22 = 1.0 - 2.0 * (x * x + y * y);
  double m10 = 2.0 * (x * y + w * z);
  double m11 = 1.0 - 2.0 * (x * x + z * z);
  double cosPitch = std::sqrt(m10 * m10 + m11 * m11);
  double pitch = std::atan2(-m12, cosPitch);
  double heading, roll;
  if (cosPitch > 1e-6) {
    heading = std::atan2(m02, m22);
    roll = std::atan2(m10, m11);
  } else {
    // Gimbal lock: heading and roll turn about the same axis, so put it all into heading.
    // With roll 0: m00 = cos y, m20 = -sin y.
    double m00 = 1.0 - 2.0 * (y * y + z * z);
    double m20 = 2.0 * (x * z - w * y);
    heading = std::atan2(-m20, m00);
    roll = 0.0;
  }
  constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;
  return {Wrap360(pitch * kRad2Deg), Wrap360(heading * kRad2Deg), Wrap360(roll * kRad2Deg)};
}

void ToAngleAxis(const Quaternion& q, float& angle, Vector3& axis) {
  Quaternion n = Normalize(q);
  if (n.w < 0.0f) n = -n;
  Vector3 v(n.x, n.y, n.z);
  float s = Vec3::Magnitude(v);
  angle = 2.0f * std::atan2(s, n.w) * Mathf::Rad2Deg;
  axis = s > 1e-7f ? v / s : Vec3::Right();
}

Quaternion FromToRotation(const Vector3& from, const Vector3& to) {
  Vector3 a = Vec3::Normalized(from);
  Vector3 b = Vec3::Normalized(to);
  if (a == Vec3::Zero() || b == Vec3::Zero()) return Identity();
  float d = Vec3::Dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: any perpendicular axis does; prefer one that keeps Up upright.
    Vector3 axis = Vec3::Cross(Vec3::Up(), a);
    if (Vec3::SqrMagnitude(axis) < 1e-6f) axis = Vec3::Cross(Vec3::Right(), a);
    return AngleAxis(180.0f, axis);
  }
  return Normalize(Quaternion(1.0f + d, Vec3::Cross(a, b)));
}

Quaternion LookRotation(const Vector3& forward, const Vector3& up) {
  Vector3 f = Vec3::Normalized(forward);
  if (f == Vec3::Zero()) return Identity();
  Vector3 right = Vec3::Cross(up, f);
  float rightLength = Vec3::Magnitude(right);
  if (rightLength < 1e-6f) return FromToRotation(Vec3::Forward(), f);
  right /= rightLength;
  Vector3 trueUp = Vec3::Cross(f, right);
  glm::mat3 basis(right, trueUp, f);  // columns: where Right, Up and Forward go
  return Normalize(glm::quat_cast(basis));
}

float Dot(const Quaternion& a, const Quaternion& b) { return glm::dot(a, b); }

float Angle(const Quaternion& a, const Quaternion& b) {
  Quaternion d = Inverse(a) * b;
  float s = Vec3::Magnitude(Vector3(d.x, d.y, d.z));
  return 2.0f * std::atan2(s, std::fabs(d.w)) * Mathf::Rad2Deg;
}

Quaternion Normalize(const Quaternion& q) {
  float len = std::sqrt(glm::dot(q, q));
  if (len < 1e-12f || !std::isfinite(len)) return Identity();
  return q / len;
}

Quaternion Inverse(const Quaternion& q) {
  float sqr = glm::dot(q, q);
  if (sqr < 1e-24f) return Identity();
  return glm::conjugate(q) / sqr;
}

Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  Quaternion from = Normalize(a);
  Quaternion to = Normalize(b);
  float cosTheta = glm::dot(from, to);
  if (cosTheta < 0.0f) {  // q and -q are the same rotation; take the shorter way
    to = -to;
    cosTheta = -cosTheta;
  }
  if (cosTheta > 0.9995f) return Normalize(from + (to - from) * t);
  float theta = std::acos(std::min(cosTheta, 1.0f));
  float sinTheta = std::sin(theta);
  return Normalize((from * std::sin((1.0f - t) * theta) + to * std::sin(t * theta)) / sinTheta);
}

Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) {
  t = Mathf::Clamp01(t);
  Quaternion to = glm::dot(a, b) < 0.0f ? -b : b;
  return Normalize(a * (1.0f - t) + to * t);
}

Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  float angle = Angle(from, to);
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, maxDegreesDelta / angle));
}

}  // namespace Engine::Quat
