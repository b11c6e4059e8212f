// A transform's version against the plain computation: whoever took a version and finds it
// unchanged later must find the world pose unchanged too (a change passes over children whose
// version nobody holds), and the world placement the transform reports is the one worked out
// afresh from the local poses up to the root.
#include "support/EngineTest.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cstring>
#include <random>
#include <vector>

namespace Tests {
namespace {

class TransformVersionTest : public EngineTest {};

// The world matrix from the local poses, multiplied from the transform up to the root.
glm::mat4 PlainWorld(const Engine::Transform* t) {
  auto local = [](const Engine::Transform* x) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), x->LocalPosition());
    m *= glm::toMat4(x->LocalRotation());
    return glm::scale(m, x->LocalScale());
  };
  glm::mat4 m = local(t);
  for (const Engine::Transform* p = t->Parent(); p; p = p->Parent()) m = local(p) * m;
  return m;
}

bool Same(const glm::mat4& a, const glm::mat4& b) { return std::memcmp(&a, &b, sizeof(a)) == 0; }

// Random play on a forest of transforms: local and world moves, reparenting (keeping the world
// pose or not), and readers that take versions, world points and positions at random moments.
TEST_F(TransformVersionTest, AnUnchangedVersionMeansAnUnchangedWorldPose) {
  std::mt19937 rng(2026);
  auto pick = [&](size_t n) {
    return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, n - 1)(rng));
  };
  auto number = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto vec = [&](float lo, float hi) {
    return Engine::Vector3(number(lo, hi), number(lo, hi), number(lo, hi));
  };

  std::vector<Engine::Transform*> all;
  for (int i = 0; i < 40; ++i) {
    Engine::Transform* t = Engine::GameObject::Create("T")->GetTransform();
    if (!all.empty() && pick(4) != 0) t->SetParent(all[pick(all.size())], false);
    t->SetLocalPosition(vec(-2, 2));
    all.push_back(t);
  }
  struct Reading {
    Engine::Transform* Target;
    uint64_t Version;
    glm::mat4 World;
  };
  std::vector<Reading> readings;
  int unchangedChecked = 0, movedSeen = 0;
  for (int op = 0; op < 6000; ++op) {
    Engine::Transform* t = all[pick(all.size())];
    switch (pick(9)) {
    case 0:
      t->SetLocalPosition(vec(-2, 2));
      break;
    case 1:
      t->SetLocalRotation(Engine::Quat::Euler(vec(0, 360)));
      break;
    case 2:
      t->SetLocalScale(vec(0.8f, 1.25f));
      break;
    case 3:
      t->SetPosition(vec(-5, 5));
      break;
    case 4:
      t->SetParent(pick(5) == 0 ? nullptr : all[pick(all.size())], pick(2) == 0);
      break;
    case 5: {
      // A world point read through the transform's kept matrix is the plain one.
      const Engine::Vector3 p = vec(-1, 1);
      const Engine::Vector3 expected(PlainWorld(t) * glm::vec4(p, 1.0f));
      ASSERT_EQ(t->TransformPoint(p), expected) << "op " << op;
      break;
    }
    case 6: {
      const Engine::Vector3 expected =
          t->Parent() ? Engine::Vector3(PlainWorld(t->Parent()) * glm::vec4(t->LocalPosition(), 1.0f))
                      : t->LocalPosition();
      ASSERT_EQ(t->Position(), expected) << "op " << op;
      break;
    }
    default:
      readings.push_back({t, t->Version(), PlainWorld(t)});
      if (readings.size() > 32) readings.erase(readings.begin());
      break;
    }
    // Every reader holding a version that still stands sees the pose it took.
    for (const Reading& r : readings) {
      if (r.Target->Version() == r.Version) {
        ASSERT_TRUE(Same(PlainWorld(r.Target), r.World))
            << "op " << op << ": the pose moved under an unchanged version";
        ++unchangedChecked;
      } else {
        ++movedSeen;
      }
    }
    // Readers re-read, as the physics world does after it noticed a move.
    if (pick(3) == 0)
      for (Reading& r : readings) {
        r.Version = r.Target->Version();
        r.World = PlainWorld(r.Target);
      }
  }
  EXPECT_GT(unchangedChecked, 20000);
  EXPECT_GT(movedSeen, 20000);
}

} // namespace
} // namespace Tests
