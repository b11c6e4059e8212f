#pragma once
// How the physics scene meets ragdoll parts: the pair rules its filters ask, the write-back after
// every step, and the detaching of parts when the scene goes away. Internal to engine/physics.
#include <btBulletDynamicsCommon.h>

namespace Engine::RagdollWorld {

// User index of a ragdoll part's Bullet body.
inline constexpr int PartTag = 3;

inline bool IsPart(const btCollisionObject* object) { return object->getUserIndex() == PartTag; }

// Whether a pair with at least one part may exist in the broadphase (`narrow` false) or be
// collided this step (`narrow` true).
bool PairAllowed(const btCollisionObject* a, const btCollisionObject* b, bool narrow);

// Writes the moving ragdolls' poses to their bones after a step of `dt` seconds, and lets those
// that settled come to rest.
void AfterStep(float dt);

// The Bullet world is about to be destroyed: every ragdoll in it lets go of it.
void WorldDestroyed(btDiscreteDynamicsWorld* world);

} // namespace Engine::RagdollWorld
