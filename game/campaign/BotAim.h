#pragma once
// What the bot knows of a target and of its own arrows' flight: where on a body to aim, which
// arrow kind hurts it, the elevation the bow's ballistic model gives for a point, whether a
// flight meets the target (or another enemy) before a wall or a door frame, and whether a
// barrel's blast would catch enemy soldiers. Pure queries of the scene; they change nothing.
#include "engine/math/Vector.h"
#include "game/core/pooling/PoolableType.h"

#include <memory>

namespace Models {
class DestructibleModel;
}
namespace Views {
class ViewBase;
}

namespace Game::Campaign::BotAim {

// In play, standing (health above 0) and shown.
bool Alive(const std::shared_ptr<Models::DestructibleModel>& model);
// The box around the target's solid volumes; false when it has none.
bool BodyBounds(const Models::DestructibleModel& model, Engine::Vector3& lo, Engine::Vector3& hi);
// The middle of the target's solid volumes (a soldier's chest rather than its feet).
Engine::Vector3 AimPoint(const Models::DestructibleModel& model);
// The arrow kind that hurts the target: a standard arrow when it does, else heavy, else fire.
Game::Pooling::PoolableType KindFor(const Models::DestructibleModel& model);
// The damage an arrow kind does over all of the target's active hit zones.
float ZoneDamage(const Models::DestructibleModel& model, Game::Pooling::PoolableType kind);
// How the bow sends the arrow on its way: the launch speed (the bow's impulse over the arrow's
// mass) and the drag of the arrow's body, as the bow reports them for the arrow on it.
struct Launch {
  float Speed = 30.0f;
  float Drag = 0.5f;
};
// A shot at a point: the elevation (degrees, up positive) whose predicted flight passes closest
// to it, and the seconds the arrow takes to reach its distance.
struct Shot {
  float Elevation = 0.0f;
  float Seconds = 0.0f;
};
Shot ShotAt(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch);
inline float ElevationFor(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch) {
  return ShotAt(from, to, launch).Elevation;
}
// Whether the view belongs to the target or to another living enemy.
bool IsEnemyView(const Views::ViewBase* view, const Models::DestructibleModel& target);
// Nothing but the target, or another enemy in front of it, lies on the line from the eye.
bool Visible(const Engine::Vector3& eye, const Engine::Vector3& point,
             const Models::DestructibleModel& model);
// How the flight at this elevation ends: it meets the target or another enemy first, something
// else (a wall, a door frame, the ground) first, or passes the point without striking anything.
// The player's own body (`own`) and arrows do not count.
enum class Flight { Meets, Blocked, Open };
Flight FollowFlight(const Engine::Vector3& from, const Engine::Vector3& to, const Launch& launch,
                    float elevation, const Models::DestructibleModel& target, const Views::ViewBase* own);
// A blast of this range at the object would catch an enemy soldier and no friendly one.
bool EnemiesInBlast(const Models::DestructibleModel& object, float range);

} // namespace Game::Campaign::BotAim
