#pragma once
// Brings a unit of the level's spawning steps into play: a kind drawn from a list, taken from the
// pool on side Red, set down at a spawn point and shown with its off-screen indicator. A unit with
// a navigation agent is relocated onto the nearest point of the navigation surface within 10
// units; when there is none the unit goes back to the pool (with a warning) and nothing spawns. A
// kind without an agent is put at the spawn point itself.
#include "game/core/pooling/PoolableType.h"

#include <memory>
#include <string>
#include <vector>

namespace Engine {
class Transform;
}
namespace Models {
class ModelBase;
}

namespace Game::Scenario::FlowElements {

class UnitSpawner {
public:
  static constexpr float SearchRadius = 10.0f;

  // The placed unit, or none (empty kind list, dry pool, no navigation surface near the point).
  // `owner` names the spawning step in the warning; `warned` keeps that warning to once per step.
  static std::shared_ptr<Models::ModelBase> Spawn(const std::vector<Pooling::PoolableType>& types,
                                                  const Engine::Transform* point, const std::string& owner,
                                                  bool& warned);
};

} // namespace Game::Scenario::FlowElements
