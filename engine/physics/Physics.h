#pragma once
// Queries and settings of the physics scene: gravity, ray casts, sphere overlaps, the layer
// collision matrix, and taking up moved transforms before a query.
//
// Queries see colliders where the last physics step or SyncTransforms left them; colliders that
// were just enabled are seen at once. Gravity and the matrix start from the "physics" block of
// the ProjectSettings asset: {"gravity": [x, y, z], "ignore": [["LayerA", "LayerB"], ...]}.
#include "engine/math/Vector.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <limits>
#include <vector>

namespace Engine {

class Collider;

enum class QueryTriggerInteraction { Ignore, Collide };

class Physics {
public:
  static constexpr uint32_t AllLayers = 0xFFFFFFFFu;
  // Every layer but "Ignore Raycast" (2).
  static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  static Vector3 Gravity();
  static void SetGravity(const Vector3& gravity);

  // Nearest hit along the ray (direction need not be unit length).
  static bool Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit,
                      float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
                      uint32_t layerMask = DefaultRaycastLayers,
                      QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // One hit per collider, nearest first.
  static std::vector<RaycastHit>
  RaycastAll(const Vector3& origin, const Vector3& direction, float maxDistance = Infinity,
             uint32_t layerMask = DefaultRaycastLayers,
             QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  // As above into a caller's buffer (cleared first); returns the number of hits.
  static int RaycastAll(const Vector3& origin, const Vector3& direction, std::vector<RaycastHit>& results,
                        float maxDistance = Infinity, uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Colliders that touch or overlap the sphere, each once.
  static std::vector<Collider*>
  OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = AllLayers,
                QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);
  static int OverlapSphere(const Vector3& center, float radius, std::vector<Collider*>& results,
                           uint32_t layerMask = AllLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::Ignore);

  // Pushes every collider's and body's current transform, centre and size to the physics scene.
  static void SyncTransforms();
  // When on, every query syncs first (off by default: callers sync when they moved something).
  static bool AutoSyncTransforms();
  static void SetAutoSyncTransforms(bool on);

  // Whether colliders on the two layers collide and report to each other.
  static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
  static bool GetIgnoreLayerCollision(int layerA, int layerB);

  // One physics step with its callbacks. The frame runs it once per fixed step; tools and
  // benchmarks may call it directly.
  static void Simulate(float step);
  static int BodyCount();
};

} // namespace Engine
