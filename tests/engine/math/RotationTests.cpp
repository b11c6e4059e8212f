// Vector helpers and rotations: the left-handed conventions gameplay code relies on.
#include <gtest/gtest.h>

#include "engine/math/Mathf.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector.h"

using namespace Engine;

namespace {

constexpr float kTol = 1e-4f;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tol = kTol) {
  EXPECT_NEAR(actual.x, expected.x, tol) << "x";
  EXPECT_NEAR(actual.y, expected.y, tol) << "y";
  EXPECT_NEAR(actual.z, expected.z, tol) << "z";
}

// Same rotation, allowing for q and -q.
void ExpectSameRotation(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) {
  EXPECT_LT(Quat::Angle(a, b), degrees);
}

void ExpectEulerNear(const Vector3& actual, const Vector3& expected, float tol = 0.01f) {
  for (int i = 0; i < 3; ++i) {
    EXPECT_GE(actual[i], 0.0f) << "component " << i;
    EXPECT_LT(actual[i], 360.0f) << "component " << i;
    EXPECT_NEAR(Mathf::DeltaAngle(actual[i], expected[i]), 0.0f, tol) << "component " << i << " = " << actual[i];
  }
}

const float kS30 = 0.5f;
const float kC30 = 0.8660254f;

}  // namespace

TEST(Quaternion, AngleAxisTurnsClockwiseInLeftHandedSpace) {
  ExpectNear(Quat::AngleAxis(90, Vec3::Up()) * Vec3::Forward(), Vec3::Right());
  ExpectNear(Quat::AngleAxis(90, Vec3::Right()) * Vec3::Forward(), Vec3::Down());
  ExpectNear(Quat::AngleAxis(90, Vec3::Forward()) * Vec3::Right(), Vec3::Up());
  // The axis need not be unit length; a zero axis means no rotation.
  ExpectNear(Quat::AngleAxis(90, Vec3::Up() * 5.0f) * Vec3::Forward(), Vec3::Right());
  ExpectSameRotation(Quat::AngleAxis(90, Vec3::Zero()), Quat::Identity());
}

struct EulerCase {
  Vector3 Input;
  Vector3 Forward;   // where Forward ends up
  Vector3 Up;        // where Up ends up
  Vector3 ReadBack;  // EulerAngles of the composed rotation
};

TEST(Quaternion, EulerComposeAndReadBack) {
  const EulerCase cases[] = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 0, 0}},
      // Positive pitch turns the forward axis down.
      {{30, 0, 0}, {0, -kS30, kC30}, {0, kC30, kS30}, {30, 0, 0}},
      {{-30, 0, 0}, {0, kS30, kC30}, {0, kC30, -kS30}, {330, 0, 0}},
      // Positive heading turns +Z towards +X.
      {{0, 90, 0}, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
      {{0, -90, 0}, {-1, 0, 0}, {0, 1, 0}, {0, 270, 0}},
      // Positive roll turns Up towards Left (Right towards Up); Forward stays.
      {{0, 0, 90}, {0, 0, 1}, {-1, 0, 0}, {0, 0, 90}},
      // Roll first, then pitch, then heading.
      {{30, 90, 0}, {kC30, -kS30, 0}, {kS30, kC30, 0}, {30, 90, 0}},
      {{0, 90, 90}, {1, 0, 0}, {0, 0, 1}, {0, 90, 90}},
      // Inputs outside [0, 360) read back wrapped.
      {{0, 450, 0}, {1, 0, 0}, {0, 1, 0}, {0, 90, 0}},
      {{370, -30, 0}, {-kS30 * 0.98480775f, -0.17364818f, kC30 * 0.98480775f}, {-kS30 * 0.17364818f, 0.98480775f, kC30 * 0.17364818f}, {10, 330, 0}},
      {{-90, 0, 0}, {0, 1, 0}, {0, 0, -1}, {270, 0, 0}},
  };
  for (const EulerCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "Euler(" << c.Input.x << ", " << c.Input.y << ", " << c.Input.z << ")");
    Quaternion q = Quat::Euler(c.Input);
    ExpectNear(q * Vec3::Forward(), c.Forward);
    ExpectNear(q * Vec3::Up(), c.Up);
    ExpectEulerNear(Quat::EulerAngles(q), c.ReadBack);
    ExpectSameRotation(Quat::Euler(c.Input.x, c.Input.y, c.Input.z), q);
  }
}

TEST(Quaternion, EulerReadBackRebuildsTheSameRotation) {
  // Includes generic angles, negative and large inputs, and the gimbal poles where heading and
  // roll cannot be told apart (only the rotation itself must survive there).
  const Vector3 inputs[] = {{20, 40, 60},    {-45, 200, 330}, {80, -170, 15},  {89.9f, 10, 5},
                            {90, 30, 20},    {-90, 30, 20},   {270, 45, -10},  {123, 456, 789},
                            {-720, -33, -1}, {180, 0, 0},     {0, 180, 180},   {45, 0, 180}};
  for (const Vector3& in : inputs) {
    SCOPED_TRACE(testing::Message() << "Euler(" << in.x << ", " << in.y << ", " << in.z << ")");
    Quaternion q = Quat::Euler(in);
    Vector3 e = Quat::EulerAngles(q);
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(e[i], 0.0f);
      EXPECT_LT(e[i], 360.0f);
    }
    // Pitch reads back in the half of the circle facing forward.
    EXPECT_TRUE(e.x <= 90.01f || e.x >= 269.99f) << e.x;
    ExpectSameRotation(Quat::Euler(e), q, 0.02f);
  }
  // At the pole the heading carries the whole turn: looking straight down while facing +X.
  ExpectEulerNear(Quat::EulerAngles(Quat::Euler(90, 90, 0)), {90, 90, 0});
}

TEST(Quaternion, LookRotationPointsForwardAndKeepsUpUpright) {
  const Vector3 directions[] = {{1, 0, 0}, {0, 0, -1}, {1, 1, 1}, {0.3f, -0.2f, 0.9f}, {-2, 0.5f, -1}};
  for (const Vector3& d : directions) {
    SCOPED_TRACE(testing::Message() << "dir (" << d.x << ", " << d.y << ", " << d.z << ")");
    Quaternion q = Quat::LookRotation(d);
    ExpectNear(q * Vec3::Forward(), Vec3::Normalized(d));
    // No roll: right stays horizontal and up stays on the sky side.
    EXPECT_NEAR((q * Vec3::Right()).y, 0.0f, kTol);
    EXPECT_GT((q * Vec3::Up()).y, 0.0f);
  }
  ExpectEulerNear(Quat::EulerAngles(Quat::LookRotation({1, 0, 0})), {0, 90, 0});
  ExpectEulerNear(Quat::EulerAngles(Quat::LookRotation({0, -1, 1})), {45, 0, 0});
  // A custom up vector sets the roll.
  ExpectNear(Quat::LookRotation(Vec3::Forward(), Vec3::Right()) * Vec3::Up(), Vec3::Right());
  // Straight along up: still looks that way. Zero: identity.
  ExpectNear(Quat::LookRotation(Vec3::Down()) * Vec3::Forward(), Vec3::Down());
  ExpectNear(Quat::LookRotation(Vec3::Up()) * Vec3::Forward(), Vec3::Up());
  ExpectSameRotation(Quat::LookRotation(Vec3::Zero()), Quat::Identity());
}

TEST(Quaternion, SelfAndWorldSpaceComposition) {
  Quaternion facingRight = Quat::Euler(0, 90, 0);
  Quaternion pitch = Quat::AngleAxis(30, Vec3::Right());
  // Self space (q * r): pitch about the object's own right axis, so its nose dips.
  ExpectNear((facingRight * pitch) * Vec3::Forward(), {kC30, -kS30, 0});
  // World space (r * q): pitch about world X, which is the object's forward: the nose stays.
  ExpectNear((pitch * facingRight) * Vec3::Forward(), {1, 0, 0});
  ExpectNear((pitch * facingRight) * Vec3::Up(), {0, kC30, kS30});
}

TEST(Quaternion, AngleIsShortestAndIgnoresSign) {
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 90, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 270, 0)), 90.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Euler(10, 0, 0), Quat::Euler(40, 0, 0)), 30.0f, 1e-3f);
  Quaternion q = Quat::Euler(20, 40, 60);
  EXPECT_NEAR(Quat::Angle(q, -q), 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(q, q), 0.0f, 1e-3f);
  EXPECT_NEAR(Quat::Angle(Quat::Identity(), Quat::Euler(0, 180, 0)), 180.0f, 1e-3f);
}

TEST(Quaternion, SlerpLerpAndRotateTowards) {
  Quaternion a = Quat::Identity();
  Quaternion b = Quat::Euler(0, 90, 0);
  const float h = 0.70710678f;
  ExpectNear(Quat::Slerp(a, b, 0.5f) * Vec3::Forward(), {h, 0, h});
  ExpectNear(Quat::Slerp(a, b, 0.25f) * Vec3::Forward(), {0.38268343f, 0, 0.92387953f});
  ExpectNear(Quat::Lerp(a, b, 0.5f) * Vec3::Forward(), {h, 0, h});
  // Clamped vs unclamped past the end.
  ExpectSameRotation(Quat::Slerp(a, b, 2.0f), b);
  ExpectSameRotation(Quat::Lerp(a, b, -1.0f), a);
  ExpectNear(Quat::SlerpUnclamped(a, b, 2.0f) * Vec3::Forward(), {0, 0, -1});
  // -b is the same rotation; interpolation must still take the short way.
  ExpectNear(Quat::Slerp(a, -b, 0.5f) * Vec3::Forward(), {h, 0, h});
  ExpectNear(Quat::Lerp(a, -b, 0.5f) * Vec3::Forward(), {h, 0, h});

  Quaternion step = Quat::RotateTowards(a, b, 30.0f);
  EXPECT_NEAR(Quat::Angle(a, step), 30.0f, 1e-2f);
  EXPECT_NEAR(Quat::Angle(step, b), 60.0f, 1e-2f);
  ExpectSameRotation(Quat::RotateTowards(a, b, 200.0f), b);
  ExpectSameRotation(Quat::RotateTowards(b, b, 5.0f), b);
}

TEST(Quaternion, FromToInverseAndAngleAxisRoundTrip) {
  const std::pair<Vector3, Vector3> pairs[] = {
      {Vec3::Forward(), Vec3::Right()}, {Vec3::Up(), {1, 1, 0}},         {{1, 2, 3}, {-3, 0.5f, 2}},
      {Vec3::Forward(), Vec3::Back()},  {Vec3::Up(), Vec3::Down()},      {Vec3::Right(), Vec3::Left()}};
  for (const auto& [from, to] : pairs) {
    SCOPED_TRACE(testing::Message() << "to (" << to.x << ", " << to.y << ", " << to.z << ")");
    ExpectNear(Quat::FromToRotation(from, to) * Vec3::Normalized(from), Vec3::Normalized(to));
  }
  ExpectSameRotation(Quat::FromToRotation(Vec3::Zero(), Vec3::Up()), Quat::Identity());

  Quaternion q = Quat::Euler(20, 40, 60);
  Vector3 v(1, -2, 3);
  ExpectNear(Quat::Inverse(q) * (q * v), v);
  ExpectNear(Quat::Rotate(q, v), q * v);

  float angle = 0;
  Vector3 axis;
  Quat::ToAngleAxis(Quat::AngleAxis(-70, {0, 1, 1}), angle, axis);
  EXPECT_NEAR(angle, 70.0f, 1e-3f);
  ExpectNear(axis, -Vec3::Normalized({0, 1, 1}));
}

TEST(Vector, AnglesAndSignedAnglesMatchRotationSense) {
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Right()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle(Vec3::Forward(), Vec3::Back()), 180.0f, 1e-4f);
  EXPECT_NEAR(Vec3::Angle({1, 0, 0}, {1, 1e-4f, 0}), 0.0057296f, 1e-5f);  // accurate near zero
  EXPECT_EQ(Vec3::Angle(Vec3::Zero(), Vec3::Up()), 0.0f);
  // Same sense as AngleAxis: Forward to Right about Up is +90.
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Right(), Vec3::Up()), 90.0f, 1e-4f);
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), Vec3::Left(), Vec3::Up()), -90.0f, 1e-4f);
  Vector3 turned = Quat::AngleAxis(-35, Vec3::Right()) * Vec3::Forward();
  EXPECT_NEAR(Vec3::SignedAngle(Vec3::Forward(), turned, Vec3::Right()), -35.0f, 1e-3f);
  EXPECT_EQ(Vec3::Cross(Vec3::Up(), Vec3::Forward()), Vec3::Right());
}

TEST(Vector, LerpClampsWhileUnclampedExtrapolates) {
  Vector3 a(0, 0, 0), b(2, 4, -2);
  struct Case {
    float T;
    Vector3 Clamped, Unclamped;
  };
  const Case cases[] = {{0.5f, {1, 2, -1}, {1, 2, -1}}, {-0.5f, {0, 0, 0}, {-1, -2, 1}}, {1.5f, b, {3, 6, -3}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.T);
    ExpectNear(Vec3::Lerp(a, b, c.T), c.Clamped);
    ExpectNear(Vec3::LerpUnclamped(a, b, c.T), c.Unclamped);
    Vector2 a2(a.x, a.y), b2(b.x, b.y);
    EXPECT_NEAR(Vec2::Lerp(a2, b2, c.T).y, c.Clamped.y, kTol);
    EXPECT_NEAR(Vec2::LerpUnclamped(a2, b2, c.T).y, c.Unclamped.y, kTol);
  }
}

TEST(Vector, MoveTowardsNeverOvershoots) {
  Vector3 target(3, 4, 0);  // 5 away
  Vector3 p = Vec3::Zero();
  ExpectNear(Vec3::MoveTowards(p, target, 1.0f), {0.6f, 0.8f, 0});
  for (int i = 0; i < 10; ++i) {
    p = Vec3::MoveTowards(p, target, 1.5f);
    EXPECT_LE(Vec3::Distance(Vec3::Zero(), p), 5.0f + kTol);
  }
  EXPECT_EQ(p, target);  // lands exactly, no drift
  EXPECT_EQ(Vec2::MoveTowards({0, 0}, {0, 1}, 7.0f), Vector2(0, 1));
  ExpectNear(Vec3::MoveTowards(target, target, 1.0f), target);
}

TEST(Vector, ProjectionNormalizeAndClamp) {
  Vector3 v(3, 4, 5);
  ExpectNear(Vec3::Project(v, {0, 2, 0}), {0, 4, 0});
  ExpectNear(Vec3::ProjectOnPlane(v, {0, 2, 0}), {3, 0, 5});
  ExpectNear(Vec3::Project(v, Vec3::Zero()), Vec3::Zero());
  ExpectNear(Vec3::Reflect({1, -1, 0}, Vec3::Up()), {1, 1, 0});
  ExpectNear(Vec3::Normalized({0, 0, -7}), Vec3::Back());
  EXPECT_EQ(Vec3::Normalized(Vec3::Zero()), Vec3::Zero());
  EXPECT_EQ(Vec2::Normalized(Vector2(0, 0)), Vector2(0, 0));
  EXPECT_NEAR(Vec3::Magnitude(Vec3::ClampMagnitude(v, 2.0f)), 2.0f, kTol);
  EXPECT_EQ(Vec3::ClampMagnitude(v, 100.0f), v);
  ExpectNear(Vec3::Scale({1, 2, 3}, {2, -1, 0.5f}), {2, -2, 1.5f});
}

TEST(Vector, SmoothDampArrivesWithoutPassing) {
  Vector3 p = Vec3::Zero(), velocity = Vec3::Zero(), target(10, 0, 0);
  for (int i = 0; i < 120; ++i) {
    p = Vec3::SmoothDamp(p, target, velocity, 0.3f, 1.0f / 60.0f);
    EXPECT_LE(p.x, target.x);
  }
  EXPECT_NEAR(p.x, 10.0f, 0.05f);
  // A speed limit caps the step.
  Vector3 q = Vec3::Zero(), v2 = Vec3::Zero();
  q = Vec3::SmoothDamp(q, target, v2, 0.01f, 2.0f, 0.5f);
  EXPECT_LE(q.x, 1.0f + kTol);
}
