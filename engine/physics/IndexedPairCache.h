#pragma once
// The broadphase's pair cache with a list of partners per collision object, so that taking an
// object out of the world (an arrow that sticks, a body switched off) costs its own pairs instead
// of a walk over every pair in the world. It keeps Bullet's pair order exactly: pairs leave in
// the order the plain cache's walk would take them out. Internal to engine/physics.
#include <btBulletCollisionCommon.h>

#include <vector>

namespace Engine {

class IndexedPairCache final : public btHashedOverlappingPairCache {
public:
  IndexedPairCache();
  ~IndexedPairCache() override;

  btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
  void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1,
                              btDispatcher* dispatcher) override;
  void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
  void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

  // The objects in a pair with this one (any order).
  int PartnerCount(const btBroadphaseProxy* proxy) const;

private:
  static btCollisionObject* ObjectOf(const btBroadphaseProxy* proxy) {
    return static_cast<btCollisionObject*>(proxy->m_clientObject);
  }
  std::vector<btBroadphaseProxy*>* PartnersOf(const btBroadphaseProxy* proxy);
  void Link(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);
  void Unlink(btBroadphaseProxy* proxy, btBroadphaseProxy* partner);
  void FreeSlot(btBroadphaseProxy* proxy);
  // The pairs of the proxy by their place in the pair array, lowest first.
  void GatherPairIndices(btBroadphaseProxy* proxy);

  // Partner lists by slot; a collision object holds its slot in its third user index. Freed
  // slots keep their room for the next object.
  std::vector<std::vector<btBroadphaseProxy*>> _slots;
  std::vector<int> _freeSlots;
  std::vector<btBroadphaseProxy*> _partnerScratch;
  std::vector<int> _indexScratch;
};

} // namespace Engine
