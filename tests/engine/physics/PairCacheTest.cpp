// The indexed pair cache against Bullet's plain one under the same random adds, removals and
// removals of every pair of an object: the same pairs in the same order after every operation,
// and each object's partner list matching its pairs.
#include "engine/physics/IndexedPairCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <vector>

namespace Tests {
namespace {

// Drives the indexed pair cache and Bullet's hashed one through the same calls and compares their
// pair arrays slot by slot, then checks partner counts and filtering. The caches hold plain
// pointers to the proxies, and the proxies to their collision objects, so this struct owns both.
// Each test declares it before its caches so that it outlives them.
struct Proxies {
  std::vector<std::unique_ptr<btCollisionObject>> Objects;
  std::vector<std::unique_ptr<btBroadphaseProxy>> List;
  explicit Proxies(int count) {
    for (int i = 0; i < count; ++i) {
      Objects.push_back(std::make_unique<btCollisionObject>());
      // Group 1 with a mask of all bits passes Bullet's default group and mask test, so without a
      // callback no pair is refused.
      List.push_back(std::make_unique<btBroadphaseProxy>(btVector3(0, 0, 0), btVector3(1, 1, 1),
                                                         Objects.back().get(), 1, -1));
      // Bullet orders and hashes a pair by these ids, so they must differ between proxies.
      List.back()->m_uniqueId = i + 1;
    }
  }
};

void ExpectSamePairs(btOverlappingPairCache& plain, btOverlappingPairCache& indexed, int step) {
  btBroadphasePairArray& a = plain.getOverlappingPairArray();
  btBroadphasePairArray& b = indexed.getOverlappingPairArray();
  // A failed ASSERT only leaves this helper, so the caller has to check HasFatalFailure to stop
  // its own loop.
  ASSERT_EQ(a.size(), b.size()) << "after operation " << step;
  for (int i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].m_pProxy0, b[i].m_pProxy0) << "pair " << i << " after operation " << step;
    ASSERT_EQ(a[i].m_pProxy1, b[i].m_pProxy1) << "pair " << i << " after operation " << step;
  }
}

TEST(PairCacheTest, KeepsThePlainCachesPairsInItsOrder) {
  Proxies proxies(40);
  btHashedOverlappingPairCache plain;
  Engine::IndexedPairCache indexed;
  std::mt19937 random(26);
  std::uniform_int_distribution<int> pick(0, 39), operation(0, 9);
  int removedWhole = 0;
  for (int step = 0; step < 6000; ++step) {
    btBroadphaseProxy* p = proxies.List[static_cast<size_t>(pick(random))].get();
    btBroadphaseProxy* q = proxies.List[static_cast<size_t>(pick(random))].get();
    const int op = operation(random);
    // Six draws in ten add and two remove one pair, so the caches fill up between the rarer
    // whole-object removals.
    if (op < 6) {
      if (p == q) continue;
      plain.addOverlappingPair(p, q);
      indexed.addOverlappingPair(p, q);
    } else if (op < 8) {
      // The pair may not be present, and p may equal q, so removals that find nothing are compared
      // too.
      plain.removeOverlappingPair(p, q, nullptr);
      indexed.removeOverlappingPair(p, q, nullptr);
    } else if (op == 8) {
      plain.removeOverlappingPairsContainingProxy(p, nullptr);
      indexed.removeOverlappingPairsContainingProxy(p, nullptr);
      ++removedWhole;
      EXPECT_EQ(indexed.PartnerCount(p), 0);
    } else {
      // In Bullet, cleaning drops what a pair has cached for collision and keeps the pair itself,
      // so both lists should stay as they were.
      plain.cleanProxyFromPairs(p, nullptr);
      indexed.cleanProxyFromPairs(p, nullptr);
    }
    ExpectSamePairs(plain, indexed, step);
    if (HasFatalFailure()) return;
  }
  // Each object's partners are its pairs.
  const btBroadphasePairArray& pairs = indexed.getOverlappingPairArray();
  for (const auto& proxy : proxies.List) {
    // Recounted by a full scan, independent of the partner lists; a pair counts once for each of
    // its two objects.
    int count = 0;
    for (int i = 0; i < pairs.size(); ++i)
      count += pairs[i].m_pProxy0 == proxy.get() || pairs[i].m_pProxy1 == proxy.get() ? 1 : 0;
    EXPECT_EQ(indexed.PartnerCount(proxy.get()), count);
  }
  EXPECT_GT(pairs.size(), 20) << "the layouts left pairs to compare";
  // One step in ten should land here, about 600 of 6000, so 100 leaves a wide margin.
  EXPECT_GT(removedWhole, 100);
}

// Pairs the filter turns away are neither kept nor listed.
TEST(PairCacheTest, PairsTheFilterRefusesAreNotListed) {
  struct Refuse final : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
      // Only odd sums pass: 1 + 2 is kept, 1 + 3 is refused.
      return (a->m_uniqueId + b->m_uniqueId) % 2 == 1;
    }
  } refuse;
  Proxies proxies(3);
  Engine::IndexedPairCache indexed;
  indexed.setOverlapFilterCallback(&refuse);
  indexed.addOverlappingPair(proxies.List[0].get(), proxies.List[2].get()); // 1 + 3: refused
  indexed.addOverlappingPair(proxies.List[0].get(), proxies.List[1].get());
  indexed.addOverlappingPair(proxies.List[1].get(), proxies.List[0].get()); // the same pair again
  EXPECT_EQ(indexed.getNumOverlappingPairs(), 1);
  EXPECT_EQ(indexed.PartnerCount(proxies.List[0].get()), 1);
  EXPECT_EQ(indexed.PartnerCount(proxies.List[2].get()), 0);
  // Removal through one object must also clear it from its partner's list, which the last check
  // reads.
  indexed.removeOverlappingPairsContainingProxy(proxies.List[1].get(), nullptr);
  EXPECT_EQ(indexed.getNumOverlappingPairs(), 0);
  EXPECT_EQ(indexed.PartnerCount(proxies.List[0].get()), 0);
}

} // namespace
} // namespace Tests
