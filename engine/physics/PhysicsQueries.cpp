// Ray casts and sphere overlaps against the physics scene.
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RagdollWorld.h"

#include <algorithm>
#include <cmath>

namespace Engine {

using namespace BulletConvert;

namespace {
// Applied twice in a query: to whole objects before Bullet tests their shapes, then to the single
// collider that was hit.
struct QueryFilter {
  uint32_t Mask;
  bool Triggers;
};

// A layer outside 0..31 counts as layer 0, which avoids an undefined shift: layer 3 gives 8, layer
// 40 gives 1.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? 1u << layer : 1u; }

// The trigger flag comes from the world's own state of the collider, not from its IsTrigger field.
bool Accepts(const Collider* c, const QueryFilter& f) {
  return (LayerBit(c->GetGameObject()->Layer) & f.Mask) != 0 &&
         (f.Triggers || !PhysicsWorld::StateOf(c).Trigger);
}

// Bodies hold children on several layers; those are checked per hit.
bool MayPass(const btBroadphaseProxy* proxy, const QueryFilter& f) {
  const auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
  // Ragdoll parts are turned away first, before their user pointer could be read as a Collider.
  if (RagdollWorld::IsPart(object)) return false;
  // The order matters: the user pointer is taken as a Collider only once the object is known not
  // to be a body.
  return PhysicsWorld::IsBodyObject(object) ||
         Accepts(static_cast<const Collider*>(object->getUserPointer()), f);
}

// For a compound shape Bullet reports the child's index in the triangle field; for a triangle mesh
// it is the triangle. A plain shape brings no info and gives -1.
int ChildIndexOf(const btCollisionWorld::LocalShapeInfo* info) { return info ? info->m_triangleIndex : -1; }

// Only the rotation is applied, since a normal is a direction and must not be shifted by the
// object's position.
btVector3 WorldNormal(const btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) {
  return normalInWorldSpace ? r.m_hitNormalLocal
                            : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
}

// Keeps the nearest accepted hit. Lowering m_closestHitFraction also lets Bullet skip whatever
// lies farther along the ray.
class ClosestRay final : public btCollisionWorld::RayResultCallback {
public:
  explicit ClosestRay(const QueryFilter& filter) : _filter(filter) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayPass(proxy, _filter); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
    // A refused hit leaves the fraction as it was, so a filtered child of a body does not hide an
    // accepted collider behind it.
    if (!c || !Accepts(c, _filter) || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
    m_closestHitFraction = r.m_hitFraction;
    m_collisionObject = r.m_collisionObject;
    Hit = c;
    Normal = WorldNormal(r, normalInWorldSpace);
    return m_closestHitFraction;
  }
  Collider* Hit = nullptr;
  btVector3 Normal{0, 0, 0};

private:
  QueryFilter _filter;
};

// Never lowers m_closestHitFraction, so Bullet follows the ray to its end and reports hits behind
// the first one too.
class AllRays final : public btCollisionWorld::RayResultCallback {
public:
  AllRays(const QueryFilter& filter, const Vector3& origin, const Vector3& direction, float length,
          std::vector<RaycastHit>& out)
      : _filter(filter), _origin(origin), _direction(direction), _length(length), _out(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayPass(proxy, _filter); }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    Collider* c = PhysicsWorld::ColliderOf(r.m_collisionObject, ChildIndexOf(r.m_localShapeInfo));
    if (!c || !Accepts(c, _filter)) return m_closestHitFraction;
    m_collisionObject = r.m_collisionObject;
    const float distance = r.m_hitFraction * _length;
    // One collider can be hit several times, as a mesh is on different triangles; the search keeps
    // a single entry for it.
    auto it = std::find_if(_out.begin(), _out.end(), [c](const RaycastHit& h) { return h.Collider == c; });
    // With a hit at 5 stored, one at 8 is dropped and one at 3 replaces it.
    if (it != _out.end() && it->Distance <= distance) return m_closestHitFraction;
    RaycastHit hit;
    hit.Distance = distance;
    hit.Point = _origin + _direction * distance;
    hit.Normal = glm::normalize(ToVec(WorldNormal(r, normalInWorldSpace)));
    hit.Collider = c;
    hit.Rigidbody = PhysicsWorld::StateOf(c).Attached;
    if (it != _out.end())
      *it = hit;
    else
      _out.push_back(hit);
    return m_closestHitFraction;
  }

private:
  QueryFilter _filter;
  Vector3 _origin, _direction;
  float _length;
  std::vector<RaycastHit>& _out;
};

class SphereOverlap final : public btCollisionWorld::ContactResultCallback {
public:
  SphereOverlap(const QueryFilter& filter, const btCollisionObject* probe, std::vector<Collider*>& out)
      : _filter(filter), _probe(probe), _out(out) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override { return MayPass(proxy, _filter); }
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int index0,
                           const btCollisionObjectWrapper* w1, int, int index1) override {
    // Bullet may pass the probe as either of the two, so the other side and its child index are
    // picked by comparison.
    const bool firstIsProbe = w0->getCollisionObject() == _probe;
    const btCollisionObjectWrapper* other = firstIsProbe ? w1 : w0;
    // The leaf shape may name its collider itself; otherwise the collider is looked up from the
    // object and the child index.
    auto* c = static_cast<Collider*>(other->getCollisionShape()->getUserPointer());
    if (!c) c = PhysicsWorld::ColliderOf(other->getCollisionObject(), firstIsProbe ? index1 : index0);
    // Several contact points can come from one collider, hence the check for one already listed.
    if (c && Accepts(c, _filter) && std::find(_out.begin(), _out.end(), c) == _out.end()) _out.push_back(c);
    return 0.0f;
  }

private:
  QueryFilter _filter;
  const btCollisionObject* _probe;
  std::vector<Collider*>& _out;
};
} // namespace

// Without automatic syncing only structural changes are taken up, so just enabled colliders are
// found while moved ones stay where the last step or sync left them.
void PhysicsWorld::SyncForQuery() {
  if (Physics::AutoSyncTransforms())
    Sync();
  else
    SyncStructure();
}

namespace {
// Rays without an end stop past the farthest thing in the scene, which keeps the precision of
// the hit distance.
float RayLength(const btBroadphaseInterface& broadphase, const Vector3& origin, float maxDistance) {
  if (std::isfinite(maxDistance)) return maxDistance;
  btVector3 min, max;
  broadphase.getBroadphaseAabb(min, max);
  float farthest = 0.0f;
  // The bits of i pick min or max per axis, giving the eight corners. No point of the box is
  // farther from the origin than its farthest corner.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(i & 1 ? max.x() : min.x(), i & 2 ? max.y() : min.y(), i & 4 ? max.z() : min.z());
    farthest = std::max(farthest, glm::length(corner - origin));
  }
  // The extra unit puts the end beyond the last surface. For a box from -10 to 10 on each axis and
  // a ray from its middle, the length is about 17.3 + 1 = 18.3.
  return std::min(farthest + 1.0f, 1.0e6f);
}

bool ValidRay(const Vector3& direction, float maxDistance, Vector3& unit) {
  const float length = glm::length(direction);
  // The negated comparisons also refuse NaN, which fails every ordering test. An infinite
  // maxDistance passes and is cut by RayLength.
  if (!(length > 1e-12f) || !std::isfinite(length) || !(maxDistance > 0.0f)) return false;
  unit = direction / length;
  return true;
}
} // namespace

bool PhysicsWorld::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance, uint32_t mask,
                           bool triggers, RaycastHit* hit) {
  Vector3 unit;
  if (!ValidRay(direction, maxDistance, unit)) return false;
  SyncForQuery();
  // Measured after the sync, so that the scene's box includes colliders that were just added.
  const float length = RayLength(*_broadphase, origin, maxDistance);
  ClosestRay ray({mask, triggers});
  _world->rayTest(ToBt(origin), ToBt(origin + unit * length), ray);
  if (!ray.Hit) return false;
  if (hit) {
    // The fraction runs from 0 to 1 over the ray, so 0.25 of a length of 40 is a distance of 10.
    // As unit has length 1, the same number leads to the point.
    hit->Distance = ray.m_closestHitFraction * length;
    hit->Point = origin + unit * hit->Distance;
    hit->Normal = glm::normalize(ToVec(ray.Normal));
    hit->Collider = ray.Hit;
    hit->Rigidbody = StateOf(ray.Hit).Attached;
  }
  return true;
}

int PhysicsWorld::RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance,
                             uint32_t mask, bool triggers, std::vector<RaycastHit>& results) {
  // Cleared before the checks, so an invalid ray leaves an empty list instead of the last query's
  // hits.
  results.clear();
  Vector3 unit;
  if (!ValidRay(direction, maxDistance, unit)) return 0;
  SyncForQuery();
  const float length = RayLength(*_broadphase, origin, maxDistance);
  AllRays rays({mask, triggers}, origin, unit, length, results);
  _world->rayTest(ToBt(origin), ToBt(origin + unit * length), rays);
  // Bullet reports objects in the order of its own search, not by distance.
  std::sort(results.begin(), results.end(),
            [](const RaycastHit& a, const RaycastHit& b) { return a.Distance < b.Distance; });
  return static_cast<int>(results.size());
}

int PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t mask, bool triggers,
                                std::vector<Collider*>& results) {
  results.clear();
  // A radius of zero is allowed and tests a tiny sphere of 1e-4; a negative, NaN or infinite one
  // finds nothing.
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return 0;
  SyncForQuery();
  btSphereShape sphere(std::max(radius, 1e-4f));
  // The probe is never added to the world; it and its sphere only need to live through
  // contactTest.
  btCollisionObject probe;
  probe.setCollisionShape(&sphere);
  probe.setWorldTransform(btTransform(btQuaternion::getIdentity(), ToBt(center)));
  SphereOverlap overlap({mask, triggers}, &probe, results);
  _world->contactTest(&probe, overlap);
  return static_cast<int>(results.size());
}

} // namespace Engine
