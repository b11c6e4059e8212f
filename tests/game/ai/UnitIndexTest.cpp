// The grid of units the agents search: the same closest enemy (reachable or not, ties to the
// earlier entry) and no unit missed inside a circle, against a walk over the registry, on random
// layouts with dead, neutral, resting and off-mesh units and units on the same spot.
#include "AITestKit.h"

#include "game/ai/AttackAction.h"
#include "game/ai/UnitIndex.h"
#include "game/ai/UnitQueries.h"

#include "engine/core/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <set>

namespace Tests {
namespace {

using Game::AI::AttackAction;
using Game::AI::UnitIndex;
using Models::Side;

class UnitIndexTest : public AITest {
protected:
  void SetUp() override {
    AITest::SetUp();
    LoadLevel("", false);
  }
  void TearDown() override {
    UnitIndex::Shared().Clear();
    AITest::TearDown();
  }
};

struct Answer {
  Models::DestructibleModel* Model;
  float Distance;
};

Answer Closest(const Models::ModelBase* from, bool reachable) {
  Answer answer{nullptr, 0.0f};
  AttackAction::GetClosestEnemy(from, reachable, answer.Distance, answer.Model);
  return answer;
}

TEST_F(UnitIndexTest, SearchesAgreeWithAWalkOverTheRegistryOnRandomLayouts) {
  std::mt19937 random(26);
  std::vector<std::shared_ptr<Models::HumanModel>> units;
  for (int i = 0; i < 60; ++i) units.push_back(Soldier(Side::Red, {0, 0, 0}, {}));
  auto player = Player({0, 1.65f, 0});
  ASSERT_TRUE(player);
  const auto& registry = Core()->ModelRegistry();
  UnitIndex& index = UnitIndex::Shared();

  int compared = 0, found = 0, unreachable = 0;
  for (int layout = 0; layout < 12; ++layout) {
    // Half-metre spots over the ground and past its edge (off the navigation mesh); a few
    // layouts crowd everyone into a corner, one spreads a pair far apart.
    const float spread = layout % 4 == 3 ? 3.0f : 27.0f;
    std::uniform_int_distribution<int> spot(static_cast<int>(-2 * spread), static_cast<int>(2 * spread));
    std::uniform_int_distribution<int> kind(0, 9);
    for (auto& unit : units) {
      if (!unit->IsInUse()) unit->Allocate();
      unit->Transform()->SetPosition(
          {0.5f * static_cast<float>(spot(random)), 0.0f, 0.5f * static_cast<float>(spot(random))});
      const int k = kind(random);
      unit->Side.Value(k < 4 ? Side::Red : k < 8 ? Side::Blue : Side::Neutral);
      unit->SetHealth(k == 9 ? 0.0f : 100.0f);
    }
    if (layout == 5) units[0]->Transform()->SetPosition({400.0f, 0.0f, -300.0f});
    units[1]->Release(); // resting in the pool: neutral, never an enemy
    player->Transform()->SetPosition({0.5f * static_cast<float>(spot(random)), 6.65f, 0.0f});

    for (const auto& from : registry) {
      for (bool reachable : {false, true}) {
        index.Clear();
        const Answer walked = Closest(from.get(), reachable);
        index.Build(registry);
        ASSERT_TRUE(index.Covers(registry));
        const Answer searched = Closest(from.get(), reachable);
        ASSERT_EQ(searched.Model, walked.Model) << "layout " << layout << (reachable ? ", reachable" : "");
        ASSERT_EQ(searched.Distance, walked.Distance) << "layout " << layout;
        ++compared;
        found += walked.Model ? 1 : 0;
        unreachable += reachable && !walked.Model ? 1 : 0;
      }
      // Within a reach: the same as the walk's answer when that lies inside it, else none.
      for (float within : {1.5f, 6.0f}) {
        index.Clear();
        Answer walked{nullptr, 0.0f};
        AttackAction::GetClosestEnemyWithin(from.get(), within, walked.Distance, walked.Model);
        index.Build(registry);
        Answer searched{nullptr, 0.0f};
        AttackAction::GetClosestEnemyWithin(from.get(), within, searched.Distance, searched.Model);
        ASSERT_EQ(searched.Model, walked.Model) << "layout " << layout << ", within " << within;
        ASSERT_EQ(searched.Distance, walked.Distance);
        const Answer unlimited = Closest(from.get(), false);
        EXPECT_EQ(walked.Model, unlimited.Distance < within ? unlimited.Model : nullptr);
      }
    }

    // Circles: every unit in use inside that is hostile to the searcher's side is visited.
    index.Build(registry);
    std::uniform_real_distribution<float> where(-30.0f, 30.0f), radius(0.0f, 12.0f);
    for (int probe = 0; probe < 40; ++probe) {
      const float x = where(random), z = where(random), r = radius(random);
      std::set<const Models::DestructibleModel*> visited;
      const Side side = static_cast<Side>(probe % 3);
      index.ForEachNear(x, z, r, UnitIndex::HostileTo(side),
                        [&](const UnitIndex::Entry& e) { visited.insert(e.Model); });
      for (const auto& model : registry) {
        const Models::DestructibleModel* unit = model->AsDestructible();
        if (!unit || !unit->IsInUse() || !Game::AI::UnitQueries::IsHostile(side, unit->Side.Value()))
          continue;
        const Engine::Vector3 p = unit->Transform()->Position();
        if (std::hypot(p.x - x, p.z - z) < r) {
          EXPECT_TRUE(visited.count(unit)) << "layout " << layout;
        }
      }
    }
  }
  // The layouts exercised both outcomes of both searches.
  EXPECT_GT(found, compared / 2);
  EXPECT_GT(unreachable, 0);
}

// The rings around a point, inside the grid or outside it, visit every entry of the searched sides
// once, and each unit nearer than a ring's reach by the end of that ring.
TEST_F(UnitIndexTest, RingsVisitEveryEntryOnceAndTheNearOnesInTime) {
  std::mt19937 random(28);
  std::uniform_real_distribution<float> where(-40.0f, 40.0f), probe(-70.0f, 70.0f);
  std::vector<std::shared_ptr<Models::HumanModel>> units;
  for (int i = 0; i < 80; ++i)
    units.push_back(Soldier(i % 3 == 0 ? Side::Blue : Side::Red, {where(random), 0.0f, where(random)}, {}));
  const auto& registry = Core()->ModelRegistry();
  UnitIndex& index = UnitIndex::Shared();
  index.Build(registry);
  ASSERT_GT(index.Size(), 0);
  for (int i = 0; i < 60; ++i) {
    const float x = probe(random), z = probe(random);
    const Side side = i % 2 ? Side::Red : Side::Blue;
    std::map<const Models::DestructibleModel*, int> visits;
    std::vector<std::pair<float, int>> reached; // (distance, ring of the visit)
    int ring = 0;
    for (bool more = true; more && ring < 1000; ++ring) {
      more = index.ForEachInRing(x, z, ring, UnitIndex::HostileTo(side), [&](const UnitIndex::Entry& e) {
        ++visits[e.Model];
        reached.push_back({std::hypot(e.X - x, e.Z - z), ring});
      });
    }
    ASSERT_LT(ring, 1000) << "the rings never ended";
    for (const auto& unit : units) {
      const bool hostile = Game::AI::UnitQueries::IsHostile(side, unit->Side.Value());
      EXPECT_EQ(visits[unit.get()], hostile ? 1 : 0) << "probe " << i;
    }
    for (const auto& [distance, at] : reached)
      for (int r = 0; r < at; ++r) EXPECT_GE(distance, index.RingReach(r)) << "probe " << i << ", ring " << r;
  }
}

// Models the registry gains after the index was built (taken from the pool during the step) are
// found too, ties with the grid's going to the earlier entry.
TEST_F(UnitIndexTest, ModelsAddedAfterTheBuildAreFoundToo) {
  auto striker = Soldier(Side::Red, {0, 0, 0}, {});
  auto far = Soldier(Side::Blue, {10, 0, 0}, {});
  auto tie = Soldier(Side::Blue, {0, 0, 2}, {});
  UnitIndex& index = UnitIndex::Shared();
  index.Build(Core()->ModelRegistry());
  auto near = Soldier(Side::Blue, {2, 0, 0}, {});
  ASSERT_TRUE(index.Covers(Core()->ModelRegistry()));
  for (bool reachable : {false, true}) {
    EXPECT_EQ(Closest(striker.get(), reachable).Model, tie.get()) << "the earlier of two at 2 m";
    tie->Transform()->SetPosition({0, 0, 3});
    EXPECT_EQ(Closest(striker.get(), reachable).Model, near.get());
    tie->Transform()->SetPosition({0, 0, 2});
  }
}

} // namespace
} // namespace Tests
