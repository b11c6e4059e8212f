#include "engine/physics/IndexedPairCache.h"

#include <algorithm>

namespace Engine {

namespace {
constexpr int kNoSlot = -1;
}

IndexedPairCache::IndexedPairCache() {
  _slots.reserve(256);
  _freeSlots.reserve(256);
  _partnerScratch.reserve(64);
  _indexScratch.reserve(64);
}

IndexedPairCache::~IndexedPairCache() = default;

std::vector<btBroadphaseProxy*>* IndexedPairCache::PartnersOf(const btBroadphaseProxy* proxy) {
  const int slot = ObjectOf(proxy)->getUserIndex3();
  return slot >= 0 && slot < static_cast<int>(_slots.size()) ? &_slots[static_cast<size_t>(slot)] : nullptr;
}

int IndexedPairCache::PartnerCount(const btBroadphaseProxy* proxy) const {
  const int slot = ObjectOf(proxy)->getUserIndex3();
  return slot >= 0 && slot < static_cast<int>(_slots.size())
             ? static_cast<int>(_slots[static_cast<size_t>(slot)].size())
             : 0;
}

void IndexedPairCache::Link(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
  btCollisionObject* object = ObjectOf(proxy);
  int slot = object->getUserIndex3();
  if (slot < 0 || slot >= static_cast<int>(_slots.size())) {
    if (!_freeSlots.empty()) {
      slot = _freeSlots.back();
      _freeSlots.pop_back();
    } else {
      slot = static_cast<int>(_slots.size());
      // Room for a crowd of partners from the start, so that reused slots rarely grow in play.
      _slots.emplace_back().reserve(64);
    }
    object->setUserIndex3(slot);
  }
  _slots[static_cast<size_t>(slot)].push_back(partner);
}

void IndexedPairCache::Unlink(btBroadphaseProxy* proxy, btBroadphaseProxy* partner) {
  btCollisionObject* object = ObjectOf(proxy);
  std::vector<btBroadphaseProxy*>* partners = PartnersOf(proxy);
  if (!partners) return;
  auto at = std::find(partners->begin(), partners->end(), partner);
  if (at != partners->end()) {
    *at = partners->back();
    partners->pop_back();
  }
  // The slot stays with the object while it is in the world (a level piece that arrows come and
  // go around keeps the room its crowd needed); it is given back when the object leaves.
  (void)object;
}

void IndexedPairCache::FreeSlot(btBroadphaseProxy* proxy) {
  btCollisionObject* object = ObjectOf(proxy);
  const int slot = object->getUserIndex3();
  if (slot < 0 || slot >= static_cast<int>(_slots.size())) return;
  _slots[static_cast<size_t>(slot)].clear();
  _freeSlots.push_back(slot);
  object->setUserIndex3(kNoSlot);
}

btBroadphasePair* IndexedPairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
  const int before = getNumOverlappingPairs();
  btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
  if (getNumOverlappingPairs() > before) {
    Link(proxy0, proxy1);
    Link(proxy1, proxy0);
  }
  return pair;
}

void* IndexedPairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                                              btDispatcher* dispatcher) {
  const int before = getNumOverlappingPairs();
  void* data = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
  if (getNumOverlappingPairs() < before) {
    Unlink(proxy0, proxy1);
    Unlink(proxy1, proxy0);
  }
  return data;
}

void IndexedPairCache::GatherPairIndices(btBroadphaseProxy* proxy) {
  _indexScratch.clear();
  const std::vector<btBroadphaseProxy*>* partners = PartnersOf(proxy);
  if (!partners) return;
  for (btBroadphaseProxy* partner : *partners)
    if (btBroadphasePair* pair = findPair(proxy, partner))
      _indexScratch.push_back(static_cast<int>(pair - getOverlappingPairArrayPtr()));
  std::sort(_indexScratch.begin(), _indexScratch.end());
}

// The plain cache walks every pair from the first and cleans those of the proxy, in that order.
void IndexedPairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
  GatherPairIndices(proxy);
  btBroadphasePairArray& pairs = getOverlappingPairArray();
  for (int index : _indexScratch) cleanOverlappingPair(pairs[index], dispatcher);
}

// The plain cache walks every pair from the first and takes out those of the proxy; each removal
// moves the last pair into the hole, which the walk then looks at again. So the pair taken out
// next is always the proxy's pair lowest in the array, as it stands after the removals before.
void IndexedPairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy,
                                                             btDispatcher* dispatcher) {
  while (true) {
    const std::vector<btBroadphaseProxy*>* partners = PartnersOf(proxy);
    if (!partners || partners->empty()) break;
    btBroadphasePair* lowest = nullptr;
    for (btBroadphaseProxy* partner : *partners) {
      btBroadphasePair* pair = findPair(proxy, partner);
      if (pair && (!lowest || pair < lowest)) lowest = pair;
    }
    if (!lowest) break;
    removeOverlappingPair(lowest->m_pProxy0, lowest->m_pProxy1, dispatcher);
  }
  FreeSlot(proxy);
}

} // namespace Engine
