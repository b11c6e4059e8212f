// The launch solution of the bow soldiers, the patrol waypoints and the burst events by name.
#include "game/ai/BallisticVelocity.h"
#include "game/ai/IntervalWaveEvents.h"
#include "game/ai/WaypointHolder.h"
#include "game/core/GameEventFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include "support/EngineTest.h"

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace Tests {
namespace {

using Engine::Vector3;
using Game::AI::SolveLowArc;

const Vector3 Gravity(0.0f, -9.81f, 0.0f);

// Where a body launched with v from start is after t seconds under gravity.
Vector3 Flight(const Vector3& start, const Vector3& v, float t) {
  return start + v * t + Gravity * (0.5f * t * t);
}

TEST(BallisticsTest, TheLowArcToATargetTwentyAwayOnLevelGround) {
  auto s = SolveLowArc({20.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, 30.0f, Gravity);
  ASSERT_TRUE(s.Reachable);
  EXPECT_NEAR(s.FlightTime, 0.671f, 0.001f);
  EXPECT_NEAR(s.Velocity.x, 29.82f, 0.01f);
  EXPECT_NEAR(s.Velocity.y, 3.29f, 0.01f);
  EXPECT_NEAR(s.Velocity.z, 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(s.Velocity), 30.0f, 1e-3f);
}

TEST(BallisticsTest, SolutionsHitTheirTargetAtTheRequestedSpeed) {
  struct Case {
    Vector3 Start, Target;
    float Speed;
  };
  const std::vector<Case> cases = {
      {{0, 1.5f, 0}, {0, 1.5f, 40}, 30}, // level, along z
      {{0, 5, 0}, {12, 0, -9}, 30},      // from a wall down to the ground
      {{3, 0, 3}, {3, 20, 8}, 30},       // steeply up
      {{0, 0, 0}, {91, 0, 0}, 30},       // just inside the level-ground reach
      {{0, 0, 0}, {0, -30, 5}, 10},      // straight down a cliff
  };
  for (const Case& c : cases) {
    auto s = SolveLowArc(c.Target, c.Start, c.Speed, Gravity);
    ASSERT_TRUE(s.Reachable) << c.Target.x << "," << c.Target.y << "," << c.Target.z;
    EXPECT_NEAR(glm::length(s.Velocity), c.Speed, 1e-2f);
    EXPECT_LT(glm::distance(Flight(c.Start, s.Velocity, s.FlightTime), c.Target), 1e-2f);
    // The low arc: the other solution (the high lob) takes longer.
    auto high = c.Speed * c.Speed + glm::dot(c.Target - c.Start, Gravity);
    const float gg = glm::dot(Gravity, Gravity);
    const float d2 = glm::dot(c.Target - c.Start, c.Target - c.Start);
    const float highTime = std::sqrt(2.0f * (high + std::sqrt(high * high - gg * d2)) / gg);
    EXPECT_LE(s.FlightTime, highTime);
  }
}

TEST(BallisticsTest, ATargetBeyondReachHasNoSolution) {
  for (const Vector3& target : {Vector3(100, 0, 0), Vector3(92, 0, 0), Vector3(0, 50, 0)}) {
    auto s = SolveLowArc(target, Vector3(0.0f), 30.0f, Gravity);
    EXPECT_FALSE(s.Reachable) << target.x << "," << target.y;
    EXPECT_EQ(s.Velocity, Vector3(0.0f));
  }
}

class WaypointHolderTest : public EngineTest {};

TEST_F(WaypointHolderTest, CollectsEveryDescendantInHierarchyOrderButNotItself) {
  Engine::GameObject* holder = Engine::GameObject::Create("Waypoints");
  holder->GetTransform()->SetPosition({100.0f, 0.0f, 0.0f});
  auto add = [](Engine::GameObject* parent, const char* name, const Vector3& local) {
    Engine::GameObject* go = Engine::GameObject::Create(name);
    go->GetTransform()->SetParent(parent->GetTransform(), false);
    go->GetTransform()->SetLocalPosition(local);
    return go;
  };
  Engine::GameObject* a = add(holder, "A", {1, 0, 0});
  add(a, "A1", {0, 0, 1});
  add(holder, "B", {2, 0, 0});
  auto* component = holder->AddComponent<Game::AI::WaypointHolder>();
  // World positions, depth first: A, A's child, then B.
  EXPECT_EQ(component->Waypoints, (std::vector<Vector3>{{101, 0, 0}, {101, 0, 1}, {102, 0, 0}}));

  // Taken once: moving a point afterwards does not change the list.
  a->GetTransform()->SetLocalPosition({5, 0, 0});
  EXPECT_EQ(component->Waypoints.front(), Vector3(101, 0, 0));
}

TEST(IntervalWaveEventsTest, LevelDataCreatesBothEventsByName) {
  auto state = Game::Core::GameEventFactory::Create("Game.AI.IntervalWaveStateEvent");
  ASSERT_NE(dynamic_cast<Game::AI::IntervalWaveStateEvent*>(state.get()), nullptr);
  EXPECT_EQ(Game::Core::GameEventFactory::SetProperty(*state, "Complete", "bool", "true"),
            Game::Core::EventPropertyResult::Set);
  EXPECT_TRUE(static_cast<Game::AI::IntervalWaveStateEvent&>(*state).Complete);
  auto resume = Game::Core::GameEventFactory::Create("Game.AI.IntervalWaveResumeEvent");
  EXPECT_NE(dynamic_cast<Game::AI::IntervalWaveResumeEvent*>(resume.get()), nullptr);
}

} // namespace
} // namespace Tests
