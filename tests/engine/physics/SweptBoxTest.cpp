// The box around a swept shape against the time-of-impact search the sweeps of fast bodies run:
// on random casts at boxes, spheres and capsules, whatever the box says is apart the search never
// strikes, so that skipping the search there changes no sweep.
#include "engine/physics/SweptBox.h"

#include <BulletCollision/NarrowPhaseCollision/btContinuousConvexCollision.h>
#include <BulletCollision/NarrowPhaseCollision/btGjkEpaPenetrationDepthSolver.h>
#include <BulletCollision/NarrowPhaseCollision/btVoronoiSimplexSolver.h>
#include <gtest/gtest.h>

#include <memory>
#include <random>

namespace Tests {
namespace {

// The search a convex sweep runs for each convex shape it meets (as Bullet's world query does).
bool SweepStrikes(const btConvexShape& cast, const btTransform& from, const btTransform& to,
                  const btConvexShape& target, const btTransform& pose) {
  btVoronoiSimplexSolver simplex;
  btGjkEpaPenetrationDepthSolver depth;
  btContinuousConvexCollision search(&cast, &target, &simplex, &depth);
  btConvexCast::CastResult result;
  result.m_allowedPenetration = 0.0f;
  result.m_fraction = 1.0f;
  return search.calcTimeOfImpact(from, to, pose, pose, result) && result.m_normal.length2() > 1e-4f &&
         result.m_fraction < 1.0f;
}

TEST(SweptBoxTest, WhatItKeepsApartIsNeverStruck) {
  std::mt19937 random(26);
  auto uniform = [&](float low, float high) {
    return std::uniform_real_distribution<float>(low, high)(random);
  };
  auto rotation = [&] {
    btQuaternion q(uniform(-1, 1), uniform(-1, 1), uniform(-1, 1), uniform(-1, 1));
    return q.length2() > 1e-4f ? q.normalized() : btQuaternion::getIdentity();
  };
  auto point = [&](float reach) {
    return btVector3(uniform(-reach, reach), uniform(-reach, reach), uniform(-reach, reach));
  };
  int apart = 0, near = 0, struck = 0;
  for (int i = 0; i < 4000; ++i) {
    // An arrow-like box most of the time, any box now and then.
    const bool thin = i % 3 != 0;
    btBoxShape cast(thin ? btVector3(0.02f, 0.02f, uniform(0.2f, 0.5f))
                         : btVector3(uniform(0.02f, 0.5f), uniform(0.02f, 0.5f), uniform(0.02f, 0.5f)));
    const btTransform from(rotation(), point(1.0f));
    // Along its own axis (as an arrow flies) or any way.
    const btVector3 motion = i % 2 == 0 ? from.getBasis().getColumn(2) * uniform(-1.0f, 1.0f) : point(0.8f);
    const btTransform to(from.getBasis(), from.getOrigin() + motion);

    std::unique_ptr<btConvexShape> target;
    switch (i % 3) {
    case 0:
      target = std::make_unique<btBoxShape>(
          btVector3(uniform(0.02f, 0.4f), uniform(0.02f, 0.4f), uniform(0.02f, 0.4f)));
      break;
    case 1:
      target = std::make_unique<btSphereShape>(uniform(0.05f, 0.3f));
      break;
    default:
      target = std::make_unique<btCapsuleShape>(uniform(0.05f, 0.3f), uniform(0.1f, 0.8f));
      break;
    }
    const btTransform pose(rotation(), point(1.2f));

    const bool mayTouch = Engine::SweptBox::Around(cast, from, to, 0.01f).MayTouch(*target, pose);
    const bool strikes = SweepStrikes(cast, from, to, *target, pose);
    if (strikes) ++struck;
    if (!mayTouch) {
      ++apart;
      ASSERT_FALSE(strikes) << "case " << i << ": the box kept apart a shape the sweep strikes";
    } else {
      ++near;
    }
  }
  // The cases cover both answers, and strikes among them.
  EXPECT_GT(apart, 0);
  EXPECT_GT(near, 0);
  EXPECT_GT(struck, 0);
}

} // namespace
} // namespace Tests
